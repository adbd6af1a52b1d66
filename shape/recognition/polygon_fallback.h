// The polygon analyzer run on a unit that nothing else explained, when the caller accepts polygons or
// polylines.
#ifndef SHAPE_RECOGNITION_POLYGON_FALLBACK_H
#define SHAPE_RECOGNITION_POLYGON_FALLBACK_H

#include "shape/recognition/stage_interfaces.h"

namespace NRR {
namespace Recognition {

class RootAnalyzer;

// A polygon analyzer built for this one run, on the unit's model with the registry's context; null
// when nothing was recognised or the library has no polygon analyzer.
RecognitionItemPtr runPolygonAnalyzer(const RootAnalyzer& root, const StrokeAnalysisUnit& unit);

}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_RECOGNITION_POLYGON_FALLBACK_H
