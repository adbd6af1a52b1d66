// The affine map that carries one rectangle onto another (centre onto centre, scaled per axis).
#ifndef SHAPE_GEOMETRY_RECT_MAPPING_H
#define SHAPE_GEOMETRY_RECT_MAPPING_H

#include "shape/geometry/point.h"
#include "shape/geometry/rect.h"

namespace NRR {
namespace RecognitionAlgorithms {

struct RectMapping {
    // Widths and heights are right - left and bottom - top, signed; a source of zero width or height
    // gives infinite scales.
    RectMapping(const RectF& source, const RectF& target);

    PointF map(float x, float y) const
    {
        return PointF(targetCentreX + (x + minusSourceCentreX) * scaleX, targetCentreY + (y + minusSourceCentreY) * scaleY);
    }

    float targetCentreX;
    float targetCentreY;
    float minusSourceCentreX;
    float minusSourceCentreY;
    float scaleX;
    float scaleY;
};

}  // namespace RecognitionAlgorithms
}  // namespace NRR

#endif  // SHAPE_GEOMETRY_RECT_MAPPING_H
