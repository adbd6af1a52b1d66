// The settings a scene beautifier hands to its stages, one record per stage family. Distances are in
// scene coordinates (the strokes' pixels), angles in radians.
#ifndef SHAPE_BEAUTIFIER_BEAUTIFIER_SETTINGS_H
#define SHAPE_BEAUTIFIER_BEAUTIFIER_SETTINGS_H

namespace NRR {
namespace Beautifier {

struct LinkerSettings {
    float maxConnectionDistance_VertexPoint = 100.0f;
    float maxConnectionDistance_MiddlePoint = 100.0f;
    float maxConnectionDistance_LinePoint = 70.0f;
};

// Travels with the settings for the application; no stage reads it.
struct ConnectorSettings {
    float arrowSize = 25.0f;
};

struct AlignSettings {
    float snapDelta = 50.0f;
    float polygonAngle = 0.2617994f;  // 15 degrees; settable, but polygons are adjusted with polylineAngle
    float polylineAngle = 0.2617994f;  // 15 degrees
    float shapeAngle = 0.2617994f;  // 15 degrees
};

struct CircumscriberSettings {
    float maxCentroidsDistance = 100.0f;
    float maxRelativeCenterDistance = 0.22f;
    float maxAxesAngle = 0.3490658f;  // 20 degrees
    float maxLengthsDiffEllipseAndShape = 175.0f;
    float minRadiusRatio = 0.8f;
    float maxRadiusRatio = 1.2f;
};

struct SceneBeautifierSettings {
    LinkerSettings linkerSettings;
    ConnectorSettings connectorSettings;
    AlignSettings alignSettings;
    CircumscriberSettings circumscriberSettings;
};

}  // namespace Beautifier
}  // namespace NRR

#endif  // SHAPE_BEAUTIFIER_BEAUTIFIER_SETTINGS_H
