// Stroke clustering by grown bounding rectangles and drawing order.
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include "clusterizer.h"

namespace NRR {
namespace Recognition {
namespace {

// Records the clusters it is handed and returns one empty result per cluster.
class RecordingLinearizer : public ILinearizer {
public:
    RecognitionResultsPtr linearize(const RawStrokes& strokes, const RecognitionContext&, int clusterNumber) override
    {
        std::vector<int> indexes;
        for (const auto& s : strokes) {
            indexes.push_back(s->getIndex());
        }
        clusters.push_back(indexes);
        numbers.push_back(clusterNumber);
        return boost::make_shared<RecognitionResults>(1, RecognitionResult({}, {static_cast<std::size_t>(clusterNumber)}));
    }
    std::vector<std::vector<int>> clusters;
    std::vector<int> numbers;
};

PointFVector box(float left, float top, float right, float bottom)
{
    return {PointF(left, top), PointF(right, top), PointF(right, bottom), PointF(left, bottom)};
}

TEST(ClusterizerSimpleGeometry, GroupsByGrownRectanglesAndDrawingOrder)
{
    // At 160 pixels per inch the margin is 0.07 / 2.54 * 160 = 4.4094 pixels. The later rectangle is
    // grown by two margins and the earlier by one, so strokes join below a gap of 3m = 13.23 pixels.
    const PointFVector far = box(1000, 1000, 1010, 1010);
    struct Row {
        const char* name;
        VectorPointFVectors strokes;
        std::vector<std::vector<int>> clusters;
    };
    const Row rows[] = {
        {"13 pixels apart", {box(0, 0, 50, 50), box(63, 10, 100, 40)}, {{0, 1}}},
        {"14 pixels apart", {box(0, 0, 50, 50), box(64, 10, 100, 40)}, {{0}, {1}}},
        // Exactly 3m apart: the grown rectangles only touch.
        {"touching", {box(0, 0, 50, 50), box(50.0f + 3 * (0.07f / 2.54f * 160.0f), 10, 100, 40)}, {{0}, {1}}},
        // Overlapping strokes 0 and 6 with five far-away strokes drawn between them.
        {"too far apart in drawing order",
         {box(0, 0, 50, 50), box(300, 0, 310, 10), box(600, 0, 610, 10), box(900, 0, 910, 10), box(1200, 0, 1210, 10),
          box(1500, 0, 1510, 10), box(10, 10, 40, 40)},
         {{0}, {1}, {2}, {3}, {4}, {5}, {6}}},
        // Stroke 3 joins stroke 1; the cluster hands them on in ascending order.
        {"ascending order", {box(0, 0, 10, 10), box(200, 200, 240, 240), far, box(210, 210, 230, 230)},
         {{0}, {1, 3}, {2}}},
        // A one-point stroke still has a rectangle of 2m around it.
        {"one point", {{PointF(100, 100)}, {PointF(108, 100)}}, {{0, 1}}},
        {"no strokes", {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto linearizer = boost::make_shared<RecordingLinearizer>();
        Preprocessing::ClusterizerSimpleGeometry clusterizer(linearizer, 0.07f);
        const RecognitionResultsPtr results = clusterizer.clusterize(row.strokes, RecognitionContext(0.0f));
        EXPECT_EQ(linearizer->clusters, row.clusters);
        ASSERT_TRUE(results);
        EXPECT_EQ(results->size(), row.clusters.size());
        for (std::size_t k = 0; k < linearizer->numbers.size(); ++k) {
            EXPECT_EQ(linearizer->numbers[k], static_cast<int>(k + 1));
        }
    }
}

TEST(ClusterizerSimpleGeometry, InflatedRectangles)
{
    EXPECT_TRUE(RectF::compare(inflated(RectF(0, 0, 10, 10), 2), RectF(-2, -2, 12, 12)));
    EXPECT_TRUE(RectF::compare(inflated(RectF(0, 0, 10, 10), -5), RectF()));  // flat
    EXPECT_TRUE(RectF::compare(inflated(RectF(5, 5, 5, 5), 1), RectF(4, 4, 6, 6)));
}

}  // namespace
}  // namespace Recognition
}  // namespace NRR
