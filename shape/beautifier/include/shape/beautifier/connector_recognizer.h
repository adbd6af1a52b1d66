// NRR::Recognition::ConnectorRecognizer finds the connectors among pen strokes: straight, bent or curved
// lines with optional arrowheads, drawn with one or more strokes. Every stroke is decomposed into line
// and arc parts; all strokes are first read together as one connector, and when that fails each stroke
// by itself, after which arrowheads drawn as strokes of their own join their connectors. Each stroke
// index comes back exactly once: in a connector's indexes or as a trailing result of type 0.
#ifndef SHAPE_BEAUTIFIER_CONNECTOR_RECOGNIZER_H
#define SHAPE_BEAUTIFIER_CONNECTOR_RECOGNIZER_H

#include <vector>

#include "shape/beautifier/connector_info.h"
#include "shape/geometry/point_vector.h"
#include "shape/geometry/shape_parts_info.h"

namespace NRR {
namespace Recognition {

class ConnectorRecognizer {
public:
    ConnectorRecognizer() = default;
    ~ConnectorRecognizer() = default;

    // The connectors of the strokes with their loops removed; ppi 0 (or any unusable value) means 160.
    std::vector<ConnectorRecognitionResult> recognize(const VectorPointFVectors& strokes, float ppi) const;
};

// The recognizer's core on the strokes as given (the scene recognizer's connector pass calls it).
std::vector<ConnectorRecognitionResult> recognizeConnectors(const VectorPointFVectors& strokes, float ppi);

// One model per stroke that decomposes into parts, with the stroke's index.
std::vector<RecognitionAlgorithms::ShapePartsInfo> buildStrokeModels(const VectorPointFVectors& strokes, float ppi);

// The models of strokes that continue each other joined into one.
std::vector<RecognitionAlgorithms::ShapePartsInfo> joinStrokeModels(
    const std::vector<RecognitionAlgorithms::ShapePartsInfo>& models, float ppi);

// Collinear neighbours merged and retraced lines reduced to one, in place.
void cleanStrokeModels(std::vector<RecognitionAlgorithms::ShapePartsInfo>& models);

// The connector whose body and arrowheads explain every part of the model, type 0 otherwise. With
// multiPass the parts left by the body must be small pieces near its ends.
ConnectorInfo connectorFromModel(RecognitionAlgorithms::ShapePartsInfo model, bool multiPass);

}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_BEAUTIFIER_CONNECTOR_RECOGNIZER_H
