// Tracing the body of a connector through the line and arc parts of a stroke model: a chain grows from
// the longest part at both ends while the next part clearly continues it, and becomes a straight,
// bent or curved connector. Parts the chain leaves (arrowhead barbs above all) stay for the arrowhead
// analysis. All distances are in stroke coordinates.
#ifndef SHAPE_BEAUTIFIER_CONNECTOR_PATH_H
#define SHAPE_BEAUTIFIER_CONNECTOR_PATH_H

#include "shape/beautifier/connector_info.h"
#include "shape/geometry/shape_parts_info.h"

namespace NRR {
namespace Recognition {

// The connector traced from the model's longest part, type 0 when the model holds none. On success
// first and last span the chain in the model's part order; a chain running over the closing point of
// a closed model may rotate the model's parts so that it starts at part 0 (when it is longer, first
// stays above last and the span holds no parts). multiPass, set when leftover parts will be traced
// again, keeps chains of several parts from the bulge test.
ConnectorInfo traceConnectorPath(RecognitionAlgorithms::ShapePartsInfo& model, unsigned& first, unsigned& last,
                                 bool multiPass);

// Turns a polyline connector into type 0 when it has 5 or more bends, two consecutive segments that
// run parallel, or two segments that cross.
void validateConnectorPath(ConnectorInfo& connector);

}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_BEAUTIFIER_CONNECTOR_PATH_H
