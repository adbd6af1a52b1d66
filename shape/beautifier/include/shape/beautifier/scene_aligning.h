// Aligning: the centres, then the bounding-box sides, of the unrotated top-level shapes of a scene are
// clustered per axis, and each shape is moved or stretched so that its centre or sides land on the
// nearest cluster value within the snap distance. Shapes of a kind with fixed proportions (circles,
// squares, regular polygons and stars, ...) line up by their centres only and are never stretched.
// Shapes hung below a moved shape (its children) are carried along. Polylines, polygons and connectors
// take no part.
#ifndef SHAPE_BEAUTIFIER_SCENE_ALIGNING_H
#define SHAPE_BEAUTIFIER_SCENE_ALIGNING_H

#include <utility>
#include <vector>

#include "shape/beautifier/beautifier_settings.h"
#include "shape/beautifier/scene.h"

namespace NRR {
namespace Beautifier {

// (coordinate, object id); after clustering, the cluster values in ascending order with id 0.
using CoordinateList = std::vector<std::pair<float, unsigned>>;

// Replaces the list by the means of its windows: runs of coordinates within delta of the run's first one,
// each object counted once per window. A window of one entry, or of two entries of one object, gives
// nothing.
void clusterCoordinates(CoordinateList& list, float delta);

// The cluster value nearest to the value (the lower one on a tie) when it is closer than delta; the
// value itself otherwise.
float snapCoordinate(float value, const CoordinateList& clusters, float delta);

// Carries every descendant of the object that still exists from the old to the new rectangle.
void translateChildren(SceneObjectImpl& object, const RectF& oldRect, const RectF& newRect);

// The aligning stage: up to three iterations of a centre pass and a bounds pass, stopping after one that
// changed nothing. True when the first iteration moved or resized a shape.
bool processShapeAligning(Scene& scene, const SceneBeautifierSettings& settings);

}  // namespace Beautifier
}  // namespace NRR

#endif  // SHAPE_BEAUTIFIER_SCENE_ALIGNING_H
