// Synthetic strokes of the curved single-stroke shapes in many drawings: 160 and 320 ppi, 0.3 to 3
// inches, two rotations, both directions, two start points (closed shapes), two jitter levels. Each type
// reports the share of drawings in which it comes first, and must come first in a fair share of them.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "shape/analyzers/tests/polygon_strokes.h"
#include "shape/recognition/analysis_units.h"
#include "shape/recognition/shape_recognizer.h"

namespace NRR {
namespace Recognition {
namespace {

using T = ShapeType;

// A shape of unit size about (0, 0), y growing downwards, as a dense polyline; closed ones end where
// they began.
using Outline = std::function<std::vector<std::pair<double, double>>()>;

std::vector<std::pair<double, double>> sampled(int n, const std::function<std::pair<double, double>(double)>& at)
{
    std::vector<std::pair<double, double>> points;
    for (int k = 0; k <= n; ++k) {
        points.push_back(at(static_cast<double>(k) / n));
    }
    return points;
}

std::vector<std::pair<double, double>> joined(std::vector<std::pair<double, double>> a,
                                             const std::vector<std::pair<double, double>>& b)
{
    a.insert(a.end(), b.begin() + 1, b.end());
    return a;
}

std::vector<std::pair<double, double>> segment(double x0, double y0, double x1, double y1, int n = 40)
{
    return sampled(n, [=](double t) { return std::make_pair(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t); });
}

std::vector<std::pair<double, double>> circleArc(double cx, double cy, double r, double from, double sweep, int n = 120)
{
    return sampled(n, [=](double t) {
        const double a = from + sweep * t;
        return std::make_pair(cx + r * std::cos(a), cy + r * std::sin(a));
    });
}

const double Deg = M_PI / 180.0;

struct Row {
    T type;
    bool closed;
    bool anyRotation;  // false: kept within 5 degrees of the drawn orientation
    Outline outline;
};

std::vector<Row> rows()
{
    return {
        {T::Moon, true, true,
         [] { return joined(circleArc(0, 0, 0.5, 56.3 * Deg, 247.4 * Deg), circleArc(0.25, 0, 0.4167, 273.8 * Deg, -187.6 * Deg)); }},
        {T::Heart, true, false,
         [] {
             return sampled(240, [](double t) {
                 const double a = 5.2 + 2.0 * M_PI * t;
                 return std::make_pair(std::pow(std::sin(a), 3) / 2.0,
                                       -(13 * std::cos(a) - 5 * std::cos(2 * a) - 2 * std::cos(3 * a) - std::cos(4 * a)) / 32.0);
             });
         }},
        {T::Wave, true, false,
         [] {
             auto top = sampled(100, [](double t) { return std::make_pair(t - 0.5, -0.3 + 0.08 * std::sin(2 * M_PI * t)); });
             auto right = segment(0.5, -0.3, 0.5, 0.3);
             auto bottom = sampled(100, [](double t) { return std::make_pair(0.5 - t, 0.3 + 0.08 * std::sin(2 * M_PI * (1 - t))); });
             return joined(joined(joined(top, right), bottom), segment(-0.5, 0.3, -0.5, -0.3));
         }},
        {T::FlowchartDocument, true, false,
         [] {
             auto box = joined(joined(segment(-0.5, 0.3, -0.5, -0.35), segment(-0.5, -0.35, 0.5, -0.35)), segment(0.5, -0.35, 0.5, 0.3));
             return joined(box, sampled(100, [](double t) { return std::make_pair(0.5 - t, 0.3 + 0.1 * std::sin(2 * M_PI * (1 - t))); }));
         }},
        {T::Pie, true, true, [] { return joined(joined(segment(0, 0, 0.5 * std::cos(45 * Deg), 0.5 * std::sin(45 * Deg)), circleArc(0, 0, 0.5, 45 * Deg, 270 * Deg)), segment(0.5 * std::cos(315 * Deg), 0.5 * std::sin(315 * Deg), 0, 0)); }},
        {T::Chord, true, true, [] { const double a = 55 * Deg, s = 250 * Deg; return joined(circleArc(0, 0, 0.5, a, s), segment(0.5 * std::cos(a + s), 0.5 * std::sin(a + s), 0.5 * std::cos(a), 0.5 * std::sin(a))); }},
        {T::HalfCircle, true, true, [] { return joined(circleArc(0, 0, 0.5, 90 * Deg, 180 * Deg), segment(0, -0.5, 0, 0.5)); }},
        {T::Cubic_Bezier_curve, false, true,
         [] { return sampled(120, [](double t) { return std::make_pair(t - 0.5, 0.12 * std::sin(2 * M_PI * t)); }); }},
    };
}

// The outline placed: scaled to the size, turned, its start moved a third of the way round (closed
// ones), reversed, and jittered by a deterministic wobble of the given share of the size.
PointFVector draw(const Row& row, float size, double angle, bool moveStart, bool reversed, float jitter, unsigned seed)
{
    std::vector<std::pair<double, double>> base = row.outline();
    if (row.closed && moveStart) {
        base.pop_back();
        std::rotate(base.begin(), base.begin() + static_cast<long>(base.size() / 3), base.end());
        base.push_back(base.front());
    }
    if (reversed) {
        std::reverse(base.begin(), base.end());
    }
    PointFVector points;
    for (std::size_t k = 0; k < base.size(); ++k) {
        const double x = base[k].first * std::cos(angle) - base[k].second * std::sin(angle);
        const double y = base[k].first * std::sin(angle) + base[k].second * std::cos(angle);
        const double wobble = jitter * size * std::sin(0.37 * k + seed);
        points.emplace_back(static_cast<float>(400 + size * x + wobble), static_cast<float>(400 + size * y - wobble));
    }
    return points;
}

TEST(CurvedShapes, SyntheticStrokesOfEveryType)
{
    std::string report;
    for (const Row& row : rows()) {
        SCOPED_TRACE(shapeTypeName(row.type));
        unsigned variants = 0;
        unsigned first = 0;
        unsigned seed = 1;
        for (float ppi : {160.0f, 320.0f}) {
            const RecognitionContext context(ppi, ShapeTypeVector(allShapeTypes().begin(), allShapeTypes().end()), 0);
            for (float inches : {0.3f, 1.0f, 3.0f}) {
                for (bool moveStart : row.closed ? std::vector<bool>{false, true} : std::vector<bool>{false}) {
                    for (bool reversed : {false, true}) {
                        for (double angle : row.anyRotation ? std::vector<double>{0.35, 2.2} : std::vector<double>{0.0, 0.08}) {
                            const PointFVector stroke =
                                draw(row, inches * ppi, angle, moveStart, reversed, seed % 2 ? 0.002f : 0.006f, seed);
                            ++seed;
                            ++variants;
                            T best = T::Unknown;
                            if (row.type == T::Cubic_Bezier_curve) {
                                // Never reported on its own: looked at where the analyzers hand it over.
                                const StrokeAnalysisUnit unit(testhelpers::decomposedModel(stroke, context, false), context);
                                const RecognitionItemPtr item = unit.analyze();
                                if (item && !item->getShapeInfos().empty()) {
                                    best = item->getShapeInfos().front().getShapeType();
                                }
                            } else {
                                const std::vector<RecognitionResult> results = ShapeRecognizerV2().recognize({stroke}, context);
                                if (results.size() == 1 && !results[0].getShapeInfos().empty()) {
                                    best = results[0].getShapeInfos().front().getShapeType();
                                }
                            }
                            first += best == row.type ? 1 : 0;
                        }
                    }
                }
            }
        }
        char line[120];
        std::snprintf(line, sizeof line, "%-24s first %3u/%u\n", shapeTypeName(row.type).c_str(), first, variants);
        report += line;
        // Every type comes first in at least 3 of 5 drawings; hearts miss most where the stroke starts
        // on a run that the outline thinning drops, which hides one of the extrema the test reads.
        EXPECT_GE(first * 5, variants * 3) << "first in " << first << " of " << variants;
    }
    std::printf("%s", report.c_str());
}

}  // namespace
}  // namespace Recognition
}  // namespace NRR
