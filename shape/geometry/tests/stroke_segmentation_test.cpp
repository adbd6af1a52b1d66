// Bottom-up stroke segmentation with the tick-mark analyzer's settings: 33 degrees, 10 pixels,
// splitting on, factor 0.25, no zig-zag phase.
#include <cmath>

#include <gtest/gtest.h>

#include "shape/geometry/stroke_segmentation.h"
#include "shape/geometry/tests/stroke_generator.h"

namespace NRR {
namespace RecognitionAlgorithms {
namespace {

const SegmentationSettings TickSettings{0.5759587f, 10.0f, false};

PointFVector path(const PointFVector& vertexes, float step)
{
    PointFVector points{vertexes.front()};
    for (std::size_t i = 1; i < vertexes.size(); ++i) {
        const PointF a = vertexes[i - 1];
        const PointF b = vertexes[i];
        const int count = std::max(1, static_cast<int>(std::lround(PointF::distance(a, b) / step)));
        for (int k = 1; k <= count; ++k) {
            points.push_back(a + (b - a) * (static_cast<float>(k) / count));
        }
    }
    return points;
}

TEST(StrokeSegmentation, PiecesOfTypicalStrokes)
{
    struct Row {
        const char* name;
        PointFVector points;
        bool closedBefore;
        std::size_t pieces;
        bool closedAfter;
        PointFVector corners;  // expected chord starts, then the last chord end
    };
    const Row rows[] = {
        {"straight", path({PointF(0, 0), PointF(200, 80)}, 2.0f), false, 1, false, {PointF(0, 0), PointF(200, 80)}},
        {"L shape", path({PointF(0, 0), PointF(0, 200), PointF(200, 200)}, 2.0f), false, 2, false,
         {PointF(0, 0), PointF(0, 200), PointF(200, 200)}},
        // A hook doubling back at the end of a Z is removed (the Z has four pieces with it).
        {"hook at the end", path({PointF(0, 0), PointF(150, 0), PointF(0, 150), PointF(150, 150), PointF(140, 150)}, 2.0f),
         false, 3, false, {PointF(0, 0), PointF(150, 0), PointF(0, 150), PointF(150, 150)}},
        // The last side runs on past the start, along the first: the ends are joined into a loop.
        {"overlapping loop", path({PointF(0, 0), PointF(150, 0), PointF(150, 150), PointF(0, 150), PointF(0, 0),
                                   PointF(60, 0)}, 2.0f),
         false, 4, true, {}},
        {"one point", {PointF(3, 3)}, false, 0, false, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        bool closed = row.closedBefore;
        const SegmentationPieces pieces = segmentStroke(TickSettings, row.points, closed, 0.25f, false);
        ASSERT_EQ(pieces.size(), row.pieces);
        EXPECT_EQ(closed, row.closedAfter);
        for (std::size_t i = 0; i < row.corners.size() && i < pieces.size(); ++i) {
            EXPECT_LT(PointF::distance(pieces[i].chord.p1, row.corners[i]), 1.0f) << i;
        }
        if (!row.corners.empty()) {
            EXPECT_LT(PointF::distance(pieces.back().chord.p2, row.corners.back()), 1.0f);
        }
        for (const SegmentationPiece& piece : pieces) {
            EXPECT_TRUE(piece.fitLine.isValid());  // every piece here is a straight stretch
        }
    }
}

TEST(StrokeSegmentation, JitteredTickMarks)
{
    // A hand-drawn tick: short down stroke, long up stroke; two pieces meeting near the turn.
    for (unsigned seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE(seed);
        testhelpers::StrokeGenerator generator(seed);
        PointFVector tick = generator.roundedPolyline({PointF(0, 60), PointF(40, 100), PointF(140, 0)}, 3.0f, 1.5f, 4.0f);
        generator.jitter(tick, 0.5f);
        bool closed = false;
        const SegmentationPieces pieces = segmentStroke(TickSettings, tick, closed, 0.25f, false);
        ASSERT_EQ(pieces.size(), 2u);
        EXPECT_LT(PointF::distance(pieces[0].chord.p2, PointF(40, 100)), 6.0f);
        EXPECT_FALSE(closed);
    }
}

TEST(StrokeSegmentation, RetracedPieces)
{
    const SegmentationPiece forward(0, 10, Line(PointF(0, 0), PointF(100, 0)));
    const SegmentationPiece back(10, 20, Line(PointF(90, 1), PointF(5, 1)));
    const SegmentationPiece along(10, 20, Line(PointF(5, 1), PointF(90, 1)));
    const SegmentationPiece beside(10, 20, Line(PointF(150, 1), PointF(120, 1)));
    EXPECT_TRUE(isRetrace(forward, back));
    EXPECT_FALSE(isRetrace(forward, along));   // same direction
    EXPECT_FALSE(isRetrace(forward, beside));  // no overlap
}

}  // namespace
}  // namespace RecognitionAlgorithms
}  // namespace NRR
