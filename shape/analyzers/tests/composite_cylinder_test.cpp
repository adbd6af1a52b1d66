// The cylinder from windows of hand-made stroke models: caps as boxes or arcs in their arrangements,
// the single-stroke hand-off to the flowchart analyses, and the drawings it refuses.
#include <cmath>
#include <cstdio>

#include <gtest/gtest.h>

#include "shape/analyzers/composite_cylinder_analyzer.h"
#include "shape/analyzers/tests/curve_models.h"
#include "shape/geometry/recognition_context.h"
#include "shape/recognition/shape_recognizer.h"

namespace NRR {
namespace Recognition {
namespace SmartLines {
namespace {

using T = ShapeType;
using RecognitionAlgorithms::ShapePart;
using RecognitionAlgorithms::ShapePartVector;
using RecognitionAlgorithms::ShapePartsInfo;

// One piece of a stroke: a straight line between two points, or a stretch of the axis-aligned ellipse
// about (cx, cy) with semi-axes a, b, from parameter angle t0 to t1 (degrees).
struct Piece {
    bool straight;
    PointF from, to;
    // Zero for a straight piece. The sweep is signed, since t1 may lie below t0: 180 to 0 is a
    // sweep of -180 degrees.
    float cx, cy, a, b, t0, t1;
};

Piece line(float x0, float y0, float x1, float y1) { return Piece{true, PointF(x0, y0), PointF(x1, y1), 0, 0, 0, 0, 0, 0}; }
Piece arc(float cx, float cy, float a, float b, float t0, float t1)
{
    return Piece{false, PointF(), PointF(), cx, cy, a, b, t0, t1};
}

// A stroke model whose parts are the pieces, each over its own points.
ShapePartsInfo unit(std::initializer_list<Piece> pieces)
{
    PointFVector points;
    ShapePartVector parts;
    for (const Piece& p : pieces) {
        // Taken before this piece adds its points, so the part covers first to size - 1 inclusive.
        // A line, an arc and a line give the ranges 0-10, 11-51 and 52-62; the point at a joint is
        // stored twice, once for each neighbour.
        const int first = static_cast<int>(points.size());
        if (p.straight) {
            for (int k = 0; k <= 10; ++k) {
                points.push_back(p.from + (p.to - p.from) * (k / 10.0f));
            }
        } else {
            const int n = 40;
            for (int k = 0; k <= n; ++k) {
                const double t = (p.t0 + (p.t1 - p.t0) * k / n) * M_PI / 180.0;
                // With y growing downwards, a positive sine lies below the centre: at 90 degrees
                // the arc about (50, 200) with b = 15 is at (50, 215).
                points.emplace_back(static_cast<float>(p.cx + p.a * std::cos(t)),
                                    static_cast<float>(p.cy + p.b * std::sin(t)));
            }
        }
        ShapePart part(points, first, static_cast<int>(points.size()) - 1);
        if (p.straight) {
            // The points lie exactly on the line, so the chord serves as the fitted segment
            // without any fitting.
            part.segment = part.chord;
        } else {
            // Takes the start angle and the signed sweep in radians, not the end angle; passing t1
            // itself would be wrong for any arc that does not start at 0.
            part.arc = EllipticArc(testhelpers::axesEllipse(p.cx, p.cy, p.a, p.b), static_cast<float>(p.t0 * M_PI / 180.0),
                                   static_cast<float>((p.t1 - p.t0) * M_PI / 180.0));
        }
        parts.push_back(part);
    }
    // The last argument marks the stroke as open, even for a full ellipse or an outline that
    // returns to its start, so closed caps have to be found from the arcs themselves.
    return ShapePartsInfo(parts, points, 0, false);
}

// The body: sides at x = 0 and x = 100 from y = 0 (top) to y = 200; caps of semi-axes 50 and 15.
const Piece leftSide = line(0, 0, 0, 200);
const Piece rightSide = line(100, 0, 100, 200);
// Starts and ends at (100, 0), the upper end of the right side.
const Piece topEllipse = arc(50, 0, 50, 15, 0, 360);
const Piece bottomEllipse = arc(50, 200, 50, 15, 0, 360);
const Piece bottomFront = arc(50, 200, 50, 15, 180, 0);    // below the bottom ends, left to right
const Piece bottomBack = arc(50, 200, 50, 15, 180, 360);   // above them
// Bulges down into the body to y = 15 and runs right to left, so it ends at (0, 0), where the left
// side can continue the same stroke.
const Piece topFront = arc(50, 0, 50, 15, 0, 180);
// Bulges away from the body to y = -15; together with topFront it makes the whole top ellipse.
const Piece topBack = arc(50, 0, 50, 15, 360, 180);

const RecognitionContext& context()
{
    static const RecognitionContext c(160.0f);
    return c;
}

RecognitionItemPtr run(const std::vector<ShapePartsInfo>& window, const RecognitionContext& ctx = context())
{
    CompositeCylinderAnalyzer analyzer;
    return analyzer.analyze(window, ctx);
}

T typeOf(const RecognitionItemPtr& item)
{
    // A null item and an item without shapes both count as Unknown, so a refusal can be expected
    // like any other type. Only the first shape is looked at.
    return item && !item->getShapeInfos().empty() ? item->getShapeInfos().front().getShapeType() : T::Unknown;
}

TEST(CompositeCylinder, Windows)
{
    // One stroke down the left side, along the bottom front and up the right side; the top stays
    // open until another stroke closes it.
    const ShapePartsInfo outline = unit({line(0, 0, 0, 200), bottomFront, line(100, 200, 100, 0)});
    struct Case {
        const char* name;
        std::vector<ShapePartsInfo> window;
        T expected;
    };
    // The bottom decides between the two accepted types: a single arc gives Cylinder, while a
    // whole ellipse or two arcs bulging opposite ways give Cylinder_Fusion. The order of the
    // strokes must not matter, as the first two rows show. The Unknown rows each break a
    // condition, such as a third arc at one cap or a second arc that repeats the first instead of
    // closing it.
    const Case cases[] = {
        {"outline and a closed top", {outline, unit({topEllipse})}, T::Cylinder},
        {"closed top first", {unit({topEllipse}), outline}, T::Cylinder},
        {"two closed caps, sides apart", {unit({leftSide}), unit({rightSide}), unit({topEllipse}), unit({bottomEllipse})},
         T::Cylinder_Fusion},
        {"closed top, bottom arcs bulging opposite ways",
         {outline, unit({topEllipse}), unit({bottomBack})}, T::Cylinder_Fusion},
        {"closed top, bottom arcs bulging the same way",
         {outline, unit({topEllipse}), unit({bottomFront})}, T::Unknown},
        {"top in two arcs, bottom in one",
         {unit({topFront, line(0, 0, 0, 200), bottomFront, line(100, 200, 100, 0)}), unit({topBack})}, T::Cylinder},
        {"three arcs at the top",
         {unit({topFront, line(0, 0, 0, 200)}), unit({topBack}), unit({rightSide}), unit({topFront})}, T::Unknown},
        {"only one straight part", {unit({leftSide, bottomFront}), unit({topEllipse}), unit({topBack})}, T::Unknown},
        {"no arc", {unit({leftSide, line(0, 200, 100, 200), line(100, 200, 100, 0), line(100, 0, 0, 0)})}, T::Unknown},
        {"two gaps in one run",
         {unit({leftSide}), unit({rightSide}),
          unit({arc(50, 0, 50, 15, 0, 60), line(300, 300, 320, 300), arc(50, 200, 50, 15, 0, 60),
                line(600, 600, 620, 600)})},
         T::Unknown},
        {"the rounded shape in two strokes",
         {unit({line(0, 0, 200, 0), arc(200, 50, 50, 50, -90, 90)}), unit({line(200, 100, 0, 100), arc(0, 50, 50, 50, 90, 270)})},
         T::Unknown},
    };
    for (const Case& c : cases) {
        const RecognitionItemPtr item = run(c.window);
        EXPECT_EQ(typeOf(item), c.expected) << c.name;
        // A null item has already failed the type check above, and a refused drawing has no points
        // to measure.
        if (!item || c.expected == T::Unknown) {
            continue;
        }
        const ShapeInfo& shape = item->getShapeInfos().front();
        EXPECT_FLOAT_EQ(shape.getRelevance(), 1.0f) << c.name;
        const PointFVector& p = shape.getRecognizedPoints();
        // The checks below index up to p[4], so a wrong count must stop the test here, along with
        // the remaining rows.
        ASSERT_EQ(p.size(), 5u) << c.name;
        // Body corners at the side ends; the apex half the top box's short side beyond the top.
        EXPECT_LT(std::min(PointF::distance(p[1], PointF(0, 0)), PointF::distance(p[1], PointF(100, 0))), 2.0f) << c.name;
        // The side is left open, since either the left or the right end passes; what is fixed is
        // that p[0] belongs to the bottom and p[1] to the top.
        EXPECT_LT(std::min(PointF::distance(p[0], PointF(0, 200)), PointF::distance(p[0], PointF(100, 200))), 2.0f)
            << c.name;
        EXPECT_NEAR(p[4].x, 50.0f, 2.0f) << c.name;
        // The top box is 30 high, so the apex lies 15 beyond y = 0, at y = -15, which is 115 from
        // the body's middle at y = 100.
        EXPECT_NEAR(std::fabs(p[4].y - 100.0f), 115.0f, 3.0f) << c.name;
    }
}

TEST(CompositeCylinder, SingleStrokeGoesToTheFlowchartAnalyses)
{
    // Two sides and two rounded ends in one stroke.
    const std::vector<ShapePartsInfo> window{unit({line(0, 0, 200, 0), arc(200, 50, 50, 50, -90, 90),
                                                   line(200, 100, 0, 100), arc(0, 50, 50, 50, 90, 270)})};
    // Either of the two flowchart types is accepted, as the outline of straight sides with round
    // ends suits both.
    const T rounded = typeOf(run(window));
    EXPECT_TRUE(rounded == T::FlowchartTerminator || rounded == T::FlowchartStoredData) << static_cast<int>(rounded);
    // With Cylinder as the only listed type, the same window must yield nothing: the flowchart
    // result depends on the types the context allows.
    const RecognitionContext cylindersOnly(160.0f, ShapeTypeVector{T::Cylinder});
    EXPECT_EQ(typeOf(run(window, cylindersOnly)), T::Unknown);
}

// Cylinders drawn by hand in two to four strokes, in two sizes and two turns, through the recognizer
// with its default context at 160 ppi.
TEST(CompositeCylinder, DrawnCylindersThroughTheRecognizer)
{
    unsigned variants = 0;
    unsigned recognised = 0;
    for (float scale : {1.0f, 1.6f}) {
        for (double degrees : {0.0, 10.0}) {
            for (int strokes : {2, 3, 4}) {
                const double turn = degrees * M_PI / 180;
                const PointF centre(300, 300);
                // Takes offsets from the centre, while along() takes absolute points and scales
                // their offsets; both then turn about the same centre, so sides and caps still
                // meet. At scale 1.6 an offset of -60 becomes -96, or x = 204 before turning.
                const auto at = [&](float x, float y) { return PointF::rotate(centre + PointF(x, y) * scale, centre, turn); };
                const auto along = [&](const PointFVector& local) {
                    PointFVector out;
                    for (const PointF& p : local) {
                        out.push_back(PointF::rotate(centre + (p - centre) * scale, centre, turn));
                    }
                    return out;
                };
                // Sides at x = -60 and 60 from y = -100 (top) to 100; caps of semi-axes 60 and 18.
                const PointFVector top = along(testhelpers::ellipseStroke(centre + PointF(0, -100), 60, 18, 0, 0, 1.0, 0.4f));
                // Runs from the left end to the right end, so it can follow the left side and lead
                // into the right side drawn upwards.
                const PointFVector front =
                    along(testhelpers::ellipseStroke(centre + PointF(0, 100), 60, 18, 0, M_PI, -0.5, 0.4f));
                VectorPointFVectors drawing;
                if (strokes == 2) {
                    PointFVector outline = testhelpers::polylineStroke({at(-60, -100), at(-60, 100)});
                    // The first point of an appended piece falls on the joint where the previous
                    // piece ended, so it is left out.
                    outline.insert(outline.end(), front.begin() + 1, front.end());
                    const PointFVector right = testhelpers::polylineStroke({at(60, 100), at(60, -100)});
                    outline.insert(outline.end(), right.begin() + 1, right.end());
                    drawing.push_back(outline);
                } else {
                    drawing.push_back(testhelpers::polylineStroke({at(-60, -100), at(-60, 100)}));
                    // The left side is a stroke of its own here, and the bottom front carries on
                    // into the right side.
                    if (strokes == 3) {
                        PointFVector rest = front;
                        const PointFVector right = testhelpers::polylineStroke({at(60, 100), at(60, -100)});
                        rest.insert(rest.end(), right.begin() + 1, right.end());
                        drawing.push_back(rest);
                    } else {
                        drawing.push_back(testhelpers::polylineStroke({at(60, -100), at(60, 100)}));
                        // A whole bottom ellipse instead of its front half, which is why four
                        // strokes are expected to give Cylinder_Fusion.
                        drawing.push_back(along(testhelpers::ellipseStroke(centre + PointF(0, 100), 60, 18, 0, 0, 1.0, 0.4f)));
                    }
                }
                drawing.push_back(top);
                ++variants;
                const std::vector<RecognitionResult> results = ShapeRecognizerV2().recognize(drawing, RecognitionContext(160.0f));
                // A miss is only left out of the count; the share is judged after the loops. A
                // drawing split into several results is a miss too.
                if (results.size() != 1 || results[0].getShapeInfos().empty()) {
                    continue;
                }
                const ShapeInfo& shape = results[0].getShapeInfos().front();
                if (shape.getShapeType() != (strokes == 4 ? T::Cylinder_Fusion : T::Cylinder)) {
                    continue;
                }
                ++recognised;
                // Once the type is right, the result must account for each stroke, with none left
                // over.
                EXPECT_EQ(results[0].getIndexesOfGestures().size(), drawing.size());
                EXPECT_FLOAT_EQ(shape.getRelevance(), 1.0f);
                EXPECT_EQ(shape.getRecognizedPoints().size(), 5u);
            }
        }
    }
    std::printf("Cylinder recognised %u/%u\n", recognised, variants);
    // At least 4 in 5, in whole numbers: of the 12 drawings 10 must be recognised, since 10 * 5 =
    // 50 reaches 48 and 9 * 5 = 45 does not.
    EXPECT_GE(recognised * 5, variants * 4);
}

}  // namespace
}  // namespace SmartLines
}  // namespace Recognition
}  // namespace NRR
