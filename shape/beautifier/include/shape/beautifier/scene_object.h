// The scene objects as callers outside the library see them: an abstract object with a stroke style, one
// interface per kind (shape, polyline, polygon, connector), and the visitor through which a caller
// learns an object's kind.
#ifndef SHAPE_BEAUTIFIER_SCENE_OBJECT_H
#define SHAPE_BEAUTIFIER_SCENE_OBJECT_H

#include "shape/beautifier/connector_info.h"
#include "shape/beautifier/scene_stroke.h"
#include "shape/geometry/shape_info.h"

namespace NRR {
namespace Beautifier {

class SceneObjectVisitor;

class SceneObject {
public:
    virtual ~SceneObject() = default;
    virtual void accept(SceneObjectVisitor& visitor) = 0;
    virtual SceneStrokeStyle& getStrokeStyle() = 0;
};

class SceneObjectShape : public virtual SceneObject {
public:
    virtual Recognition::ShapeInfo& getShapeInfo() = 0;
};

class SceneObjectPolyline : public virtual SceneObject {
public:
    virtual PointFVector& getPoints() = 0;
};

class SceneObjectPolygon : public virtual SceneObject {
public:
    virtual PointFVector& getPoints() = 0;
};

class SceneObjectConnector : public virtual SceneObject {
public:
    virtual Recognition::ConnectorInfo& getConnectorInfo() = 0;
};

class SceneObjectVisitor {
public:
    virtual ~SceneObjectVisitor() = default;
    virtual void visit(SceneObjectShape& object) = 0;
    virtual void visit(SceneObjectPolyline& object) = 0;
    virtual void visit(SceneObjectPolygon& object) = 0;
    virtual void visit(SceneObjectConnector& object) = 0;
};

}  // namespace Beautifier
}  // namespace NRR

#endif  // SHAPE_BEAUTIFIER_SCENE_OBJECT_H
