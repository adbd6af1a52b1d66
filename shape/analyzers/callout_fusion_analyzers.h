// Fusions of a callout drawn as two strokes, a body and a pointer: ComplexRectCalloutAnalyzer for a
// rectangular body (a rectangle, a square or a delay symbol), ComplexOvalCalloutAnalyzer for an
// ellipse or a circle. The pointer is an angle mark, a tick, an arc or a triangle whose point 1 is the
// tip and points 0 and 2 the base.
#ifndef SHAPE_ANALYZERS_CALLOUT_FUSION_ANALYZERS_H
#define SHAPE_ANALYZERS_CALLOUT_FUSION_ANALYZERS_H

#include "shape/analyzers/complex_shape_analyzer_base.h"

namespace NRR {
namespace Recognition {
namespace ShapeAnalysis {

// A group split into its body's four corners and its pointer's points.
struct CalloutParts {
    PointFVector body;     // b0..b3
    PointFVector pointer;  // p0 (base end), p1 (tip), p2 (base end), ...
};

// The body and pointer of the group, a triangle pointer turned so that its vertex farthest from the
// body centre is the tip; false without both or with a pointer of fewer than three points.
bool splitRectCallout(const ShapeInfoVector& group, CalloutParts& parts);
bool splitOvalCallout(const ShapeInfoVector& group, CalloutParts& parts);

// The corners (left, top), (right, top), (right, bottom), (left, bottom) of the points' bounding box
// in the frame turned by the angle, given back in the plain frame; four zero points for no points.
PointFVector orientedBox(const PointFVector& points, double angle);

class ComplexRectCalloutAnalyzer : public ComplexShapeInfoAnalyzerBase {
public:
    ComplexRectCalloutAnalyzer() {}
    ~ComplexRectCalloutAnalyzer() override {}

    const CombinationSet& getAcceptedCombinations() override;
    const std::set<ShapeType>& getRequiredShapeTypes() const override;
    // A pointer of at least 0.118 inch whose tip lies outside the body, whose base lies on the
    // body's edge region, and which is small against the edge it points out of.
    bool match(const ShapeInfoVector& group) override;
    // Seven points: the body turned so that the pointer leaves through edge b3-b0, the base at one
    // and two thirds of that edge and the tip between them.
    ShapeInfo createShapeInfo(const ShapeInfoVector& group) override;
};

class ComplexOvalCalloutAnalyzer : public ComplexShapeInfoAnalyzerBase {
public:
    ComplexOvalCalloutAnalyzer() {}
    ~ComplexOvalCalloutAnalyzer() override {}

    const CombinationSet& getAcceptedCombinations() override;
    const std::set<ShapeType>& getRequiredShapeTypes() const override;
    // The tip outside the ellipse, the base within it enlarged 1.5 times, and a pointer small against
    // the major axis.
    bool match(const ShapeInfoVector& group) override;
    // Seven points: the body's four, the two attachment points on the ellipse 11.25 degrees either
    // side of the tip's direction (in the frame where the ellipse is a circle), and the tip.
    ShapeInfo createShapeInfo(const ShapeInfoVector& group) override;
};

}  // namespace ShapeAnalysis
}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_ANALYZERS_CALLOUT_FUSION_ANALYZERS_H
