// Category codes, combination keys and the default operations of the fusion analyzers.
#include "shape/analyzers/complex_shape_analyzer_base.h"

namespace NRR {
namespace Recognition {
namespace ShapeAnalysis {

// A code is one term of a sum, so a group's key depends on which types it holds and how often, not
// on their order. A type outside the switch gives 0 and leaves the key unchanged.
CombinationKey getShapeCategoryCode(ShapeType type)
{
    switch (type) {
    case ShapeType::FlowchartDelay: return 4000000063ULL;
    case ShapeType::Cubic_Bezier_curve: return 8000000149ULL;
    case ShapeType::Tick: return 16000000273ULL;
    case ShapeType::Chord: return 32000000633ULL;
    case ShapeType::Moon: return 64000001189ULL;
    case ShapeType::Arrow: return 128000002301ULL;
    case ShapeType::Square: return 256000004461ULL;
    case ShapeType::Rect: return 512000008799ULL;
    case ShapeType::Triangle_RightAngled_Isosceles: return 1024000017487ULL;
    case ShapeType::Triangle_RightAngled: return 2048000034881ULL;
    case ShapeType::Triangle_Isosceles: return 4096000069723ULL;
    case ShapeType::Triangle_Equilateral: return 8192000139373ULL;
    case ShapeType::Triangle: return 16384000278649ULL;
    case ShapeType::Circle: return 32768000557169ULL;
    case ShapeType::Ellipse: return 65536001114219ULL;
    case ShapeType::Angle: return 131072002228369ULL;
    case ShapeType::Arc: return 262144004456597ULL;
    case ShapeType::Line: return 524288008913087ULL;
    default: return 0;
    }
}

// A Line (524288008913087) and an Arc (262144004456597) give 786432013369684 in either order. An
// empty group gives 0.
CombinationKey getCombinationKey(const ShapeInfoVector& shapes)
{
    CombinationKey key = 0;
    for (const ShapeInfo& s : shapes) {
        key += getShapeCategoryCode(s.getShapeType());
    }
    return key;
}

CombinationKey getCombinationKey(const ShapeTypeVector& types)
{
    CombinationKey key = 0;
    for (ShapeType t : types) {
        key += getShapeCategoryCode(t);
    }
    return key;
}

// Lists that differ only in order collapse into one key. The keys must come from the same codes as
// the group's key, because acceptsCombination() compares the two.
CombinationSet makeCombinationSet(const std::vector<ShapeTypeVector>& lists)
{
    CombinationSet keys;
    for (const ShapeTypeVector& list : lists) {
        keys.insert(getCombinationKey(list));
    }
    return keys;
}

// The kept shapes are copies in their input order, repeats included.
ShapeInfoVector filterShapesByType(const ShapeInfoVector& shapes, const std::set<ShapeType>& types)
{
    ShapeInfoVector kept;
    for (const ShapeInfo& s : shapes) {
        if (types.count(s.getShapeType()) != 0) {
            kept.push_back(s);
        }
    }
    return kept;
}

bool segmentsCross(const Line& first, const Line& second)
{
    const PointF x = Line::intersection(first, second);
    // The infinite point stands for "no intersection" and is ruled out before the containment
    // tests. The crossing must then lie on both segments, not just on their extensions.
    return !PointF::compare(x, PointF::infinitePoint()) && first.containsPoint(x) && second.containsPoint(x);
}

ShapeInfoVector ComplexShapeInfoAnalyzerBase::analyze(const ShapeInfoVector& group)
{
    // The order matters: the key lookup screens the group before match(), and createShapeInfo()
    // runs only for a group that match() accepted.
    if (group.empty() || !acceptsCombination(group) || !match(group)) {
        return ShapeInfoVector();
    }
    return ShapeInfoVector{createShapeInfo(group)};
}

bool ComplexShapeInfoAnalyzerBase::acceptsCombination(const ShapeInfoVector& group)
{
    return getAcceptedCombinations().count(getCombinationKey(group)) != 0;
}

}  // namespace ShapeAnalysis
}  // namespace Recognition
}  // namespace NRR
