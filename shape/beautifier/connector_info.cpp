// The connector record behind its handle.
#include "shape/beautifier/connector_info.h"

namespace NRR {
namespace Recognition {

// Holds a connector's type, end points and bend points in a record on the heap, which
// ConnectorInfo reaches through d. The constructors that take end points delegate to the fullest
// one, and the getters and setters go straight to the record. Copying duplicates the record, so
// changing one connector leaves its copies as they were. Setters and bend removal never adjust the
// type, so callers must keep it in step with the bends.
struct ConnectorInfoPrivate {
    int connectorType = 0;
    PointF beginPoint;
    PointF endPoint;
    int beginPointType = 0;
    int endPointType = 0;
    // Corners of a type 2 polyline, in order from begin to end; for type 3, the two inner control
    // points of the cubic curve.
    PointFVector bendPoints;
};

ConnectorInfo::ConnectorInfo() : d(new ConnectorInfoPrivate) {}

ConnectorInfo::ConnectorInfo(const PointF& begin, const PointF& end) : ConnectorInfo(begin, end, 0, 0) {}

// Without bends the connector is a straight one, type 1.
ConnectorInfo::ConnectorInfo(const PointF& begin, const PointF& end, int beginPointType, int endPointType)
    : ConnectorInfo(1, begin, end, beginPointType, endPointType, PointFVector())
{
}

// The braces fill the record by position, so this order must match the field order.
ConnectorInfo::ConnectorInfo(int connectorType, const PointF& begin, const PointF& end, int beginPointType,
                             int endPointType, const PointFVector& bendPoints)
    : d(new ConnectorInfoPrivate{connectorType, begin, end, beginPointType, endPointType, bendPoints})
{
}

ConnectorInfo::ConnectorInfo(const ConnectorInfo& other) : d(new ConnectorInfoPrivate(*other.d)) {}

ConnectorInfo& ConnectorInfo::operator=(const ConnectorInfo& other)
{
    // Assigns into the existing record, so a reference from bendPoints() stays valid but sees the
    // new list.
    if (this != &other) {
        *d = *other.d;
    }
    return *this;
}

ConnectorInfo::~ConnectorInfo() = default;

int ConnectorInfo::getConnectorType() const { return d->connectorType; }
PointF ConnectorInfo::getBeginPoint() const { return d->beginPoint; }
PointF ConnectorInfo::getEndPoint() const { return d->endPoint; }
int ConnectorInfo::getBeginPointType() const { return d->beginPointType; }
int ConnectorInfo::getEndPointType() const { return d->endPointType; }
void ConnectorInfo::setBeginPoint(const PointF& point) { d->beginPoint = point; }
void ConnectorInfo::setEndPoint(const PointF& point) { d->endPoint = point; }
void ConnectorInfo::setBeginPointType(int type) { d->beginPointType = type; }
void ConnectorInfo::setEndPointType(int type) { d->endPointType = type; }
PointFVector ConnectorInfo::getBendPoints() const { return d->bendPoints; }
const PointFVector& ConnectorInfo::bendPoints() const { return d->bendPoints; }
void ConnectorInfo::setBendPoints(const PointFVector& points) { d->bendPoints = points; }

void ConnectorInfo::removeBendPoint(int i)
{
    // Java passes any int here; an index outside the list must not erase past the end.
    if (i < 0 || static_cast<std::size_t>(i) >= d->bendPoints.size()) {
        return;
    }
    // Later bends move down one: removing 1 from A, B, C leaves C at index 1.
    d->bendPoints.erase(d->bendPoints.begin() + i);
}

ConnectorRecognitionResult::ConnectorRecognitionResult() = default;

ConnectorRecognitionResult::ConnectorRecognitionResult(const ConnectorInfo& connectorInfo,
                                                       const SizeTVector& indexesOfGestures)
    : connectorInfo(connectorInfo), indexesOfGestures(indexesOfGestures)
{
}

}  // namespace Recognition
}  // namespace NRR
