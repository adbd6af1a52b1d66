// Stroke joining and closure detection: the size-dependent limits, which stroke ends are joined into
// chains and loops (and which never are), the bound on the loop search, and the closure rules.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "shape/analyzers/tests/part_models.h"
#include "shape/geometry/recognition_context.h"
#include "shape/recognition/stroke_joining.h"

namespace NRR {
namespace Recognition {
namespace Preprocessing {
namespace {

using namespace testhelpers;

TEST(StrokeJoining, LimitsFollowDensityAndDrawingSize)
{
    // Factor 2 under 0.3 inch, 1 + (0.6 - m) * 10/3 up to 0.6 inch, 1 beyond; sizes in inches at 160.
    struct Row {
        float inches;
        float factor;
    };
    const Row rows[] = {{0.2f, 2.0f}, {0.3f, 2.0f}, {0.45f, 1.5f}, {0.6f, 1.0f}, {2.0f, 1.0f}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.inches);
        const RectF rect(0.0f, 0.0f, row.inches * 160.0f, 10.0f);
        EXPECT_NEAR(scaleForDrawingSize(0.1457f, 160.0f, rect), 0.1457f * row.factor, 1e-5f);
    }
    EXPECT_FLOAT_EQ(scaleForDrawingSize(0.23f, 0.0f, RectF(0, 0, 10, 10)), 0.23f);  // unknown density
    EXPECT_FLOAT_EQ(scaleForDrawingSize(0.23f, std::nanf(""), RectF(0, 0, 10, 10)), 0.23f);

    const StrokeJoinParams join = StrokeJoinParams::fromContext(RecognitionContext(160.0f), RectF(0, 0, 320, 100));
    EXPECT_FLOAT_EQ(join.minJoinDistance, 25.0f);
    EXPECT_NEAR(join.maxJoinDistance, 66.6667f, 1e-3f);
    EXPECT_FLOAT_EQ(join.relativeJoinDistance, 0.1457f);
    EXPECT_FLOAT_EQ(join.sizeCap, 0.6f);
    // Density 0 counts as 160 for the distances.
    const ClosureParams closure = ClosureParams::fromContext(RecognitionContext(0.0f), polylineModel({PointF(0, 0), PointF(32, 32)}, 0));
    EXPECT_FLOAT_EQ(closure.gapDistance, 25.0f);
    EXPECT_FLOAT_EQ(closure.relativeGap, 0.23f);
}

StrokeJoinParams joinParamsAt160(const std::vector<ShapePartsInfo>& models)
{
    RectF bounds;
    for (const ShapePartsInfo& m : models) {
        bounds = uniteBounds(bounds, m.getBounds());
    }
    return StrokeJoinParams::fromContext(RecognitionContext(160.0f), bounds);
}

std::vector<ShapePartsInfo> join(const std::vector<ShapePartsInfo>& models)
{
    return joinStrokes(joinParamsAt160(models), models, RectF());
}

std::vector<unsigned> strokesOf(const ShapePartsInfo& model) { return model.getStrokeIndexes(); }

TEST(StrokeJoining, SquareOfFourStrokesBecomesOneClosedContour)
{
    // Exactly horizontal and vertical sides, each end 7 pixels from the next side's end; drawn top,
    // bottom (left to right, against the contour), right (upwards), left. Each stroke's bounds are flat.
    const std::vector<ShapePartsInfo> models{
        polylineModel({PointF(5, 0), PointF(195, 0)}, 0),
        polylineModel({PointF(5, 200), PointF(195, 200)}, 1),
        polylineModel({PointF(200, 195), PointF(200, 5)}, 2),
        polylineModel({PointF(0, 195), PointF(0, 5)}, 3),
    };
    const std::vector<ShapePartsInfo> joined = join(models);
    ASSERT_EQ(joined.size(), 1u);
    const ShapePartsInfo& square = joined[0];
    EXPECT_TRUE(square.isClosed());
    ASSERT_EQ(square.getParts().size(), 4u);
    // The loop starts with stroke 0 forwards; its end meets the right side's end, so the right side
    // follows reversed, then the bottom reversed, then the left side forwards.
    EXPECT_EQ(strokesOf(square), (std::vector<unsigned>{0, 2, 1, 3}));
    for (std::size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const ShapePart& part = square.getParts()[k];
        const ShapePart& next = square.getParts()[(k + 1) % 4];
        EXPECT_LT(PointF::distance(part.chord.p2, next.chord.p1), 8.0f);  // one running direction
        EXPECT_TRUE(PointF::compare(square.getPoints()[part.firstIndex], part.chord.p1));
        EXPECT_TRUE(PointF::compare(square.getPoints()[part.lastIndex], part.chord.p2));
    }
    // The input models are left as they were.
    EXPECT_FALSE(models[1].isClosed());
    EXPECT_TRUE(PointF::compare(models[1].getParts()[0].chord.p1, PointF(5, 200)));
}

TEST(StrokeJoining, PairsThatAreNeverJoined)
{
    struct Row {
        const char* name;
        std::vector<ShapePartsInfo> models;
        std::size_t expectedModels;
    };
    const ShapePartsInfo line = polylineModel({PointF(0, 0), PointF(100, 0)}, 0);
    // Circles starting at (110, 0), 5 pixels from the line's end: one of 359.2 degrees, one of 286.
    ModelBuilder circle(PointF(110, 0));
    circle.arc(circleArc(PointF(150, 0), 40.0f, 3.1415927f, 6.27f), 64);
    ModelBuilder almostCircle(PointF(110, 0));
    almostCircle.arc(circleArc(PointF(150, 0), 40.0f, 3.1415927f, 5.0f), 64);
    const Row rows[] = {
        // A double-drawn line: parallel chords that overlap along more than half the longer one.
        {"retraced line", {line, polylineModel({PointF(95, 3), PointF(10, 3)}, 1)}, 2},
        // Ends 5 pixels apart, but a full circle is complete on its own.
        {"full circle", {polylineModel({PointF(0, 0), PointF(105, 0)}, 0), circle.build(1)}, 2},
        {"open circle", {polylineModel({PointF(0, 0), PointF(105, 0)}, 0), almostCircle.build(1)}, 1},
        {"stroke 12 after", {line, polylineModel({PointF(100, 5), PointF(100, 100)}, 12)}, 2},
        {"stroke 11 after", {line, polylineModel({PointF(100, 5), PointF(100, 100)}, 11)}, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(join(row.models).size(), row.expectedModels);
    }
}

TEST(StrokeJoining, StrokeWhoseEndsNearlyMeetClosesOnItself)
{
    // Ends 8 pixels apart at 160 ppi: below 25 / 2.5, so the stroke is linked to itself first.
    struct Row {
        const char* name;
        PointFVector corners;
        bool closed;
    };
    const Row rows[] = {
        {"three straight parts", {PointF(8, 0), PointF(100, 0), PointF(50, 90), PointF(0, 0)}, true},
        // One or two straight parts never join their own ends.
        {"two straight parts", {PointF(8, 0), PointF(100, 90), PointF(0, 0)}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<ShapePartsInfo> joined = join({polylineModel(row.corners, 0)});
        ASSERT_EQ(joined.size(), 1u);
        EXPECT_EQ(joined[0].isClosed(), row.closed);
    }
}

TEST(StrokeJoining, ManyStrokesMeetingEndToEndFinishAndKeepEveryStroke)
{
    // A hatched area: 200 short strokes in a zig-zag, each end within a few pixels of the next
    // stroke's start, and a fan of 30 strokes all starting near one point. Unbounded, the loop
    // search would try every path through these ends; bounded, it finishes and loses no stroke.
    std::vector<ShapePartsInfo> hatch;
    for (unsigned k = 0; k < 200; ++k) {
        const float x = static_cast<float>(k) * 6.0f;
        const PointF a(x, k % 2 == 0 ? 0.0f : 40.0f);
        const PointF b(x + 5.0f, k % 2 == 0 ? 40.0f : 0.0f);
        hatch.push_back(polylineModel({a, b}, k));
    }
    std::vector<ShapePartsInfo> fan;
    for (unsigned k = 0; k < 30; ++k) {
        const float angle = static_cast<float>(k) * 0.2f;
        fan.push_back(polylineModel({PointF(std::cos(angle) * 3.0f, std::sin(angle) * 3.0f),
                                     PointF(std::cos(angle) * 40.0f, std::sin(angle) * 40.0f)},
                                    k));
    }
    for (const std::vector<ShapePartsInfo>* models : {&hatch, &fan}) {
        const std::vector<ShapePartsInfo> joined = join(*models);
        std::vector<unsigned> seen;
        for (const ShapePartsInfo& m : joined) {
            seen.insert(seen.end(), m.getStrokeIndexes().begin(), m.getStrokeIndexes().end());
        }
        std::sort(seen.begin(), seen.end());
        ASSERT_EQ(seen.size(), models->size());
        for (unsigned k = 0; k < seen.size(); ++k) {
            EXPECT_EQ(seen[k], k);
        }
    }
}

TEST(ClosureDetection, OpenModelsThatComeBackToTheirStart)
{
    // A drawing 200 pixels across at 160 ppi: the gap limit is (200 x 0.23)^2 = 2116 squared pixels.
    const RecognitionContext context(160.0f);
    struct Row {
        const char* name;
        PointFVector corners;
        bool closed;
    };
    const Row rows[] = {
        {"last part stops 10 px short of the start", {PointF(0, 200), PointF(100, 0), PointF(200, 200), PointF(10, 200)}, true},
        {"last part moves away from the start", {PointF(0, 200), PointF(100, 0), PointF(200, 200), PointF(250, 200)}, false},
        {"a single part", {PointF(0, 0), PointF(100, 100)}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ShapePartsInfo model = polylineModel(row.corners, 0);
        const ClosureParams params = ClosureParams::fromContext(context, model);
        EXPECT_FLOAT_EQ(params.relativeGap, 0.23f);
        EXPECT_EQ(updateClosedState(params, model), row.closed);
        EXPECT_EQ(model.isClosed(), row.closed);
        EXPECT_FALSE(updateClosedState(params, model));  // nothing changes a second time
    }
}

TEST(ClosureDetection, StraightEndsAroundTheirCrossing)
{
    // A square 200 across whose first and last sides overshoot or fall short of the corner (0, 0).
    // The relative gap is made tiny so that only the crossing rules can close it; gap distance 25.
    const ClosureParams params(0.01f, 25.0f);
    struct Row {
        const char* name;
        float startX;  // first side starts at (startX, 0)
        float endY;    // last side ends at (0, endY)
        bool closed;
    };
    const Row rows[] = {
        {"both overshoot by 10: the crossing lies on both sides", -10.0f, -10.0f, true},
        {"both fall 10 short: within the gap distance", 10.0f, 10.0f, true},
        {"both fall 40 short: beyond the gap distance and the relative gap", 40.0f, 40.0f, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ShapePartsInfo model = polylineModel(
            {PointF(row.startX, 0), PointF(200, 0), PointF(200, 200), PointF(0, 200), PointF(0, row.endY)}, 0);
        updateClosedState(params, model);
        EXPECT_EQ(model.isClosed(), row.closed);
    }
}

}  // namespace
}  // namespace Preprocessing
}  // namespace Recognition
}  // namespace NRR
