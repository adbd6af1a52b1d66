// NRR::Recognition::ConnectorInfo, one connector between shapes (straight, bent or curved, with an
// optional arrowhead at either end), and ConnectorRecognitionResult, a connector with the input strokes
// it was recognised from. Both are plain values: a copy never shares state with its source.
#ifndef SHAPE_BEAUTIFIER_CONNECTOR_INFO_H
#define SHAPE_BEAUTIFIER_CONNECTOR_INFO_H

#include <memory>
#include <vector>

#include "shape/geometry/point_vector.h"

namespace NRR {
namespace Recognition {

struct ConnectorInfoPrivate;

class ConnectorInfo {
public:
    // Connector types: 0 none, 1 straight, 2 polyline through the bend points, 3 cubic Bezier curve
    // whose two bend points are the inner control points. End point types: 0 plain, 1 open arrowhead,
    // 2 closed arrowhead. Neither is checked: the recognizers and Java may store any value.

    // Type 0, both points (0, 0), plain ends, no bend points.
    ConnectorInfo();
    // Type 1 from begin to end, whatever the points.
    ConnectorInfo(const PointF& begin, const PointF& end);
    ConnectorInfo(const PointF& begin, const PointF& end, int beginPointType, int endPointType);
    ConnectorInfo(int connectorType, const PointF& begin, const PointF& end, int beginPointType,
                  int endPointType, const PointFVector& bendPoints);
    ConnectorInfo(const ConnectorInfo& other);
    ConnectorInfo& operator=(const ConnectorInfo& other);
    ~ConnectorInfo();

    int getConnectorType() const;
    PointF getBeginPoint() const;
    PointF getEndPoint() const;
    int getBeginPointType() const;
    int getEndPointType() const;
    void setBeginPoint(const PointF& point);
    void setEndPoint(const PointF& point);
    void setBeginPointType(int type);
    void setEndPointType(int type);

    // A copy of the bend points.
    PointFVector getBendPoints() const;
    // Read-only view for the scene code that walks the bend points without copying them.
    const PointFVector& bendPoints() const;
    void setBendPoints(const PointFVector& points);
    // Removes bend point i, the later ones moving down; an index outside the list changes nothing.
    void removeBendPoint(int i);

private:
    std::unique_ptr<ConnectorInfoPrivate> d;
};

using ConnectorInfoVector = std::vector<ConnectorInfo>;

class ConnectorRecognitionResult {
public:
    // A type-0 connector and no stroke indexes.
    ConnectorRecognitionResult();
    ConnectorRecognitionResult(const ConnectorInfo& connectorInfo, const SizeTVector& indexesOfGestures);

    // The recognizer edits results in place through these references.
    ConnectorInfo& getConnectorInfo() { return connectorInfo; }
    const ConnectorInfo& getConnectorInfo() const { return connectorInfo; }
    SizeTVector& getIndexesOfGestures() { return indexesOfGestures; }
    const SizeTVector& getIndexesOfGestures() const { return indexesOfGestures; }

private:
    ConnectorInfo connectorInfo;
    SizeTVector indexesOfGestures;  // indexes into the caller's stroke list
};

using ConnectorRecognitionResultVector = std::vector<ConnectorRecognitionResult>;

}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_BEAUTIFIER_CONNECTOR_INFO_H
