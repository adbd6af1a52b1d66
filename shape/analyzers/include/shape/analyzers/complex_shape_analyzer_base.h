// What the fusion analyzers of the complex-figure pass share: the category code of each shape type
// that can be part of a figure drawn with several strokes, combination keys (sums of codes) that tell
// a group's types and multiplicities whatever their order, and the base class whose default analyze
// tests the key first and the geometry only then.
#ifndef SHAPE_ANALYZERS_COMPLEX_SHAPE_ANALYZER_BASE_H
#define SHAPE_ANALYZERS_COMPLEX_SHAPE_ANALYZER_BASE_H

#include <cstdint>
#include <set>
#include <vector>

#include "shape/geometry/line.h"
#include "shape/geometry/shape_info.h"
#include "shape/geometry/shape_type.h"

namespace NRR {
namespace Recognition {
namespace ShapeAnalysis {

using CombinationKey = std::uint64_t;
using CombinationSet = std::set<CombinationKey>;

// Primes just above 2^k * 10^9 (k = 2..19) for the eighteen types that take part in figures: a sum of
// up to seven of them names its members. 0 for every other type.
CombinationKey getShapeCategoryCode(ShapeType type);

// Sum of the members' codes (wrapping, as unsigned sums do); 0 for an empty list.
CombinationKey getCombinationKey(const ShapeInfoVector& shapes);
CombinationKey getCombinationKey(const ShapeTypeVector& types);

// The key of every list; builds the analyzers' load-time tables.
CombinationSet makeCombinationSet(const std::vector<ShapeTypeVector>& lists);

// The members whose type is in the set, in group order (copies share the geometry).
ShapeInfoVector filterShapesByType(const ShapeInfoVector& shapes, const std::set<ShapeType>& types);

// The two segments' infinite lines meet in one point that lies on both segments.
bool segmentsCross(const Line& first, const Line& second);

class ComplexShapeInfoAnalyzerBase {
public:
    virtual ~ComplexShapeInfoAnalyzerBase() {}

    // The fused figure as a one-shape list, or an empty list; match runs only for an accepted key.
    virtual ShapeInfoVector analyze(const ShapeInfoVector& group);
    virtual const CombinationSet& getAcceptedCombinations() = 0;
    virtual const std::set<ShapeType>& getRequiredShapeTypes() const = 0;
    virtual bool match(const ShapeInfoVector& group) = 0;
    virtual ShapeInfo createShapeInfo(const ShapeInfoVector& group) = 0;
    // The group's key is one of the accepted ones.
    virtual bool acceptsCombination(const ShapeInfoVector& group);

    void setPPI(float value) { ppi = value; }
    float getPPI() const { return ppi; }

protected:
    float ppi = 0.0f;  // pixels per inch of the request; set by the driver before each use
};

}  // namespace ShapeAnalysis
}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_ANALYZERS_COMPLEX_SHAPE_ANALYZER_BASE_H
