// The geometric fits behind circumscribing: for an inner shape drawn roughly inside an outer one, each
// fit decides from the two point lists whether the inner shape was meant as an inscribed figure (a
// circle as a square's incircle, a square with its corners on a circle, a triangle as the medial
// triangle of a larger one, ...) and returns the transformer that makes it exactly so, with a score.
// The fits only compute; the circumscribing stage applies the transformers.
#ifndef SHAPE_BEAUTIFIER_CIRCUMSCRIBING_FITS_H
#define SHAPE_BEAUTIFIER_CIRCUMSCRIBING_FITS_H

#include <boost/shared_ptr.hpp>

#include "shape/beautifier/beautifier_settings.h"
#include "shape/geometry/point_vector.h"
#include "shape/geometry/shape_info.h"

namespace NRR {
namespace Beautifier {

// Moves, turns and scales points: translate, turn by rotationBefore about the centre, scale along the
// axes about the centre, turn by rotationAfter. The constructor takes the second angle as the angle
// that turns the outer shape's direction onto the x axis, so it stores its negation.
struct ShapeTransformer {
    ShapeTransformer(const PointF& translation, float scaleX, float scaleY, const PointF& centre, float a, float b);

    PointFVector apply(const PointFVector& points) const;

    PointF translation;
    float scaleX;
    float scaleY;
    PointF centre;
    float rotationBefore;
    float rotationAfter;
    float sinBefore;
    float cosBefore;
    float sinAfter;
    float cosAfter;
};

struct FitResources {
    boost::shared_ptr<ShapeTransformer> transformer;
    float score = 0.0f;  // 0 to 1, higher is better
};

using FitResourcesPtr = boost::shared_ptr<FitResources>;

// What every fit reads: the circumscriber settings and the sine of their axis angle, taken once.
struct FitContext {
    explicit FitContext(const SceneBeautifierSettings& settings);

    CircumscriberSettings settings;
    float sinMax;
};

// The score halves: closeness of the centres (1 - d / D) and the size ratios min / max; 0 when d > D.
float fitScore2(float d, float D, float x, float y);
float fitScore3(float d, float D, float x1, float y1, float x2, float y2);

// The pair of angles that turn u and v each onto the line of the x axis (either way along it), with
// the sign of one flipped for nearly vertical vectors when they disagree, so the pair does not turn a
// shape half round.
struct AxisAngles {
    float a;
    float b;
};
AxisAngles axisAngles(const PointF& u, const PointF& v);

// The circle through the first three points (bisectors of P0P1 and P1P2 by Cramer's rule). Parallel
// bisectors give the infinite point as centre; fewer than three points give false.
bool circumcircle(const PointFVector& points, PointF& centre, float& radius);

// The fit of inner into outer chosen by their two types, or an empty pointer when the pair has no fit
// or its tests fail. A fit also fails when a shape has fewer points than its type's layout that the fit
// reads (callers may build shapes with any points), and when a scale factor is not a positive finite
// number or the score not finite.
FitResourcesPtr fitShapeInto(const FitContext& context, const Recognition::ShapeInfo& inner,
                             const Recognition::ShapeInfo& outer);

}  // namespace Beautifier
}  // namespace NRR

#endif  // SHAPE_BEAUTIFIER_CIRCUMSCRIBING_FITS_H
