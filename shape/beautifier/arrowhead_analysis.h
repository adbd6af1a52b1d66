// Arrowheads at the ends of a traced connector: the parts left near an end are read as nothing, one
// arc bent around the end, two barbs meeting at a tip, or a closed triangle. A recognised head moves
// the end point to its tip and sets the end's point type (1 open, 2 closed); parts that explain no
// head reject the connector.
#ifndef SHAPE_BEAUTIFIER_ARROWHEAD_ANALYSIS_H
#define SHAPE_BEAUTIFIER_ARROWHEAD_ANALYSIS_H

#include "shape/beautifier/connector_info.h"
#include "shape/geometry/shape_parts_info.h"

namespace NRR {
namespace Recognition {

// The heads at both ends, begin first, each built from its parts over the model's points. A failed
// end makes the connector type 0 (a failed begin end stops before the end end is looked at).
void analyzeArrowheads(const RecognitionAlgorithms::ShapePartsInfo& model,
                       const RecognitionAlgorithms::ShapePartVector& beginParts,
                       const RecognitionAlgorithms::ShapePartVector& endParts, ConnectorInfo& connector);

// Whether the head explains the parts at one end. Always writes that end's point type and point: on
// failure 0 and the point it had.
bool analyzeArrowhead(const RecognitionAlgorithms::ShapePartsInfo& head, bool atBegin, ConnectorInfo& connector);

}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_BEAUTIFIER_ARROWHEAD_ANALYSIS_H
