// NRR::Recognition::RecognitionItem, the candidate shapes one analyzer proposes for one stroke unit.
#ifndef SHAPE_GEOMETRY_RECOGNITION_ITEM_H
#define SHAPE_GEOMETRY_RECOGNITION_ITEM_H

#include <boost/shared_ptr.hpp>

#include "shape/geometry/shape_info.h"

namespace NRR {
namespace Recognition {

class RecognitionItem {
public:
    RecognitionItem() = default;
    RecognitionItem(const RecognitionItem& other) = default;
    RecognitionItem& operator=(const RecognitionItem& other) = default;

    ShapeInfoVector& getShapeInfos() { return shapeInfos; }
    const ShapeInfoVector& getShapeInfos() const { return shapeInfos; }

    // Appends a copy (sharing the geometry); an Unknown candidate is not a candidate and is ignored.
    void add(const ShapeInfo& shapeInfo);
    // Appends copies of the other item's candidates in their order; nothing for null.
    void append(const boost::shared_ptr<RecognitionItem>& other);
    // Highest relevance first; equal relevances in no particular order.
    void sortByRelevance();

    static bool relevanceGreater(const ShapeInfo& a, const ShapeInfo& b);

    ShapeInfoVector shapeInfos;
};

using RecognitionItemPtr = boost::shared_ptr<RecognitionItem>;

}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_GEOMETRY_RECOGNITION_ITEM_H
