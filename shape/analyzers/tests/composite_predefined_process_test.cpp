// The predefined-process symbol from windows of hand-made stroke models: the rectangle and its inner
// lines, sides in pieces, and the drawings it refuses.
#include <cmath>
#include <cstdio>

#include <gtest/gtest.h>

#include "shape/analyzers/composite_predefined_process_analyzer.h"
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

// A stroke model of straight parts through the corners (closed: back to the first).
ShapePartsInfo strokeModel(PointFVector corners, bool closed)
{
    if (closed) {
        // Makes the closing edge a part like the others, so four corners give four parts. The
        // vector is passed by value, so the caller's corners stay unchanged.
        corners.push_back(corners.front());
    }
    PointFVector points;
    ShapePartVector parts;
    for (std::size_t k = 1; k < corners.size(); ++k) {
        // Each part gets two points of its own, so a corner between two edges is stored twice: a
        // closed rectangle has 8 points, and its parts cover 0-1, 2-3, 4-5 and 6-7.
        points.push_back(corners[k - 1]);
        points.push_back(corners[k]);
        ShapePart part(points, static_cast<int>(points.size()) - 2, static_cast<int>(points.size()) - 1);
        part.segment = part.chord;
        parts.push_back(part);
    }
    return ShapePartsInfo(parts, points, 0, closed);
}

ShapePartsInfo stroke(float x0, float y0, float x1, float y1) { return strokeModel({PointF(x0, y0), PointF(x1, y1)}, false); }

const RecognitionContext& context()
{
    static const RecognitionContext c(160.0f);
    return c;
}

T typeOf(const RecognitionItemPtr& item)
{
    return item && !item->getShapeInfos().empty() ? item->getShapeInfos().front().getShapeType() : T::Unknown;
}

// A 300 x 180 rectangle drawn as one stroke, turned by the angle about its centre, with inner lines
// at the given x (before turning) joining its top and bottom.
std::vector<ShapePartsInfo> symbol(std::initializer_list<float> innerX, double degrees = 0, float innerLength = 180)
{
    const PointF centre(150, 90);
    const auto at = [&](float x, float y) { return PointF::rotate(PointF(x, y), centre, degrees * M_PI / 180); };
    // The rectangle is always the first stroke of the window; the tests rely on this when they
    // replace element 0.
    std::vector<ShapePartsInfo> window{strokeModel({at(0, 0), at(300, 0), at(300, 180), at(0, 180)}, true)};
    for (float x : innerX) {
        // Centres a shorter inner line between top and bottom: a length of 75 runs from y = 52.5
        // to 127.5, touching neither side.
        const float y0 = (180 - innerLength) / 2;
        const PointF a = at(x, y0);
        const PointF b = at(x, y0 + innerLength);
        window.push_back(stroke(a.x, a.y, b.x, b.y));
    }
    return window;
}

TEST(CompositePredefinedProcess, Symbol)
{
    const RecognitionItemPtr item = CompositeFlowchartPredefinedProcessAnalyzer().analyze(symbol({40, 260}), context());
    ASSERT_EQ(typeOf(item), T::FlowchartPredefinedProcess);
    const ShapeInfo& shape = item->getShapeInfos().front();
    EXPECT_GT(shape.getRelevance(), 0.5f);
    const PointFVector points = shape.getRecognizedPoints();
    // Four points for the rectangle, then two for each inner line. The checks below index up to 7,
    // so the count has to hold first.
    ASSERT_EQ(points.size(), 8u);
    // Each inner line as its ends on the two sides it joins, the one nearer out[1] first.
    for (int k : {4, 6}) {
        const PointF& end1 = points[static_cast<std::size_t>(k)];
        const PointF& end2 = points[static_cast<std::size_t>(k + 1)];
        EXPECT_NEAR(end1.x, end2.x, 1.0f);
        EXPECT_NEAR(std::fabs(end1.y - end2.y), 180.0f, 2.0f);
        // Either line may come first in the list, so both positions are accepted here; the order
        // is checked after the loop.
        EXPECT_TRUE(std::fabs(end1.x - 40) < 2 || std::fabs(end1.x - 260) < 2) << end1.x;
    }
    EXPECT_LT(PointF::distance(points[1], points[4]), PointF::distance(points[1], points[6]));
}

TEST(CompositePredefinedProcess, Windows)
{
    std::vector<ShapePartsInfo> leftInPieces = symbol({40, 260});
    // The stroke starts and ends partway along the left side, leaving two pieces of 80 with a gap
    // of 20 between them. They have to be merged before the four sides can be found.
    leftInPieces[0] = strokeModel({PointF(0, 80), PointF(0, 0), PointF(300, 0), PointF(300, 180), PointF(0, 180), PointF(0, 100)}, false);
    std::vector<ShapePartsInfo> curvedInner = symbol({40});
    // An arc through (260, 0), (287, 90) and (260, 180): its middle is 27 off a chord of 180,
    // which is the 0.15 in the row's name. It takes the place of the second inner line, so only
    // one straight one remains.
    curvedInner.push_back(ShapePartsInfo(ShapePartVector{testhelpers::arcPart(EllipticArc::fromCircularArc(
                                             CircularArc(PointF(260, 0), PointF(260 + 0.15f * 180, 90), PointF(260, 180))))},
                                         PointFVector{PointF(260, 0), PointF(260, 180)}, 0, false));
    // The inner lines join sides 180 apart, so the limit of 0.4 falls at 72, between the 75 that
    // is accepted and the 70 that is refused. The last two rows have the right number of lines in
    // the wrong places: 30 and 70 both lie in the left half, while 120 and 180 lie far from either
    // side of a 300 wide rectangle.
    const struct {
        const char* name;
        std::vector<ShapePartsInfo> window;
        T expected;
    } rows[] = {
        {"inner lines across the long sides", symbol({40, 260}), T::FlowchartPredefinedProcess},
        {"the same turned a quarter", symbol({40, 260}, 90), T::FlowchartPredefinedProcess},
        {"the same turned by 30 degrees", symbol({40, 260}, 30), T::FlowchartPredefinedProcess},
        {"a side in two pieces", leftInPieces, T::FlowchartPredefinedProcess},
        {"the rectangle alone", symbol({}), T::Unknown},
        {"three inner lines", symbol({40, 150, 260}), T::Unknown},
        {"inner lines of 75, over 0.4 of the sides", symbol({40, 260}, 0, 75), T::FlowchartPredefinedProcess},
        {"inner lines of 70, under 0.4 of the sides", symbol({40, 260}, 0, 70), T::Unknown},
        {"an inner stroke bulging 0.15", curvedInner, T::Unknown},
        {"both inner lines near one side", symbol({30, 70}), T::Unknown},
        {"inner lines in the middle", symbol({120, 180}), T::Unknown},
    };
    for (const auto& row : rows) {
        // Names the row in a failure message, since the check itself shows only the two types.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(typeOf(CompositeFlowchartPredefinedProcessAnalyzer().analyze(row.window, context())), row.expected);
    }
}

TEST(CompositePredefinedProcess, MergeCollinearLines)
{
    // Pieces of 80 along x = 0; the second one moved across by the offset and along by the gap.
    const struct {
        float offset;
        float gap;
        // The rows close in on the limits for pieces of 80: the offset limit lies between 26 and
        // 28, the gap limit between 27 and 29. A negative gap is an overlap, which merges as well.
        bool merged;
    } rows[] = {{26, 0, true}, {28, 0, false}, {0, 27, true}, {0, 29, false}, {0, -10, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "offset " << row.offset << ", gap " << row.gap);
        // With a gap of 27 the second piece runs from y = 107 to 187, and with a gap of -10 from
        // 70 to 150.
        std::vector<Line> family{Line(PointF(0, 0), PointF(0, 80)), Line(PointF(row.offset, 80 + row.gap), PointF(row.offset, 160 + row.gap))};
        CompositeFlowchartPredefinedProcessAnalyzer::mergeCollinearLines(family);
        // The merge works on the vector in place, so its size tells whether the two pieces became
        // one.
        ASSERT_EQ(family.size(), row.merged ? 1u : 2u);
        if (row.merged) {
            EXPECT_FLOAT_EQ(family[0].p1.y, 0.0f);
            // The merged line must reach the far end of the second piece, for instance 187 for the
            // gap of 27, and not stop at either inner end.
            EXPECT_FLOAT_EQ(family[0].p2.y, 160 + row.gap);
        }
    }
    // A piece drawn the other way is turned round before the test.
    std::vector<Line> reversed{Line(PointF(0, 0), PointF(0, 80)), Line(PointF(0, 170), PointF(0, 90))};
    CompositeFlowchartPredefinedProcessAnalyzer::mergeCollinearLines(reversed);
    ASSERT_EQ(reversed.size(), 1u);
    // The second piece was drawn from 170 to 90. The merged line keeps the direction of the first,
    // so its far end is the point where the second piece started.
    EXPECT_FLOAT_EQ(reversed[0].p2.y, 170.0f);
}

// Drawn symbols through the recognizer (default context, 160 ppi): the rectangle as one stroke or two,
// the inner lines as strokes of their own, in several sizes and turns. Each result covers every stroke
// and carries eight points.
TEST(CompositePredefinedProcess, DrawnSymbolsThroughTheRecognizer)
{
    unsigned variants = 0;
    unsigned recognised = 0;
    for (float size : {120.0f, 240.0f, 400.0f}) {
        for (double degrees : {0.0, 8.0, 90.0}) {
            for (bool twoStrokes : {false, true}) {
                const PointF centre(400, 300);
                const float w = size;
                // The same proportions as the 300 x 180 symbol: a width of 240 gives a height of
                // 144.
                const float h = size * 0.6f;
                // Takes coordinates from the rectangle's upper left corner and turns them about
                // its middle, so the outline and the inner lines stay aligned at any angle.
                const auto at = [&](float x, float y) {
                    return PointF::rotate(centre + PointF(x - w / 2, y - h / 2), centre, degrees * M_PI / 180);
                };
                VectorPointFVectors strokes;
                if (twoStrokes) {
                    // The two strokes meet at opposite corners, (w, 0) and (0, h), each covering
                    // two sides.
                    strokes.push_back(testhelpers::polylineStroke({at(0, h), at(0, 0), at(w, 0)}));
                    strokes.push_back(testhelpers::polylineStroke({at(w, 0), at(w, h), at(0, h)}));
                } else {
                    strokes.push_back(testhelpers::polylineStroke({at(0, 0), at(w, 0), at(w, h), at(0, h), at(0, 0)}));
                }
                // The inner lines sit at equal distances from the left and right sides: at width
                // 400 they are at 52 and 348.
                strokes.push_back(testhelpers::polylineStroke({at(0.13f * w, 0), at(0.13f * w, h)}));
                strokes.push_back(testhelpers::polylineStroke({at(0.87f * w, 0), at(0.87f * w, h)}));
                ++variants;
                const std::vector<RecognitionResult> results = ShapeRecognizerV2().recognize(strokes, RecognitionContext(160.0f));
                // A miss only lowers the share checked at the end, whether it is a wrong type, no
                // shape or more than one result.
                if (results.size() != 1 || results[0].getShapeInfos().empty() ||
                    results[0].getShapeInfos().front().getShapeType() != T::FlowchartPredefinedProcess) {
                    continue;
                }
                ++recognised;
                EXPECT_EQ(results[0].getIndexesOfGestures().size(), strokes.size());
                EXPECT_EQ(results[0].getShapeInfos().front().getRecognizedPoints().size(), 8u);
            }
        }
    }
    std::printf("FlowchartPredefinedProcess recognised %u/%u\n", recognised, variants);
    // Of the 18 drawings at least 15 must be recognised: 15 * 5 = 75 reaches 18 * 4 = 72, and 14 *
    // 5 = 70 does not.
    EXPECT_GE(recognised * 5, variants * 4);
}

}  // namespace
}  // namespace SmartLines
}  // namespace Recognition
}  // namespace NRR
