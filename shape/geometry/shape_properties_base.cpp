// The behaviour all property classes share: reference angle, turning, axis snapping, translation,
// comparison and the bounds of a generated outline.
#include "shape/geometry/shape_properties_base.h"

#include <algorithm>
#include <cmath>

namespace NRR {
namespace Recognition {

// Holds a shape's type, points and rotation angle, and the operations that keep points and angle
// in step. The angle is given by the caller, measured between two reference points, or left at 0.
// Turning rotates the points by the difference from the stored angle, which is not measured again
// afterwards, so code that changes the points directly must look after the angle itself.
ShapePropertiesBase::ShapePropertiesBase(ShapeType shapeType, const PointFVector& shapePoints)
    : type(shapeType), points(shapePoints), firstIndex(0), secondIndex(0), angleValue(0.0f)
{
}

// The pair is stored in ascending order, so the direction runs from the lower index to the higher:
// (4, 0) is measured from point 0 to point 4.
ShapePropertiesBase::ShapePropertiesBase(ShapeType shapeType, const PointFVector& shapePoints, std::uint32_t first,
                                         std::uint32_t second)
    : type(shapeType), points(shapePoints), firstIndex(std::min(first, second)),
      secondIndex(std::max(first, second)), angleValue(0.0f)
{
    // Shapes can be built from any points (Java does so); a pair past the list has no direction.
    if (secondIndex >= points.size()) {
        firstIndex = 0;
        secondIndex = 0;
    }
    computeAngle();
}

ShapePropertiesBase::ShapePropertiesBase(ShapeType shapeType, const PointFVector& shapePoints, float angle)
    : type(shapeType), points(shapePoints), firstIndex(0), secondIndex(0), angleValue(angle)
{
}

ShapePropertiesBase::~ShapePropertiesBase() = default;

ShapeType ShapePropertiesBase::getShapeType() const { return type; }

std::string ShapePropertiesBase::name() const { return shapeTypeName(getShapeType()); }

RectF ShapePropertiesBase::getBounds() const { return RectF::boundingRect(points); }

void ShapePropertiesBase::computeAngle()
{
    if (points.empty() || firstIndex == secondIndex || secondIndex >= points.size()) {
        return;
    }
    const PointF d = points[secondIndex] - points[firstIndex];
    const float l = std::sqrt(d.x * d.x + d.y * d.y);
    // Coinciding reference points have no direction; dividing by their zero distance would give
    // NaN.
    if (l == 0.0f) {
        angleValue = 0.0f;
        return;
    }
    const float ux = d.x / l;
    const float uy = d.y / l;
    // The cosine with the x axis and the cross product (1, 0) x u, as PointF::orientedAngle forms them.
    angleValue = PointF::angleFromCosine(ux + uy * 0.0f, uy);
}

void ShapePropertiesBase::setAngle(float angle, const PointF& centre)
{
    // Only the difference is turned: going from 0.2 to 0.5 rotates the points by 0.3 about the
    // given centre.
    const float delta = angle - angleValue;
    if (Float::compare(delta, 0.0f)) {
        return;
    }
    angleValue = angle;
    rotatePoints(points, centre, static_cast<double>(delta));
}

bool ShapePropertiesBase::adjustToAxis(float tolerance)
{
    if (Float::compare(angleValue, 0.0f)) {
        return false;
    }
    // The first axis closer than the tolerance wins, so the order of axisAngles matters when
    // several qualify.
    for (float axis : axisAngles()) {
        if (std::fabs(axis - angleValue) < tolerance) {
            const PointF centre = centroid(points);
            rotatePoints(points, centre, static_cast<double>(axis - angleValue));
            angleValue = 0.0f;
            return true;
        }
    }
    return false;
}

void ShapePropertiesBase::translate(float dx, float dy)
{
    if (Float::compare(dx, 0.0f) && Float::compare(dy, 0.0f)) {
        return;
    }
    for (PointF& p : points) {
        p.x += dx;
        p.y += dy;
    }
}

// Points are matched by position within Float::compare's tolerance, so the same outline starting
// at another point differs. The stored angles are not compared.
bool ShapePropertiesBase::compare(const ShapePropertiesBase& a, const ShapePropertiesBase& b)
{
    if (a.type != b.type || a.points.size() != b.points.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.points.size(); ++i) {
        if (!Float::compare(a.points[i].x, b.points[i].x) || !Float::compare(a.points[i].y, b.points[i].y)) {
            return false;
        }
    }
    return true;
}

// Measures the generated outline, not the stored points. Pieces without a valid rectangle are
// skipped, and if none has one the result is a default RectF.
RectF ShapePropertiesBase::outlineBounds() const
{
    RectF result;
    for (const PointFVector& piece : generatePoints(101)) {
        const RectF bounds = RectF::boundingRect(piece);
        if (result.isValid()) {
            if (bounds.isValid()) {
                result = RectF::mergeBounds(result, bounds);
            }
        } else {
            result = bounds.isValid() ? bounds : RectF();
        }
    }
    return result;
}

}  // namespace Recognition
}  // namespace NRR
