// The scene objects inside the library. Besides its content and style, every object has an id, weak
// links to a parent and to children (set by circumscribing, read by aligning), vertex and middle points
// for linking, and a cached outline of curve segments that the stages invalidate whenever they change
// the object's geometry. The stages dispatch on an object's kind through SceneObjectImplVisitor.
#ifndef SHAPE_BEAUTIFIER_SCENE_OBJECT_IMPL_H
#define SHAPE_BEAUTIFIER_SCENE_OBJECT_IMPL_H

#include <cstddef>
#include <vector>

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include "shape/beautifier/curve_segment.h"
#include "shape/beautifier/scene_object.h"
#include "shape/geometry/rect.h"

namespace NRR {
namespace Beautifier {

class SceneObjectShapeImpl;
class SceneObjectPolylineImpl;
class SceneObjectPolygonImpl;
class SceneObjectConnectorImpl;

class SceneObjectImplVisitor {
public:
    virtual ~SceneObjectImplVisitor() = default;
    virtual void visit(SceneObjectShapeImpl& object) = 0;
    virtual void visit(SceneObjectPolylineImpl& object) = 0;
    virtual void visit(SceneObjectPolygonImpl& object) = 0;
    virtual void visit(SceneObjectConnectorImpl& object) = 0;
};

class SceneObjectImpl : public virtual SceneObject {
public:
    explicit SceneObjectImpl(int id) : id(id) {}

    using SceneObject::accept;
    virtual void accept(SceneObjectImplVisitor& visitor) = 0;
    SceneStrokeStyle& getStrokeStyle() override { return style; }

    // Vertex and middle points are computed from the content on each call. An index outside the count
    // gives the infinite point.
    virtual int getVertexCount() const = 0;
    virtual PointF getVertex(int i) const = 0;
    virtual int getMiddlePointCount() const = 0;
    virtual PointF getMiddlePoint(int i) const = 0;
    // Rebuilds linkSegments from the content.
    virtual void updateLinkPoints() = 0;

    int getId() const { return id; }

    // The outline, built on first use after a change (an empty outline is rebuilt on every call).
    const RecognitionAlgorithms::CurveSegmentVector& getLinkSegments();
    void invalidateLinkSegments() { linkSegments.clear(); }

    void setParent(const boost::shared_ptr<SceneObjectImpl>& newParent) { parent = newParent; }
    // Empty when unset or when the parent no longer exists.
    boost::shared_ptr<SceneObjectImpl> getParent() const { return parent.lock(); }
    void addChild(const boost::shared_ptr<SceneObjectImpl>& child) { children.push_back(child); }
    std::size_t getChildCount() const { return children.size(); }
    // Empty when that child no longer exists; std::out_of_range for i >= getChildCount().
    boost::shared_ptr<SceneObjectImpl> getChildAtIndex(std::size_t i) const;

protected:
    RecognitionAlgorithms::CurveSegmentVector linkSegments;  // empty: not computed

private:
    SceneStrokeStyle style;
    boost::weak_ptr<SceneObjectImpl> parent;
    std::vector<boost::weak_ptr<SceneObjectImpl>> children;
    int id;
};

class SceneObjectShapeImpl : public SceneObjectImpl, public virtual SceneObjectShape {
public:
    // The ShapeInfo copy shares the geometry object with the given one.
    SceneObjectShapeImpl(int id, const Recognition::ShapeInfo& shapeInfo) : SceneObjectImpl(id), shapeInfo(shapeInfo) {}

    void accept(SceneObjectVisitor& visitor) override { visitor.visit(*this); }
    void accept(SceneObjectImplVisitor& visitor) override { visitor.visit(*this); }
    Recognition::ShapeInfo& getShapeInfo() override { return shapeInfo; }
    const Recognition::ShapeInfo& getShapeInfo() const { return shapeInfo; }

    int getVertexCount() const override;
    PointF getVertex(int i) const override;
    int getMiddlePointCount() const override;
    PointF getMiddlePoint(int i) const override;
    void updateLinkPoints() override;

    // The rectangle that aligning lines up (a callout's body without its pointer).
    RectF getAlignBounds() const;
    // Stretches the shape onto the target rectangle and drops the cached outline.
    void fitToRect(const RectF& target);

private:
    Recognition::ShapeInfo shapeInfo;
};

class SceneObjectPolylineImpl : public SceneObjectImpl, public virtual SceneObjectPolyline {
public:
    SceneObjectPolylineImpl(int id, const PointFVector& points) : SceneObjectImpl(id), points(points) {}

    void accept(SceneObjectVisitor& visitor) override { visitor.visit(*this); }
    void accept(SceneObjectImplVisitor& visitor) override { visitor.visit(*this); }
    PointFVector& getPoints() override { return points; }
    const PointFVector& getPoints() const { return points; }

    int getVertexCount() const override;
    PointF getVertex(int i) const override;
    // One less than the point count, and 0 without points.
    int getMiddlePointCount() const override;
    PointF getMiddlePoint(int i) const override;
    void updateLinkPoints() override;

private:
    PointFVector points;
};

class SceneObjectPolygonImpl : public SceneObjectImpl, public virtual SceneObjectPolygon {
public:
    SceneObjectPolygonImpl(int id, const PointFVector& points) : SceneObjectImpl(id), points(points) {}

    void accept(SceneObjectVisitor& visitor) override { visitor.visit(*this); }
    void accept(SceneObjectImplVisitor& visitor) override { visitor.visit(*this); }
    PointFVector& getPoints() override { return points; }
    const PointFVector& getPoints() const { return points; }

    int getVertexCount() const override;
    PointF getVertex(int i) const override;
    int getMiddlePointCount() const override;
    PointF getMiddlePoint(int i) const override;
    void updateLinkPoints() override;

private:
    PointFVector points;
};

class SceneObjectConnectorImpl : public SceneObjectImpl, public virtual SceneObjectConnector {
public:
    SceneObjectConnectorImpl(int id, const Recognition::ConnectorInfo& connectorInfo)
        : SceneObjectImpl(id), connectorInfo(connectorInfo)
    {
    }

    void accept(SceneObjectVisitor& visitor) override { visitor.visit(*this); }
    void accept(SceneObjectImplVisitor& visitor) override { visitor.visit(*this); }
    Recognition::ConnectorInfo& getConnectorInfo() override { return connectorInfo; }
    const Recognition::ConnectorInfo& getConnectorInfo() const { return connectorInfo; }

    // The begin point, the bend points, the end point; a curved connector's control points are not
    // corners, so its vertices after the first all read as the end point, and it has no middle points.
    int getVertexCount() const override;
    PointF getVertex(int i) const override;
    int getMiddlePointCount() const override;
    PointF getMiddlePoint(int i) const override;
    void updateLinkPoints() override;

private:
    Recognition::ConnectorInfo connectorInfo;
};

// The object as an implementation of that kind, or null for an object of another kind.
SceneObjectShapeImpl* toShapeImpl(SceneObjectImpl& object);
SceneObjectPolylineImpl* toPolylineImpl(SceneObjectImpl& object);
SceneObjectConnectorImpl* toConnectorImpl(SceneObjectImpl& object);

}  // namespace Beautifier
}  // namespace NRR

#endif  // SHAPE_BEAUTIFIER_SCENE_OBJECT_IMPL_H
