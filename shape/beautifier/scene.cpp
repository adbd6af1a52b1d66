// The scene's object list and id counter.
#include "shape/beautifier/scene.h"

#include <stdexcept>
#include <vector>

namespace NRR {
namespace Beautifier {

// The shared pointers here keep the objects alive, as the parent and child links between objects
// are weak.
struct ScenePrivate {
    std::vector<boost::shared_ptr<SceneObjectImpl>> children;  // insertion order; the owners of record
    // Id given last, 0 before the first add, so the first object gets id 1 at index 0.
    int lastId = 0;
};

Scene::Scene() : d(new ScenePrivate) {}

Scene::~Scene() = default;

std::size_t Scene::getChildCount() const { return d->children.size(); }

// The pointer is borrowed from the scene's list; a bad index throws from getChildImpl instead of
// giving null.
SceneObject* Scene::getChildAtIndex(std::size_t i) const { return getChildImpl(i).get(); }

boost::shared_ptr<SceneObjectImpl> Scene::getChildImpl(std::size_t i) const
{
    if (i >= d->children.size()) {
        throw std::out_of_range("scene object index out of range");
    }
    return d->children[i];
}

template <typename Impl, typename Content>
Impl* Scene::add(const Content& content, const SceneStrokeStyle* style)
{
    boost::shared_ptr<Impl> object(new Impl(d->lastId + 1, content));
    // Without a style the object keeps its default one, with width, color and pen 0.
    if (style != nullptr) {
        object->getStrokeStyle() = *style;
    }
    d->children.push_back(object);
    // Advanced only once the list holds the object: if an allocation or copy above throws, the
    // scene is unchanged and the next add uses this id.
    ++d->lastId;
    return object.get();
}

SceneObjectShape* Scene::addShapeObject(const Recognition::ShapeInfo& shapeInfo, const SceneStrokeStyle* style)
{
    return add<SceneObjectShapeImpl>(shapeInfo, style);
}

SceneObjectPolyline* Scene::addPolylineObject(const PointFVector& points, const SceneStrokeStyle* style)
{
    return add<SceneObjectPolylineImpl>(points, style);
}

SceneObjectPolygon* Scene::addPolygonObject(const PointFVector& points, const SceneStrokeStyle* style)
{
    return add<SceneObjectPolygonImpl>(points, style);
}

SceneObjectConnector* Scene::addConnectorObject(const Recognition::ConnectorInfo& connectorInfo,
                                                const SceneStrokeStyle* style)
{
    return add<SceneObjectConnectorImpl>(connectorInfo, style);
}

}  // namespace Beautifier
}  // namespace NRR
