// Arrowheads drawn as strokes of their own after the line: a V-shaped stroke, or two short strokes,
// read by themselves as small connectors, are merged into the connector whose end they sit on. That
// end moves to the head's tip with point type 1 and the head's stroke indexes join the connector's.
#ifndef SHAPE_BEAUTIFIER_SEPARATE_ARROWHEADS_H
#define SHAPE_BEAUTIFIER_SEPARATE_ARROWHEADS_H

#include <vector>

#include "shape/beautifier/connector_info.h"

namespace NRR {
namespace Recognition {

using ConnectorResults = std::vector<ConnectorRecognitionResult>;

// Merges every one-bend (or one-turn curved) V whose apex points out of a connector end that lies
// inside the V; a merged V's result is removed at once.
void attachVArrowheads(ConnectorResults& results);

// The two-stroke head for one free end of connector (a result's connector of the list): the two short
// straight or curved results nearest the end (list positions a and b) must make two barbs there.
bool attachStrokeArrowhead(const ConnectorResults& results, ConnectorInfo& connector, bool atBegin, std::size_t& a,
                           std::size_t& b);

// The two-stroke pass over every free end in list order; used heads keep their results with empty
// stroke index lists, for the caller to remove.
void attachStrokeArrowheads(ConnectorResults& results);

}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_BEAUTIFIER_SEPARATE_ARROWHEADS_H
