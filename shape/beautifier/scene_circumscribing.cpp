// The circumscribing stage: pairing by bounds and fit score, parent links, and the chain walk that
// applies the fits.
#include "scene_circumscribing.h"

#include <vector>

#include "circumscribing_fits.h"

namespace NRR {
namespace Beautifier {

namespace {

using ObjectPtr = boost::shared_ptr<SceneObjectImpl>;

// Bounds that overlap or only touch.
bool touching(const RectF& a, const RectF& b)
{
    return a.left() <= b.right() && b.left() <= a.right() && b.top() <= a.bottom() && a.top() <= b.bottom();
}

// Whether `ancestor` is `object` or lies above it on its parent chain. The walk is bounded by the
// number of objects, so even a corrupt chain cannot hold it.
bool isOnParentChain(const ObjectPtr& object, const ObjectPtr& ancestor, std::size_t objectCount)
{
    ObjectPtr current = object;
    for (std::size_t step = 0; current && step <= objectCount; ++step) {
        if (current == ancestor) {
            return true;
        }
        current = current->getParent();
    }
    return false;
}

void link(const ObjectPtr& parent, const ObjectPtr& child)
{
    parent->addChild(child);
    child->setParent(parent);
}

}  // namespace

bool processShapeCircumscribing(Scene& scene, const SceneBeautifierSettings& settings)
{
    const std::size_t n = scene.getChildCount();
    if (n == 0) {
        return false;
    }
    std::vector<ObjectPtr> objects(n);
    std::vector<SceneObjectShapeImpl*> shapes(n);
    std::vector<RectF> bounds(n);
    for (std::size_t i = 0; i < n; ++i) {
        objects[i] = scene.getChildImpl(i);
        shapes[i] = toShapeImpl(*objects[i]);
        if (shapes[i] != nullptr) {
            bounds[i] = shapes[i]->getShapeInfo().getBounds();
        }
    }

    // Pairing: every fit is computed from the geometry as the stage found it.
    const FitContext context(settings);
    std::vector<FitResourcesPtr> fits(n * n);
    std::vector<std::size_t> best(n, n);
    for (std::size_t i = 0; i < n; ++i) {
        if (objects[i]->getParent() || shapes[i] == nullptr) {
            continue;
        }
        float bestScore = 0.0f;
        for (std::size_t j = 0; j < n; ++j) {
            if (j == i || shapes[j] == nullptr || !touching(bounds[i], bounds[j])) {
                continue;
            }
            FitResourcesPtr& fit = fits[i * n + j];
            fit = fitShapeInto(context, shapes[i]->getShapeInfo(), shapes[j]->getShapeInfo());
            if (fit && fit->score > bestScore) {
                best[i] = j;
                bestScore = fit->score;
            }
        }
    }

    // Linking: of two shapes that fit best into each other, the one that fits better moves.
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t a = best[i];
        if (a == n || objects[i]->getParent()) {
            continue;
        }
        const bool mutual = best[a] == i;
        if (mutual && fits[i * n + a]->score < fits[a * n + i]->score) {
            if (!objects[a]->getParent()) {
                link(objects[i], objects[a]);
                best[i] = n;
            }
        } else if (mutual && objects[a]->getParent() == objects[i]) {
            // Already linked this way.
        } else if (isOnParentChain(objects[a], objects[i], n)) {
            // A cycle of best fits (or a link from an earlier run) would make i its own ancestor, and
            // aligning would carry the children round for ever: i stays where it is, unlinked.
            best[i] = n;
        } else {
            link(objects[a], objects[i]);
            if (mutual) {
                best[a] = n;
            }
        }
    }

    // Applying: a shape follows its own fit and then every fit up its chain.
    for (std::size_t i = 0; i < n; ++i) {
        if (best[i] == n) {
            continue;
        }
        Recognition::ShapeInfo& shape = shapes[i]->getShapeInfo();
        PointFVector points = shape.getRecognizedPoints();
        std::vector<bool> visited(n, false);
        for (std::size_t k = i; best[k] != n && !visited[k]; k = best[k]) {
            visited[k] = true;
            points = fits[k * n + best[k]]->transformer->apply(points);
        }
        shape.setRecognizedPoints(points);
        shapes[i]->invalidateLinkSegments();
    }
    return true;
}

}  // namespace Beautifier
}  // namespace NRR
