// Twelve-vertex families: crosses and outlined six-pointed stars.
#include "twelve_vertex_analyzers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <boost/make_shared.hpp>

#include "shape/analyzers/sshape_predicates.h"
#include "vertex_adjustment.h"
#include "shape/geometry/polygon.h"

namespace NRR {
namespace Recognition {
namespace SShape {

namespace {

using SmartLines::IVertexesAdjuster;
using SmartLines::adjustVertexes;

const float QuarterTurn = 1.5707964f;

// Appends the points turned about the centre by 0, 1, ... times the step, each round of them in order.
PointFVector turnedRounds(const PointFVector& points, const PointF& centre, float step, int rounds)
{
    PointFVector result;
    for (int k = 0; k < rounds; ++k) {
        for (const PointF& p : points) {
            result.push_back(PointF::rotate(p, centre, static_cast<float>(k) * step));
        }
    }
    return result;
}

class CrossAnalyzer : public SingleVertexAnalyzer, public IVertexesAdjuster {
public:
    float getWeight() const override { return 1.2f; }

    bool match(SShapeContext& context) override
    {
        std::vector<unsigned> inner;
        if (!hasRegularReflexPattern(context.getVertexes(), 4.0f, 3.0f, inner)) {
            return false;
        }
        int offRight = 0;
        for (int k = 0; k < 12; ++k) {
            const float c = std::fabs(context.getCornerCosine(context.nextCursor()));
            if (c > 0.8f) {
                return false;
            }
            offRight += c > 0.5f ? 1 : 0;
            if (offRight > 3) {
                return false;
            }
        }
        context.setShapeType(ShapeType::Cross);
        context.rotateVertexes(static_cast<int>(inner[0]));
        adjustVertexes(context, *this, true);
        return true;
    }

    // Four square arms of the mean side about the centre, starting at the inner corner V0 points to.
    PointFVector adjust(const SShapeContext& context) const override
    {
        const PointF g = context.getCentroid(false);
        const float q = context.getPerimeter() / 12.0f;
        const PointF u = PointF::normalized(context.getVertex(0) - g);
        const PointF p = g + u * q / 1.4142135f;
        const PointF r = PointF::rotate(p, g, QuarterTurn);
        const PointF w = PointF::normalized(r - p);
        const PointF a = r + w * q;
        const PointF b = a + PointF(-w.y, w.x) * q;
        PointFVector cross = turnedRounds({r, a, b}, g, QuarterTurn, 4);
        if (!isCounterClockwise(context.getVertexes())) {
            std::reverse(cross.begin(), cross.end());
            std::rotate(cross.begin(), cross.begin() + 2, cross.end());
        }
        return cross;
    }
};

// The inner radius of the regular six-pointed star with tip radius r whose sides are s long; NaN when
// the sides are too short for any such star (shorter than half the tip radius).
float starInnerRadius(float r, float s) { return r * 0.8660254f - std::sqrt(s * s - r * r / 4.0f); }

float meanTipRadius(const SShapeContext& context, const PointF& g)
{
    float sum = 0.0f;
    for (int k = 0; k < 12; k += 2) {
        sum += PointF::distance(context.getVertex(k), g);
    }
    return sum / 6.0f;
}

class TwelveStarAnalyzer : public SingleVertexAnalyzer, public IVertexesAdjuster {
public:
    float getThreshold() const override { return 0.6f; }

    bool match(SShapeContext& context) override
    {
        std::vector<unsigned> inner;
        if (!hasRegularReflexPattern(context.getVertexes(), 6.0f, 2.0f, inner)) {
            return false;
        }
        const PointF g = context.getCentroid(false);
        int k = static_cast<int>(inner[0]);
        if (PointF::distance(g, context.getVertex(k)) < PointF::distance(g, context.getVertex(k + 1))) {
            ++k;
        }
        context.setShapeType(ShapeType::Star6);
        context.rotateVertexes(k);
        // An outline whose sides are too short for a regular star with its tip radius has no inner
        // radius (the square root of a negative number): no star then, rather than a NaN outline.
        if (std::isnan(starInnerRadius(meanTipRadius(context, g), context.getPerimeter() / 12.0f))) {
            return false;
        }
        adjustVertexes(context, *this, true);
        return true;
    }

    PointFVector adjust(const SShapeContext& context) const override
    {
        if (context.getVertexCount() != 12) {
            return context.getVertexes();
        }
        const PointF g = context.getCentroid(false);
        const float r = meanTipRadius(context, g);
        const PointF u = PointF::normalized(context.getVertex(0) - g);
        const PointF tip = g + u * r;
        const PointF inner =
            PointF::rotate(g + u * starInnerRadius(r, context.getPerimeter() / 12.0f), g, 0.5235988f);
        PointFVector star = turnedRounds({tip, inner}, g, 1.0471976f, 6);
        if (!isCounterClockwise(context.getVertexes())) {
            std::reverse(star.begin(), star.end());
            std::rotate(star.rbegin(), star.rbegin() + 1, star.rend());
        }
        return star;
    }
};

}  // namespace

bool hasRegularReflexPattern(const PointFVector& vertexes, float count, float gap, std::vector<unsigned>& reflex)
{
    reflex = findReflexVertexes(vertexes);
    if (static_cast<float>(reflex.size()) != count) {
        return false;
    }
    for (std::size_t k = 1; k < reflex.size(); ++k) {
        if (static_cast<float>(std::abs(static_cast<int>(reflex[k]) - static_cast<int>(reflex[k - 1]))) != gap) {
            return false;
        }
    }
    return true;
}

TwelveVertexAnalyzer::TwelveVertexAnalyzer()
{
    setAnalyzers({boost::make_shared<CrossAnalyzer>(), boost::make_shared<TwelveStarAnalyzer>()});
}

}  // namespace SShape
}  // namespace Recognition
}  // namespace NRR
