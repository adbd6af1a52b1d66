// Arrowheads drawn as strokes of their own, merged into the straight connector from (0, 0) to (300, 0)
// of stroke 0.
#include <gtest/gtest.h>

#include "separate_arrowheads.h"

namespace NRR {
namespace Recognition {
namespace {

// Compares the straight distance between the points, with the limit itself still counting as near.
bool near(const PointF& a, const PointF& b, float tolerance = 1e-3f) { return PointF::distance(a, b) <= tolerance; }

// Gives a fresh result on each call, since the functions under test change the results they are
// handed. Both of its ends start without an arrowhead.
ConnectorRecognitionResult line() { return ConnectorRecognitionResult(ConnectorInfo(PointF(0, 0), PointF(300, 0)), {0}); }

TEST(SeparateArrowheads, VStrokes)
{
    struct Row {
        const char* name;
        ConnectorInfo v;
        bool merged;
        PointF end;
    };
    // The connector ends at x = 300. A V is accepted when its apex lies at that end and its arms
    // run back beside the line, as from (305, 0) to x = 280. For the curved V, x at t = 1/2 is
    // (280 + 960 + 960 + 280) / 8 = 310. With all four x at 280 the curve never leaves its chord,
    // and with 320 and 240 it leaves it on both sides.
    const Row rows[] = {
        {"a V around the end, apex outward", ConnectorInfo(2, PointF(280, 20), PointF(280, -20), 0, 0, {PointF(305, 0)}), true,
         PointF(305, 0)},
        {"the apex pointing into the connector", ConnectorInfo(2, PointF(320, 20), PointF(320, -20), 0, 0, {PointF(295, 0)}),
         false, PointF(300, 0)},
        {"one arm along the line", ConnectorInfo(2, PointF(260, 0), PointF(270, -30), 0, 0, {PointF(305, 0)}), false,
         PointF(300, 0)},
        // Bulging once across its chord, the curve turns at its middle, x = 310.
        {"a curved V", ConnectorInfo(3, PointF(280, 20), PointF(280, -20), 0, 0, {PointF(320, 10), PointF(320, -10)}), true,
         PointF(310, 0)},
        {"a curve without a turn", ConnectorInfo(3, PointF(280, 20), PointF(280, -20), 0, 0, {PointF(280, 10), PointF(280, -10)}),
         false, PointF(300, 0)},
        {"a curve with two turns", ConnectorInfo(3, PointF(280, 20), PointF(280, -20), 0, 0, {PointF(320, 10), PointF(240, -10)}),
         false, PointF(300, 0)},
        {"a V with an arrowhead of its own", ConnectorInfo(2, PointF(280, 20), PointF(280, -20), 1, 0, {PointF(305, 0)}), false,
         PointF(300, 0)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ConnectorResults results{line(), ConnectorRecognitionResult(row.v, {1})};
        attachVArrowheads(results);
        // A merged V is removed from the list, while a refused one stays as the second result. The
        // connector is at index 0 either way.
        ASSERT_EQ(results.size(), row.merged ? 1u : 2u);
        const ConnectorInfo& c = results[0].getConnectorInfo();
        EXPECT_EQ(c.getEndPointType(), row.merged ? 1 : 0);
        EXPECT_EQ(c.getBeginPointType(), 0);
        EXPECT_TRUE(near(c.getEndPoint(), row.end, 0.05f)) << c.getEndPoint().x << "," << c.getEndPoint().y;
        // The connector takes over the V's stroke index, so stroke 1 stays accounted for after its
        // own result is gone.
        EXPECT_EQ(results[0].getIndexesOfGestures(), row.merged ? (SizeTVector{0, 1}) : (SizeTVector{0}));
    }
}

TEST(SeparateArrowheads, TwoStrokes)
{
    // The two arms are drawn in opposite directions: the first starts at the tip (303, 0) and the
    // second ends there. The head must be found whichever end of a stroke touches the tip.
    const ConnectorRecognitionResult upper(ConnectorInfo(PointF(303, 0), PointF(273, 20)), {1});
    const ConnectorRecognitionResult lower(ConnectorInfo(PointF(273, -20), PointF(303, 0)), {2});
    ConnectorResults results{line(), upper, lower};
    attachStrokeArrowheads(results);
    // Unlike a merged V, used arms are not removed. They stay in place with empty index lists, so
    // positions in the list remain valid, and readers must skip results without strokes.
    ASSERT_EQ(results.size(), 3u);
    const ConnectorInfo& c = results[0].getConnectorInfo();
    EXPECT_EQ(c.getEndPointType(), 1);
    // The end moves from (300, 0) to the tip where the arms meet; the begin point is untouched.
    EXPECT_TRUE(near(c.getEndPoint(), PointF(303, 0)));
    EXPECT_EQ(c.getBeginPointType(), 0);
    EXPECT_TRUE(near(c.getBeginPoint(), PointF(0, 0)));
    EXPECT_EQ(results[0].getIndexesOfGestures(), (SizeTVector{0, 1, 2}));
    EXPECT_TRUE(results[1].getIndexesOfGestures().empty());
    EXPECT_TRUE(results[2].getIndexesOfGestures().empty());

    // One short stroke alone changes nothing.
    ConnectorResults single{line(), upper};
    attachStrokeArrowheads(single);
    EXPECT_EQ(single[0].getConnectorInfo().getEndPointType(), 0);
    EXPECT_EQ(single[0].getIndexesOfGestures(), (SizeTVector{0}));
    EXPECT_EQ(single[1].getIndexesOfGestures(), (SizeTVector{1}));

    // Two strokes too far from the end are no head.
    ConnectorResults far{line(), ConnectorRecognitionResult(ConnectorInfo(PointF(403, 0), PointF(373, 20)), {1}),
                         ConnectorRecognitionResult(ConnectorInfo(PointF(373, -20), PointF(403, 0)), {2})};
    std::size_t a = 0;
    std::size_t b = 0;
    // The same head moved by 100 has its tip 103 from the connector's end. The function for a
    // single end is called directly, and its result alone is checked.
    EXPECT_FALSE(attachStrokeArrowhead(far, far[0].getConnectorInfo(), false, a, b));
}

}  // namespace
}  // namespace Recognition
}  // namespace NRR
