// Clustering by grown bounding rectangles within a window of drawing order.
#include "clusterizer.h"

#include <algorithm>
#include <set>

#include <boost/make_shared.hpp>

#include "shape/geometry/pixel_density.h"

namespace NRR {

RectF inflated(const RectF& r, float m)
{
    // The sides are compared after growing, so a rectangle 10 wide with m = -5 fails as 5 > 5. A
    // perfectly horizontal line with m = 0 fails as well, having no height; a positive margin is
    // what gives such strokes an area.
    if (r.right() + m > r.left() - m && r.bottom() + m > r.top() - m) {
        return RectF(r.left() - m, r.top() - m, r.right() + m, r.bottom() + m);
    }
    return RectF();
}

namespace Recognition {
namespace Preprocessing {

namespace {

// One group while it is being built. The rectangle already includes the margin, and the ordered
// set gives the earliest stroke at begin() and the latest at rbegin().
struct StrokeCluster {
    RectF rect;
    std::set<unsigned> strokeIndexes;
    float margin;
};

// Strokes farther apart than this in drawing order are not compared directly.
const unsigned MaxIndexDistance = 4;

}  // namespace

ClusterizerSimpleGeometry::ClusterizerSimpleGeometry(const boost::shared_ptr<ILinearizer>& linearizer, float margin)
    : next(linearizer), clusterMargin(margin)
{
}

// Starts with one cluster per stroke and merges until a whole pass changes nothing. Each merge
// removes a cluster, so the loop ends. A cluster absorbs only later ones, which keeps the list
// sorted by lowest stroke index.
std::vector<std::vector<unsigned>> ClusterizerSimpleGeometry::groupStrokes(const RawStrokes& strokes, float m)
{
    std::vector<StrokeCluster> clusters;
    for (unsigned i = 0; i < strokes.size(); ++i) {
        clusters.push_back(StrokeCluster{inflated(strokes[i]->getBounds(), m), {i}, m});
    }
    bool merged = true;
    while (merged) {
        merged = false;
        for (std::size_t i = 0; i < clusters.size(); ++i) {
            for (std::size_t j = i + 1; j < clusters.size(); ++j) {
                const unsigned lowJ = *clusters[j].strokeIndexes.begin();
                const unsigned highI = *clusters[i].strokeIndexes.rbegin();
                // As the list is sorted by lowest index, all clusters after j are too late as well
                // and the inner loop can stop. With highI = 2, lowJ = 6 is still compared and 7 is
                // not. The first test is needed because the indexes are unsigned: for groups {0,
                // 5} and {3} the difference would wrap to a huge number.
                if (lowJ > highI && lowJ - highI > MaxIndexDistance) {
                    break;
                }
                StrokeCluster& ci = clusters[i];
                // The second rectangle is grown once more on top of its own margin, so two single
                // strokes meet when their gap is below three margins. With a margin of 10 and a
                // right edge at 100, grown to 110, a stroke starting at 125 reaches back to 105
                // and overlaps; one starting at 130 only touches 110 and does not.
                const RectF t = inflated(clusters[j].rect, ci.margin);
                if (t.left() < ci.rect.right() && t.right() > ci.rect.left() && t.top() < ci.rect.bottom() &&
                    t.bottom() > ci.rect.top()) {
                    ci.strokeIndexes.insert(clusters[j].strokeIndexes.begin(), clusters[j].strokeIndexes.end());
                    // The union takes in the extra growth of t, so a cluster reaches a little
                    // further with each merge.
                    ci.rect = RectF(std::min(t.left(), ci.rect.left()), std::min(t.top(), ci.rect.top()),
                                    std::max(t.right(), ci.rect.right()), std::max(t.bottom(), ci.rect.bottom()));
                    // Erasing at j leaves the reference ci valid, because i is smaller than j and
                    // vector elements before the erased one stay in place.
                    clusters.erase(clusters.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                    // The cluster that moved into position j waits for the next pass.
                }
            }
        }
    }
    std::vector<std::vector<unsigned>> groups;
    for (const StrokeCluster& c : clusters) {
        groups.emplace_back(c.strokeIndexes.begin(), c.strokeIndexes.end());
    }
    return groups;
}

RecognitionResultsPtr ClusterizerSimpleGeometry::clusterize(const VectorPointFVectors& strokes,
                                                            const RecognitionContext& context)
{
    RecognitionResultsPtr output = boost::make_shared<RecognitionResults>();
    RawStrokes raw;
    raw.reserve(strokes.size());
    for (std::size_t i = 0; i < strokes.size(); ++i) {
        // Each raw stroke carries its position in the caller's list, which stays with it when it
        // is regrouped below.
        raw.push_back(boost::make_shared<RecognitionAlgorithms::RawStroke>(strokes[i], static_cast<int>(i)));
    }
    // Centimetres become inches and then pixels: 0.5 cm at an effective density of 254 gives 50
    // pixels.
    const float margin = clusterMargin / 2.54f * effectivePPI(context.getPPI());
    const std::vector<std::vector<unsigned>> groups = groupStrokes(raw, margin);
    for (std::size_t k = 0; k < groups.size(); ++k) {
        RawStrokes members;
        for (unsigned index : groups[k]) {
            members.push_back(raw[index]);
        }
        // Clusters are numbered from 1. A null answer adds nothing, so the output can be empty but
        // is not null.
        const RecognitionResultsPtr results = next->linearize(members, context, static_cast<int>(k + 1));
        if (results) {
            output->insert(output->end(), results->begin(), results->end());
        }
    }
    return output;
}

}  // namespace Preprocessing
}  // namespace Recognition
}  // namespace NRR
