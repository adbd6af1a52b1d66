// The outline of each kind of scene object as curve segments: what the linking stage attaches connector
// and polyline ends to, and what the scene converter draws. Every shape type has its own recipe; types
// without one, and shapes whose point list is too short for their recipe, have no outline.
#ifndef SHAPE_BEAUTIFIER_LINK_SEGMENTS_H
#define SHAPE_BEAUTIFIER_LINK_SEGMENTS_H

#include "shape/beautifier/connector_info.h"
#include "shape/beautifier/curve_segment.h"
#include "shape/geometry/shape_info.h"

namespace NRR {
namespace RecognitionAlgorithms {

// Size of the arrowhead barbs drawn on a connector outline, in stroke units along the line.
const float ConnectorArrowheadSize = 25.0f;

CurveSegmentVector buildShapeLinkSegments(const Recognition::ShapeInfo& shape);
// The open outline: one segment between each two consecutive points.
CurveSegmentVector buildPolylineLinkSegments(const PointFVector& points);
// The closed outline: the open one and the segment from the last point back to the first; nothing for
// fewer than two points.
CurveSegmentVector buildPolygonLinkSegments(const PointFVector& points);
// The body, then the begin arrowhead's segments, then the end arrowhead's (two for an open head, three
// for a closed one), so that the linking stage can skip the heads by count.
CurveSegmentVector buildConnectorLinkSegments(const Recognition::ConnectorInfo& connector);

}  // namespace RecognitionAlgorithms
}  // namespace NRR

#endif  // SHAPE_BEAUTIFIER_LINK_SEGMENTS_H
