// Vertex and middle points, outlines and downcasts of the four kinds of scene object.
#include "shape/beautifier/scene_object_impl.h"

#include <stdexcept>

#include "link_segments.h"
#include "point_reader.h"
#include "shape_fitting.h"
#include "shape_link_points.h"

namespace NRR {
namespace Beautifier {

namespace {

// Visits an object and keeps a pointer to it under its kind.
class DowncasterVisitor : public SceneObjectImplVisitor {
public:
    void visit(SceneObjectShapeImpl& object) override { shape = &object; }
    void visit(SceneObjectPolylineImpl& object) override { polyline = &object; }
    void visit(SceneObjectPolygonImpl& object) override { polygon = &object; }
    void visit(SceneObjectConnectorImpl& object) override { connector = &object; }

    // At most one of these is set by a visit. The others stay null, which is how the downcast
    // functions below report an object of another kind.
    SceneObjectShapeImpl* shape = nullptr;
    SceneObjectPolylineImpl* polyline = nullptr;
    SceneObjectPolygonImpl* polygon = nullptr;
    SceneObjectConnectorImpl* connector = nullptr;
};

// Signed, so that counts compare directly with the int indices, which may be negative.
int pointCount(const PointFVector& points) { return static_cast<int>(points.size()); }

}  // namespace

// Builds the segments on first use and keeps them. An empty list means "not built", so an object
// that yields no segments is rebuilt on each call. The reference points at the member and sees
// later rebuilds.
const RecognitionAlgorithms::CurveSegmentVector& SceneObjectImpl::getLinkSegments()
{
    if (linkSegments.empty()) {
        updateLinkPoints();
    }
    return linkSegments;
}

boost::shared_ptr<SceneObjectImpl> SceneObjectImpl::getChildAtIndex(std::size_t i) const
{
    // An index past the end throws, while a valid index whose object no longer exists returns
    // null. Callers have to test the result.
    if (i >= children.size()) {
        throw std::out_of_range("scene object child index out of range");
    }
    return children[i].lock();
}

int SceneObjectShapeImpl::getVertexCount() const { return shapeVertexCount(shapeInfo); }
PointF SceneObjectShapeImpl::getVertex(int i) const { return shapeVertex(shapeInfo, i); }
int SceneObjectShapeImpl::getMiddlePointCount() const { return shapeMiddlePointCount(shapeInfo); }
PointF SceneObjectShapeImpl::getMiddlePoint(int i) const { return shapeMiddlePoint(shapeInfo, i); }
void SceneObjectShapeImpl::updateLinkPoints() { linkSegments = RecognitionAlgorithms::buildShapeLinkSegments(shapeInfo); }
RectF SceneObjectShapeImpl::getAlignBounds() const { return getShapeAlignBounds(shapeInfo); }

void SceneObjectShapeImpl::fitToRect(const RectF& target)
{
    fitShapeToRect(shapeInfo, target);
    // Segments built before the fit describe the old outline and would otherwise still be handed
    // out.
    invalidateLinkSegments();
}

int SceneObjectPolylineImpl::getVertexCount() const { return pointCount(points); }
PointF SceneObjectPolylineImpl::getVertex(int i) const { return PointReader(points)[i]; }
// An open line has one segment fewer than points: 4 points give 3. The empty case is separate
// because it would come out as -1.
int SceneObjectPolylineImpl::getMiddlePointCount() const { return points.empty() ? 0 : pointCount(points) - 1; }

PointF SceneObjectPolylineImpl::getMiddlePoint(int i) const
{
    // This check also covers the i + 1 below: the largest index let through is the last but one
    // point.
    if (i < 0 || i >= getMiddlePointCount()) {
        return PointF::infinitePoint();
    }
    return mid(points[i], points[i + 1]);
}

void SceneObjectPolylineImpl::updateLinkPoints() { linkSegments = RecognitionAlgorithms::buildPolylineLinkSegments(points); }

int SceneObjectPolygonImpl::getVertexCount() const { return pointCount(points); }
PointF SceneObjectPolygonImpl::getVertex(int i) const { return PointReader(points)[i]; }
// The outline is closed, so there are as many sides as points.
int SceneObjectPolygonImpl::getMiddlePointCount() const { return pointCount(points); }

PointF SceneObjectPolygonImpl::getMiddlePoint(int i) const
{
    if (i < 0 || i >= getMiddlePointCount()) {
        return PointF::infinitePoint();
    }
    // The modulo closes the outline: with 4 points, index 3 lies between points 3 and 0.
    return mid(points[i], points[(i + 1) % points.size()]);
}

void SceneObjectPolygonImpl::updateLinkPoints() { linkSegments = RecognitionAlgorithms::buildPolygonLinkSegments(points); }

// Begin and end count besides the bends, so 3 bends make 5 vertices, with indices 0 to 4.
int SceneObjectConnectorImpl::getVertexCount() const { return pointCount(connectorInfo.bendPoints()) + 2; }

PointF SceneObjectConnectorImpl::getVertex(int i) const
{
    const int bends = pointCount(connectorInfo.bendPoints());
    if (i < 0 || i > bends + 1) {
        return PointF::infinitePoint();
    }
    if (i == 0) {
        return connectorInfo.getBeginPoint();
    }
    // For type 3 every valid index after 0 yields the end point, so its bend points are not
    // exposed as vertices although getVertexCount still counts them.
    if (i == bends + 1 || connectorInfo.getConnectorType() == 3) {
        return connectorInfo.getEndPoint();
    }
    // Index 0 is the begin point, so bend k is vertex k + 1.
    return connectorInfo.bendPoints()[i - 1];
}

int SceneObjectConnectorImpl::getMiddlePointCount() const
{
    // One middle point per straight piece: 2 bends split the connector into 3. Type 3 has none,
    // which makes getMiddlePoint return the infinite point for every index.
    return connectorInfo.getConnectorType() == 3 ? 0 : pointCount(connectorInfo.bendPoints()) + 1;
}

PointF SceneObjectConnectorImpl::getMiddlePoint(int i) const
{
    if (i < 0 || i >= getMiddlePointCount()) {
        return PointF::infinitePoint();
    }
    const PointFVector& bends = connectorInfo.bendPoints();
    const int b = pointCount(bends);
    // Has to come before the cases below, which index into the bends.
    if (b == 0) {
        return mid(connectorInfo.getBeginPoint(), connectorInfo.getEndPoint());
    }
    if (i == 0) {
        return mid(connectorInfo.getBeginPoint(), bends[0]);
    }
    // With 2 bends, index 0 lies between begin and bend 0, index 1 between bends 0 and 1, and
    // index 2 between bend 1 and the end.
    if (i < b) {
        return mid(bends[i - 1], bends[i]);
    }
    return mid(bends[b - 1], connectorInfo.getEndPoint());
}

void SceneObjectConnectorImpl::updateLinkPoints()
{
    linkSegments = RecognitionAlgorithms::buildConnectorLinkSegments(connectorInfo);
}

// Null for any other kind of object. The pointer is borrowed and valid only while the object
// lives.
SceneObjectShapeImpl* toShapeImpl(SceneObjectImpl& object)
{
    DowncasterVisitor downcaster;
    object.accept(downcaster);
    return downcaster.shape;
}

SceneObjectPolylineImpl* toPolylineImpl(SceneObjectImpl& object)
{
    DowncasterVisitor downcaster;
    object.accept(downcaster);
    return downcaster.polyline;
}

SceneObjectConnectorImpl* toConnectorImpl(SceneObjectImpl& object)
{
    DowncasterVisitor downcaster;
    object.accept(downcaster);
    return downcaster.connector;
}

}  // namespace Beautifier
}  // namespace NRR
