// Synthetic single strokes of the rounded flowchart symbols and the one-stroke callouts through the
// root analyzer: 160 and 320 ppi, 0.3 to 3 inches, two rotations, two start points (closed outlines),
// both directions and two jitter levels. Each row reports the share of drawings in which its type
// comes first and in which it is among the candidates.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "shape/analyzers/tests/polygon_strokes.h"
#include "shape/recognition/analysis_units.h"

namespace NRR {
namespace Recognition {
namespace {

using T = ShapeType;

// An outline of vertexes with one bulge per side (see testhelpers::drawPolygon).
struct Outline {
    PointFVector vertexes;
    std::vector<float> bulges;
};

// Appends the points of the ellipse (centre, semi-axes along x and y) from one parameter angle to
// another (degrees, y downwards), the first one excluded, as straight sides of about 4 degrees.
void appendEllipse(Outline& o, float cx, float cy, float a, float b, float fromDegrees, float toDegrees)
{
    const int n = std::max(2, static_cast<int>(std::fabs(toDegrees - fromDegrees) / 4.0f));
    for (int k = 1; k <= n; ++k) {
        const double t = (fromDegrees + (toDegrees - fromDegrees) * k / n) * M_PI / 180.0;
        o.vertexes.emplace_back(static_cast<float>(cx + a * std::cos(t)), static_cast<float>(cy + b * std::sin(t)));
        o.bulges.push_back(0.0f);
    }
}

void append(Outline& o, float x, float y, float bulgeOfNextSide = 0.0f)
{
    o.vertexes.emplace_back(x, y);
    o.bulges.push_back(bulgeOfNextSide);
}

struct Row {
    const char* name;
    T type;
    bool open;  // drawn as an open stroke ending where the outline ends
    Outline outline;
    float minFirst;  // share of the drawings in which the type must come first
    float minAmong;  // share in which it must be among the candidates
};

Outline stadium()
{
    Outline o;
    append(o, -0.5f, -0.3f);
    append(o, 0.5f, -0.3f, 0.5f);
    append(o, 0.5f, 0.3f);
    append(o, -0.5f, 0.3f, 0.5f);
    return o;
}

Outline storedData(bool hollowRight)
{
    Outline o;
    append(o, -0.5f, -0.3f);
    append(o, 0.5f, -0.3f, hollowRight ? -0.2f : 0.5f);
    append(o, 0.5f, 0.3f);
    append(o, -0.5f, 0.3f, hollowRight ? 0.5f : -0.2f);
    return o;
}

// The flat end at x = 0 from y = -0.5 to 0.5 and a rounded end over 194 degrees of an ellipse.
Outline delayLineAndHalfDisc()
{
    Outline o;
    append(o, 0.0f, -0.5f);
    append(o, 0.0f, 0.5f);
    appendEllipse(o, -0.1f, 0.0f, 0.85f, 0.5035f, 96.75f, -96.75f);
    o.vertexes.pop_back();
    o.bulges.pop_back();
    return o;
}

Outline delayLineAndTwoArcs()
{
    Outline o;
    append(o, 0.0f, -0.5f);
    append(o, 0.0f, 0.5f, -0.18f);
    append(o, 1.2f, 0.0f, -0.18f);
    return o;
}

// The flat end and one side straight; the other side and the rounded end one quarter of an ellipse.
Outline delayCorner()
{
    Outline o;
    append(o, 0.0f, 0.0f);
    append(o, 0.0f, 1.0f);
    append(o, 1.5f, 1.0f);
    appendEllipse(o, 0.0f, 1.0f, 1.5f, 1.0f, 0.0f, -90.0f);
    o.vertexes.pop_back();
    o.bulges.pop_back();
    return o;
}

Outline delaySides(float flatBulge)
{
    Outline o;
    append(o, 0.0f, 0.0f);
    append(o, 1.0f, 0.0f, 0.5f);
    append(o, 1.0f, 0.8f);
    append(o, 0.0f, 0.8f, flatBulge);
    return o;
}

// The rounded end as two pieces that the decomposition takes for straight lines (a delay has room for
// two sides, the flat end and two more lines).
Outline delayPolylineEnd()
{
    Outline o;
    append(o, 0.0f, 0.0f);
    append(o, 1.0f, 0.0f, 0.08f);
    append(o, 1.35f, 0.4f, 0.08f);
    append(o, 1.0f, 0.8f);
    append(o, 0.0f, 0.8f);
    return o;
}

// A 1.6 x 1 rectangle P0 (0, 0), P1 (1.6, 0), P2 (1.6, 1), P3 (0, 1) with a narrow tail out of edge
// P3-P0 whose base is a quarter of the edge at one of its corners; the tip is (-0.3, 0.5).
Outline rectCallout(int corners)
{
    Outline o;
    if (corners == 6) {
        // Starts at the tip and ends at P3: the tail's side back to P3 is left to the eye.
        append(o, -0.3f, 0.5f);
        append(o, 0.0f, 0.75f);
        append(o, 0.0f, 0.0f);
        append(o, 1.6f, 0.0f);
        append(o, 1.6f, 1.0f);
        append(o, 0.0f, 1.0f);
        return o;
    }
    append(o, 0.0f, 0.0f);
    append(o, 1.6f, 0.0f);
    append(o, 1.6f, 1.0f);
    append(o, 0.0f, 1.0f);
    append(o, 0.0f, 0.25f);
    append(o, -0.3f, 0.5f);
    append(o, 0.0f, 0.0f);
    if (corners == 8) {
        append(o, 0.25f, 0.0f);  // running on over the start
    }
    return o;
}

// An ellipse of semi-axes 1 and 0.65 with a tail toward the given direction, its base 12 degrees
// either side of it and its tip 1.6 times as far out as the ellipse.
Outline ovalCallout(float directionDegrees)
{
    Outline o;
    const double t = directionDegrees * M_PI / 180.0;
    append(o, static_cast<float>(1.6 * std::cos(t)), static_cast<float>(1.6 * 0.65 * std::sin(t)));
    append(o, static_cast<float>(std::cos(t + 0.21)), static_cast<float>(0.65 * std::sin(t + 0.21)));
    appendEllipse(o, 0.0f, 0.0f, 1.0f, 0.65f, directionDegrees + 12.0f, directionDegrees + 348.0f);
    return o;
}

// The misses, by row: stadiums and stored data drawn small (0.3 inch) or very smooth decompose into
// fewer than four parts, which the ellipse analyzer takes; a half disc large enough splits its arc, and
// the sides-and-ends path then lacks a second line; a slightly bent flat end counts as a rounded end
// for the terminator, which weighs more; two pieces for a rounded end make a pentagon first, and the
// ellipse fit through them succeeds only when they bend a little. Callouts drawn at 0.3 inch have a
// tail under the minimum pointer height (rectangle) or tip distance (oval).
std::vector<Row> rows()
{
    return {
        {"stadium", T::FlowchartTerminator, false, stadium(), 0.4f, 0.9f},
        {"stored data, hollow right", T::FlowchartStoredData, false, storedData(true), 0.6f, 0.6f},
        {"stored data, hollow left", T::FlowchartStoredData, false, storedData(false), 0.6f, 0.6f},
        {"delay, line and half disc", T::FlowchartDelay, false, delayLineAndHalfDisc(), 0.25f, 0.25f},
        {"delay, line and two arcs", T::FlowchartDelay, false, delayLineAndTwoArcs(), 0.9f, 0.9f},
        {"delay, corner and arc", T::FlowchartDelay, false, delayCorner(), 0.8f, 0.9f},
        {"delay, sides and ends", T::FlowchartDelay, false, delaySides(0.0f), 0.9f, 0.9f},
        {"delay, flat arc for the end", T::FlowchartDelay, false, delaySides(0.08f), 0.35f, 0.6f},
        {"delay, end of two pieces", T::FlowchartDelay, false, delayPolylineEnd(), 0.0f, 0.4f},
        {"rect callout, 6 corners", T::RectCallout, true, rectCallout(6), 0.6f, 0.6f},
        {"rect callout, 7 corners", T::RectCallout, true, rectCallout(7), 0.6f, 0.6f},
        {"rect callout, 8 corners", T::RectCallout, true, rectCallout(8), 0.6f, 0.6f},
        {"oval callout", T::OvalCallout, false, ovalCallout(125.0f), 0.6f, 0.6f},
    };
}

TEST(RoundedAndCalloutStrokes, SyntheticStrokesThroughTheRootAnalyzer)
{
    std::string report;
    for (const Row& row : rows()) {
        SCOPED_TRACE(row.name);
        unsigned variants = 0;
        unsigned first = 0;
        unsigned among = 0;
        unsigned seed = 1;
        for (float ppi : {160.0f, 320.0f}) {
            const RecognitionContext context(ppi, ShapeTypeVector(allShapeTypes().begin(), allShapeTypes().end()), 0);
            for (float inches : {0.3f, 1.0f, 3.0f}) {
                for (unsigned start : row.open ? std::vector<unsigned>{0u} : std::vector<unsigned>{0u, 1u}) {
                    for (bool reversed : {false, true}) {
                        for (double angle : {0.35, 2.2}) {
                            testhelpers::DrawStyle style{angle, inches * ppi, start, reversed,
                                                         seed % 2 ? 0.002f : 0.006f, 0.02f, seed};
                            style.open = row.open;
                            ++seed;
                            ++variants;
                            const PointFVector stroke = testhelpers::drawPolygon(row.outline.vertexes, style, row.outline.bulges);
                            const StrokeAnalysisUnit unit(testhelpers::decomposedModel(stroke, context, !row.open), context);
                            const RecognitionItemPtr item = unit.analyze();
                            if (!item) {
                                continue;
                            }
                            const ShapeInfoVector& shapes = item->getShapeInfos();
                            first += !shapes.empty() && shapes.front().getShapeType() == row.type ? 1 : 0;
                            among += std::any_of(shapes.begin(), shapes.end(),
                                                 [&](const ShapeInfo& s) { return s.getShapeType() == row.type; })
                                         ? 1
                                         : 0;
                        }
                    }
                }
            }
        }
        char line[160];
        std::snprintf(line, sizeof line, "%-30s %-20s first %2u/%u, among the candidates %2u/%u\n", row.name,
                      shapeTypeName(row.type).c_str(), first, variants, among, variants);
        report += line;
        EXPECT_GE(first, row.minFirst * variants);
        EXPECT_GE(among, row.minAmong * variants);
    }
    std::printf("%s", report.c_str());
}

}  // namespace
}  // namespace Recognition
}  // namespace NRR
