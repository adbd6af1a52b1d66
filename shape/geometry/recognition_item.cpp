// Candidate list operations.
#include "shape/geometry/recognition_item.h"

#include <algorithm>
#include <cmath>

namespace NRR {
namespace Recognition {

void RecognitionItem::add(const ShapeInfo& shapeInfo)
{
    if (shapeInfo.getShapeType() != ShapeType::Unknown) {
        shapeInfos.push_back(shapeInfo);
    }
}

void RecognitionItem::append(const boost::shared_ptr<RecognitionItem>& other)
{
    if (!other) {
        return;
    }
    // A copy first, so that appending an item to itself doubles it cleanly.
    const ShapeInfoVector appended = other->shapeInfos;
    shapeInfos.insert(shapeInfos.end(), appended.begin(), appended.end());
}

bool RecognitionItem::relevanceGreater(const ShapeInfo& a, const ShapeInfo& b)
{
    return a.getRelevance() > b.getRelevance();
}

void RecognitionItem::sortByRelevance()
{
    // A NaN relevance would break the ordering std::sort relies on; such candidates go last.
    auto greater = [](const ShapeInfo& a, const ShapeInfo& b) {
        const float ra = a.getRelevance();
        const float rb = b.getRelevance();
        if (std::isnan(ra)) {
            return false;
        }
        return std::isnan(rb) || ra > rb;
    };
    std::sort(shapeInfos.begin(), shapeInfos.end(), greater);
}

}  // namespace Recognition
}  // namespace NRR
