// Wave and document fusions: the common side-by-side test and the two figures.
#include "band_fusion_analyzers.h"

#include <algorithm>

#include "shape/analyzers/sshape_predicates.h"

namespace NRR {
namespace Recognition {
namespace ShapeAnalysis {

using T = ShapeType;

namespace {

// Decides whether two strokes form a band and turns them into the points of a wave or document
// figure. Both match methods go through prepare, which orients the second stroke like the first
// and fills a Band with chords and cross links, and then test the angles between those lines. The
// createShapeInfo methods fetch the points afresh and repeat the orientation, since nothing is
// kept from match.
const float WaveParallel = 0.455530941f;       // 26.1 degrees
const float WavePerpendicular = 0.401425719f;  // 23 degrees
const float DocumentParallel = 0.390953749f;   // 22.4 degrees
const float DocumentPerpendicular = 0.469493568f;  // 26.9 degrees

float squaredDistance(const PointF& a, const PointF& b)
{
    const PointF d = a - b;
    return d.x * d.x + d.y * d.y;
}

PointF midpoint(const Line& l) { return (l.p1 + l.p2) * 0.5f; }

// The second list reversed when joining first to first and last to last would cross.
void orientLike(const PointFVector& a, PointFVector& b)
{
    // Both lists must be non-empty, as front and back are read unchecked. For a from (0,0) to
    // (10,0) and b from (10,4) to (0,4) the links cross, so b is reversed.
    if (segmentsCross(Line(a.front(), b.front()), Line(a.back(), b.back()))) {
        std::reverse(b.begin(), b.end());
    }
}

// chordA and chordB join the ends of their own stroke; q links the two starts and r the two ends.
struct Band {
    PointFVector a;
    PointFVector b;
    Line chordA, chordB, q, r;
};

// The two shapes' points with the second oriented like the first; false unless the strokes lie
// closer to each other than they are long.
bool prepare(const ShapeInfoVector& group, Band& band)
{
    if (group.size() != 2) {
        return false;
    }
    band.a = group[0].getRecognizedPoints();
    band.b = group[1].getRecognizedPoints();
    if (band.a.size() < 2 || band.b.size() < 2) {
        return false;
    }
    // Must run before the links are built: with b the other way round, q and r would be the
    // diagonals.
    orientLike(band.a, band.b);
    band.chordA = Line(band.a.front(), band.a.back());
    band.chordB = Line(band.b.front(), band.b.back());
    band.q = Line(band.a.front(), band.b.front());
    band.r = Line(band.a.back(), band.b.back());
    // The chord midpoints measure the gap, the link midpoints the length. Strokes from (0,0) to
    // (10,0) and from (0,4) to (10,4) give 16 against 100 and pass; equal values pass too.
    return !(squaredDistance(midpoint(band.chordA), midpoint(band.chordB)) >
             squaredDistance(midpoint(band.q), midpoint(band.r)));
}

float cross(const PointF& u, const PointF& v) { return u.x * v.y - u.y * v.x; }

}  // namespace

const CombinationSet& ComplexWaveAnalyzer::getAcceptedCombinations()
{
    static const CombinationSet keys = makeCombinationSet({{T::Cubic_Bezier_curve, T::Cubic_Bezier_curve}});
    return keys;
}

const std::set<ShapeType>& ComplexWaveAnalyzer::getRequiredShapeTypes() const
{
    static const std::set<ShapeType> types{T::Cubic_Bezier_curve};
    return types;
}

bool ComplexWaveAnalyzer::match(const ShapeInfoVector& group)
{
    Band band;
    if (!prepare(group, band) || band.a.size() < 3 || band.b.size() < 3) {
        return false;
    }
    if (!band.chordA.isParallelTo(band.chordB, WaveParallel)) {
        return false;
    }
    if (!band.chordA.isPerpendicularTo(band.q, WavePerpendicular) &&
        !band.chordA.isPerpendicularTo(band.r, WavePerpendicular)) {
        return false;
    }
    const PointFVector& a = band.a;
    const PointFVector& b = band.b;
    // Both strokes now run the same way, so equal signs of the first turn mean a bend to the same
    // side. A turn of exactly zero counts as not positive.
    return (cross(a[1] - a[0], a[2] - a[0]) > 0.0f) == (cross(b[1] - b[0], b[2] - b[0]) > 0.0f);
}

ShapeInfo ComplexWaveAnalyzer::createShapeInfo(const ShapeInfoVector& group)
{
    if (group.size() != 2) {
        return ShapeInfo();
    }
    const PointFVector a = group[0].getRecognizedPoints();
    PointFVector b = group[1].getRecognizedPoints();
    if (a.size() < 4 || b.size() < 4) {
        return ShapeInfo();
    }
    orientLike(a, b);
    // Corners go out along the first curve and back along the second, the order in which the
    // result weaves in the inner control points.
    PointFVector q{a[0], a[3], b[3], b[0]};
    SShape::rectifyQuadrilateral(q);
    return ShapeInfo(T::Wave_Fusion, PointFVector{q[0], a[1], a[2], q[1], q[2], b[2], b[1], q[3]}, 1.0f);
}

const CombinationSet& ComplexFlowchartDocumentAnalyzer::getAcceptedCombinations()
{
    static const CombinationSet keys = makeCombinationSet({{T::Line, T::Cubic_Bezier_curve}});
    return keys;
}

const std::set<ShapeType>& ComplexFlowchartDocumentAnalyzer::getRequiredShapeTypes() const
{
    static const std::set<ShapeType> types{T::Line, T::Cubic_Bezier_curve};
    return types;
}

bool ComplexFlowchartDocumentAnalyzer::match(const ShapeInfoVector& group)
{
    Band band;
    if (!prepare(group, band)) {
        return false;
    }
    return band.chordA.isParallelTo(band.chordB, DocumentParallel) &&
           (band.chordA.isPerpendicularTo(band.q, DocumentPerpendicular) ||
            band.chordA.isPerpendicularTo(band.r, DocumentPerpendicular));
}

ShapeInfo ComplexFlowchartDocumentAnalyzer::createShapeInfo(const ShapeInfoVector& group)
{
    if (group.size() != 2) {
        return ShapeInfo();
    }
    // The group may hold the line and the curve in either order; the output starts with the curve
    // in both cases.
    const bool lineFirst = group[0].getShapeType() == T::Line;
    const PointFVector line = group[lineFirst ? 0 : 1].getRecognizedPoints();
    PointFVector curve = group[lineFirst ? 1 : 0].getRecognizedPoints();
    if (line.size() < 2 || curve.size() < 4) {
        return ShapeInfo();
    }
    orientLike(line, curve);
    PointFVector q{curve.front(), curve.back(), line.back(), line.front()};
    SShape::rectifyQuadrilateral(q);
    return ShapeInfo(T::FlowchartDocument_Fusion, PointFVector{q[0], curve[1], curve[2], q[1], q[2], q[3]}, 1.0f);
}

}  // namespace ShapeAnalysis
}  // namespace Recognition
}  // namespace NRR
