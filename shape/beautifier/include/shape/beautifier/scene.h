// NRR::Beautifier::Scene, the ordered list of objects (shapes, polylines, polygons, connectors) that the
// scene recognizer fills and the beautifier stages rework in place. The scene owns its objects; objects
// are never removed or reordered, so indexes and object pointers stay valid for the scene's life, and
// ids (1, 2, 3, ... in insertion order) are unique within it.
#ifndef SHAPE_BEAUTIFIER_SCENE_H
#define SHAPE_BEAUTIFIER_SCENE_H

#include <cstddef>
#include <memory>

#include <boost/shared_ptr.hpp>

#include "shape/beautifier/scene_object_impl.h"

namespace NRR {
namespace Beautifier {

struct ScenePrivate;

class Scene {
public:
    Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    std::size_t getChildCount() const;
    // std::out_of_range for i >= getChildCount().
    SceneObject* getChildAtIndex(std::size_t i) const;
    boost::shared_ptr<SceneObjectImpl> getChildImpl(std::size_t i) const;

    // Each appends a new object made from a copy of the content (a shape shares its geometry object with
    // the given ShapeInfo, as ShapeInfo copies do) and a copy of the style when one is given; the result
    // is the new object's interface of its kind, owned by the scene.
    SceneObjectShape* addShapeObject(const Recognition::ShapeInfo& shapeInfo, const SceneStrokeStyle* style = nullptr);
    SceneObjectPolyline* addPolylineObject(const PointFVector& points, const SceneStrokeStyle* style = nullptr);
    SceneObjectPolygon* addPolygonObject(const PointFVector& points, const SceneStrokeStyle* style = nullptr);
    SceneObjectConnector* addConnectorObject(const Recognition::ConnectorInfo& connectorInfo,
                                             const SceneStrokeStyle* style = nullptr);

private:
    template <typename Impl, typename Content>
    Impl* add(const Content& content, const SceneStrokeStyle* style);

    std::unique_ptr<ScenePrivate> d;
};

}  // namespace Beautifier
}  // namespace NRR

#endif  // SHAPE_BEAUTIFIER_SCENE_H
