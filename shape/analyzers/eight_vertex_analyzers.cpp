// Eight-vertex families: four-pointed stars and notched block arrows.
#include "eight_vertex_analyzers.h"

#include <algorithm>
#include <cmath>

#include <boost/make_shared.hpp>

#include "notch_arrow_analyzer.h"
#include "shape/analyzers/sshape_predicates.h"
#include "vertex_adjustment.h"
#include "shape/geometry/corner_model.h"
#include "shape/geometry/polygon.h"

namespace NRR {
namespace Recognition {
namespace SShape {

namespace {

using RecognitionAlgorithms::areOnOppositeSides;
using SmartLines::ArrowHead;

// Recognises two kinds of eight-cornered outline from the pattern of their turns and then draws
// them in an ideal form. In each analyzer test does more than answer yes or no: it rotates the
// context's vertexes so that a known corner comes first. adjust depends on that order, because it
// assigns roles to corners by index alone, and so it must follow a successful test on the same
// context. The star is rebuilt from mean radii, while the arrow is handed to the composite arrow
// builder as two shaft lines and two heads.
class EightStarAnalyzer : public IdealisingVertexAnalyzer {
public:
    EightStarAnalyzer() : IdealisingVertexAnalyzer(ShapeType::Star4) {}
    float getThreshold() const override { return 0.35f; }

    bool test(SShapeContext& context) override
    {
        // The alternation check expects a positive turn at the even steps, so a polygon that
        // starts on the other kind of corner is shifted by one.
        if (!context.isTurnPositive(0)) {
            context.rotateVertexes(1);
        }
        bool alternating = true;
        // nextCursor is called before the result is combined, so the cursor advances eight times
        // even after a mismatch.
        for (int k = 0; k < 8; ++k) {
            const int i = context.nextCursor();
            alternating = alternating && (k % 2 == 0 ? context.isTurnPositive(i) : context.isTurnNegative(i));
        }
        const auto v = [&](int i) { return context.getVertex(i); };
        // Tips lie farther apart than inner corners, so the pair set with the longer diagonals
        // holds the tips. Even diagonals of 100 and 100 against odd ones of 40 and 40 give t = 0.
        // The sign of the turn cannot tell, as it depends on the drawing direction.
        const int t = PointF::distance(v(0), v(4)) + PointF::distance(v(2), v(6)) <=
                              PointF::distance(v(1), v(5)) + PointF::distance(v(3), v(7))
                          ? 1
                          : 0;
        const float sides[4] = {PointF::distance(v(t), v(t + 2)), PointF::distance(v(t + 2), v(t + 4)),
                                PointF::distance(v(t + 4), v(t + 6)), PointF::distance(v(t + 6), v(t))};
        // Neighbouring tips may be unevenly spaced, but the longest gap must stay below 1.95 times
        // the shortest: 180 to 100 passes, 200 to 100 fails.
        const float ratio = *std::max_element(sides, sides + 4) / *std::min_element(sides, sides + 4);
        const float cosine = PointF::cosAngle(v(t + 4) - v(t), v(t + 6) - v(t + 2));
        // The tip diagonals cross at between about 60 and 120 degrees.
        if (!(ratio < 1.95f && alternating && std::fabs(cosine) < 0.49999997f)) {
            return false;
        }
        const PointF g = context.getCentroid(false);
        int farthest = 0;
        for (int i = 1; i < 8; ++i) {
            if (PointF::distance(v(i), g) > PointF::distance(v(farthest), g)) {
                farthest = i;
            }
        }
        // The farthest vertex, the earliest one on a tie, comes first; adjust takes even indexes
        // as tips and aligns the ideal star with vertex 0.
        context.rotateVertexes(farthest);
        return true;
    }

    // Tips and inner corners at their mean radii, a quarter turn apart, in the drawing direction.
    PointFVector adjust(const SShapeContext& context) const override
    {
        const PointF g = context.getCentroid(false);
        float tips = 0.0f;
        float inner = 0.0f;
        // Four distances go into each sum, hence the division by 4 below: tips at 50, 52, 48 and
        // 50 give a radius of 50.
        for (int k = 0; k < 8; ++k) {
            (k % 2 == 0 ? tips : inner) += PointF::distance(context.getVertex(k), g);
        }
        const PointF u = PointF::normalized(context.getVertex(0) - g);
        const PointF tip = g + u * (tips / 4.0f);
        // The inner corner is first set on the tip's ray and then turned by 45 degrees, halfway to
        // the next tip.
        const PointF corner = PointF::rotate(g + u * (inner / 4.0f), g, 0.7853982f);
        PointFVector star;
        for (int k = 0; k < 4; ++k) {
            const float angle = static_cast<float>(k) * 1.5707964f;
            star.push_back(PointF::rotate(tip, g, angle));
            star.push_back(PointF::rotate(corner, g, angle));
        }
        // Reversing puts the first tip last, so the list is then shifted right by one to bring
        // that tip back to index 0 and keep tips at even positions.
        if (!isCounterClockwise(context.getVertexes())) {
            std::reverse(star.begin(), star.end());
            std::rotate(star.rbegin(), star.rbegin() + 1, star.rend());
        }
        return star;
    }
};

// The notched arrow built from the eight vertexes: tip, barb, join, shaft end, notch, shaft end, join,
// barb.
ShapeInfo notchArrowShape(const PointFVector& v)
{
    // The notch is passed as a second head whose middle point is v[4], so both heads point the
    // same way. Needs eight vertexes in the order test leaves.
    const SmartLines::ArrowAnalyzers::CompositeNotchArrowAnalyzer builder;
    return builder.buildShapeInfo({Line(v[2], v[3]), Line(v[5], v[6])},
                                  {ArrowHead{v[1], v[0], v[7]}, ArrowHead{v[5], v[4], v[3]}});
}

// Finds the arrow by its three reflex corners, the two joins and the notch, which sit two places
// apart.
class NotchArrowAnalyzer : public IdealisingVertexAnalyzer {
public:
    NotchArrowAnalyzer() : IdealisingVertexAnalyzer(ShapeType::NotchArrow, false) {}
    float getWeight() const override { return 1.06f; }
    float getThreshold() const override { return 0.5f; }

    bool test(SShapeContext& context) override
    {
        const std::vector<unsigned> reflex = findReflexVertexes(context.getVertexes());
        if (context.getVertexCount() != 8 || reflex.size() != 3) {
            return false;
        }
        int start = -1;
        for (int k = 0; k < 3 && start == -1; ++k) {
            const int first = static_cast<int>(reflex[k]);
            const int second = static_cast<int>(reflex[(k + 1) % 3]);
            const int third = static_cast<int>(reflex[(k + 2) % 3]);
            // In the wanted order the reflex corners are 2, 4 and 6, so vertex 0 lies six places
            // after the first of them. Reflex corners 1, 3 and 7 match with first = 7, giving
            // start = 5. The gaps add up to 8, so at most one k can match.
            if ((second - first + 8) % 8 == 2 && (third - second + 8) % 8 == 2) {
                start = (first + 6) % 8;
            }
        }
        if (start == -1) {
            return false;
        }
        context.rotateVertexes(start);
        const PointFVector v = context.getVertexes();
        const auto within = [](float c, float limit) { return c >= -limit && c <= limit; };
        // The joins may open between about 46 and 134 degrees, and the shaft ends to at most 90,
        // as a notch cut into the tail makes them sharp.
        if (!within(PointF::cosAngleAt(v[1], v[2], v[3]), 0.7f) || !within(PointF::cosAngleAt(v[5], v[6], v[7]), 0.7f) ||
            !(PointF::cosAngleAt(v[2], v[3], v[4]) >= 0.0f) || !(PointF::cosAngleAt(v[4], v[5], v[6]) >= 0.0f)) {
            return false;
        }
        // Head, shaft and a notch that points inward.
        if (!areOnOppositeSides(Line(v[1], v[2]), {v[0]}, {v[3], v[4], v[5]}) ||
            !areOnOppositeSides(Line(v[7], v[6]), {v[0]}, {v[3], v[4], v[5]}) ||
            !areOnOppositeSides(Line(v[2], v[3]), {v[1]}, {v[7], v[6], v[5], v[4]}) ||
            !areOnOppositeSides(Line(v[6], v[5]), {v[7]}, {v[1], v[2], v[3], v[4]}) ||
            !areOnOppositeSides(Line(v[3], v[5]), {v[0], v[1], v[2], v[4], v[6], v[7]}, {}) ||
            !areOnOppositeSides(Line(v[3], v[4]), {v[1], v[2]}, {v[5]}) ||
            !areOnOppositeSides(Line(v[5], v[4]), {v[6], v[7]}, {v[3]})) {
            return false;
        }
        if (notchArrowShape(v).getShapeType() == ShapeType::NotchArrow) {
        }
        return true;
    }

    PointFVector adjust(const SShapeContext& context) const override
    {
        const PointFVector& v = context.getVertexes();
        // The builder reads indexes 0 to 7, so a list of another size is returned unchanged.
        return v.size() == 8 ? notchArrowShape(v).getRecognizedPoints() : v;
    }
};

}  // namespace

EightVertexAnalyzer::EightVertexAnalyzer()
{
    // The star asks for eight alternating turns and the arrow for exactly three reflex corners, so
    // the two accept different outlines.
    setAnalyzers({boost::make_shared<EightStarAnalyzer>(), boost::make_shared<NotchArrowAnalyzer>()});
}

}  // namespace SShape
}  // namespace Recognition
}  // namespace NRR
