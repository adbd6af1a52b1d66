// NRR::RecognitionAlgorithms::RawStroke, the recognizer's own copy of one input stroke: its points
// without consecutive repeats, and the stroke's index in the caller's list.
#ifndef SHAPE_GEOMETRY_RAW_STROKE_H
#define SHAPE_GEOMETRY_RAW_STROKE_H

#include <boost/shared_ptr.hpp>

#include "shape/geometry/point_vector.h"
#include "shape/geometry/rect.h"
#include "shape/geometry/work_lists.h"

namespace NRR {
namespace RecognitionAlgorithms {

class RawStroke {
public:
    // Inside a recognizer's call the copy lives in the list the recognizer kept for this stroke.
    RawStroke(const PointFVector& points, int index);
    RawStroke(const RawStroke&) = delete;
    RawStroke& operator=(const RawStroke&) = delete;

    const PointFVector& getPoints() const { return *points; }
    int getIndex() const { return index; }
    // The all-zero rectangle for no points.
    RectF getBounds() const { return RectF::boundingRect(*points); }

private:
    KeptPoints points;
    int index;
};

using RawStrokePtr = boost::shared_ptr<RawStroke>;

}  // namespace RecognitionAlgorithms
}  // namespace NRR

#endif  // SHAPE_GEOMETRY_RAW_STROKE_H
