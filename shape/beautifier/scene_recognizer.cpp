// The scene recognizer's passes and the scene converter.
#include "shape/beautifier/scene_recognizer.h"

#include <algorithm>
#include <cmath>

#include "shape/beautifier/connector_recognizer.h"
#include "shape/beautifier/scene_object_impl.h"
#include "shape/recognition/recognition_pipeline.h"

namespace NRR {
namespace Beautifier {

namespace {

using Recognition::ConnectorInfo;
using Recognition::RecognitionContext;
using Recognition::RecognitionResult;
using Recognition::ShapeInfo;
using Recognition::ShapeTypeSet;
using T = Recognition::ShapeType;

// Open figures that the first pass of mode 3 leaves to the connector pass.
const T ClosedShapeExclusions[] = {T::Angle, T::Line, T::Radical, T::Sigma, T::LeftSquareBracket, T::Arc, T::Elliptic_Arc,
                                   T::Tick, T::Cubic_Bezier_curve, T::Polygon, T::Polyline, T::Arrow, T::DoubleArrow};

// Keeps one entry per stroke in the same order, even for empty strokes, because the indexes in the
// recognition results are used as positions in the working list.
VectorPointFVectors pointsOf(const SceneStrokeVector& strokes)
{
    VectorPointFVectors points;
    for (const SceneStroke& stroke : strokes) {
        points.push_back(stroke.points);
    }
    return points;
}

// Empties the strokes instead of erasing them: results still to be handled refer to strokes by
// position, and erasing would shift those positions. Indexes out of range are ignored.
void markUsed(SceneStrokeVector& working, const SizeTVector& indexes)
{
    for (std::size_t i : indexes) {
        if (i < working.size()) {
            working[i].points.clear();
        }
    }
}

// Call this only after all results of a pass are handled, as it renumbers the remaining strokes.
// Strokes that were empty from the start go too.
void dropUsed(SceneStrokeVector& working)
{
    working.erase(std::remove_if(working.begin(), working.end(), [](const SceneStroke& s) { return s.points.empty(); }),
                  working.end());
}

// A connector through the shape's points: begin the first, end the last, bends the ones between.
ConnectorInfo connectorThrough(const PointFVector& points, int type)
{
    // Needs at least two points, which addObject checks first; with one, the range of bends would
    // run backwards. Two points give no bends, and four give points 1 and 2 as bends.
    return ConnectorInfo(type, points.front(), points.back(), 0, 0, PointFVector(points.begin() + 1, points.end() - 1));
}

// Adds the object for the result's best candidate; false when the result is skipped.
bool addObject(Scene& scene, const RecognitionResult& result, const SceneStrokeVector& working, bool openAllowed)
{
    const Recognition::ShapeInfoVector& candidates = result.getShapeInfos();
    const SizeTVector& indexes = result.getIndexesOfGestures();
    if (candidates.empty()) {
        return false;
    }
    const ShapeInfo& shape = candidates.front();
    const PointFVector points = shape.getRecognizedPoints();
    // The style comes from the last stroke listed in the result, or is null if there is none in
    // range. The pointer leads into the working list, so it is good only until that list is
    // changed in size.
    const SceneStrokeStyle* style =
        !indexes.empty() && indexes.back() < working.size() ? &working[indexes.back()].style : nullptr;
    switch (shape.getShapeType()) {
    // A false return leaves the strokes in the working list, where a later pass can still use
    // them.
    case T::Unknown:
        return false;
    case T::Line:
    case T::Angle:
    case T::LeftSquareBracket:
        if (!openAllowed || points.size() < 2) {
            return false;
        }
        // A line becomes a connector of type 1, an angle or bracket one of type 2. An angle of
        // three points gets its corner as the single bend.
        scene.addConnectorObject(connectorThrough(points, shape.getShapeType() == T::Line ? 1 : 2), style);
        return true;
    case T::Arc:
    case T::Elliptic_Arc:
        if (!openAllowed) {
            return false;
        }
        scene.addShapeObject(shape, style);
        return true;
    case T::Arrow:
    case T::DoubleArrow:
        // Points 0 and 3 are read below, so fewer than four cannot be used.
        if (!openAllowed || points.size() < 4) {
            return false;
        }
        scene.addConnectorObject(ConnectorInfo(points[0], points[3], 1, shape.getShapeType() == T::DoubleArrow ? 1 : 0),
                                 style);
        return true;
    case T::Radical:
    case T::Sigma:
        if (!openAllowed) {
            return false;
        }
        scene.addPolylineObject(points, style);
        return true;
    // Polygon and Polyline are not tested against openAllowed; the closed-only pass instead
    // removes both from the set of enabled types.
    case T::Polygon:
        scene.addPolygonObject(points, style);
        return true;
    case T::Polyline:
        scene.addPolylineObject(points, style);
        return true;
    default:
        scene.addShapeObject(shape, style);
        return true;
    }
}

// One run of the shape recognizer over the strokes still unused. closedOnly acts twice: it narrows
// the enabled types, and it makes addObject turn down open figures that come back all the same.
void shapePass(Scene& scene, SceneStrokeVector& working, const RecognitionContext& context, bool closedOnly)
{
    if (working.empty()) {
        return;
    }
    // A copy, so narrowing the set here does not reach the caller's context or the later passes.
    ShapeTypeSet enabled = context.getEnabledShapeTypes();
    enabled.erase(T::Tick);
    if (closedOnly) {
        for (T type : ClosedShapeExclusions) {
            enabled.erase(type);
        }
    }
    const RecognitionContext passContext(context.getPPI(), enabled, 1);
    const Recognition::RecognitionResultsPtr results =
        Recognition::runRecognitionPipeline(Recognition::createRecognitionPipeline(), pointsOf(working), passContext);
    if (results) {
        for (const RecognitionResult& result : *results) {
            // Strokes are consumed only if an object was really added. After the loop the rest
            // stay for the next pass.
            if (addObject(scene, result, working, !closedOnly)) {
                markUsed(working, result.getIndexesOfGestures());
            }
        }
    }
    dropUsed(working);
}

// Same scheme as shapePass, with connectors: results index into the working list, accepted ones
// empty their strokes, and the emptied strokes are dropped at the end.
void connectorPass(Scene& scene, SceneStrokeVector& working, const RecognitionContext& context)
{
    if (working.empty()) {
        return;
    }
    const std::vector<Recognition::ConnectorRecognitionResult> results =
        Recognition::recognizeConnectors(pointsOf(working), context.getPPI());
    for (const Recognition::ConnectorRecognitionResult& result : results) {
        const SizeTVector& indexes = result.getIndexesOfGestures();
        // Type 0 adds nothing, and its strokes stay available.
        if (result.getConnectorInfo().getConnectorType() == 0) {
            continue;
        }
        const SceneStrokeStyle* style =
            !indexes.empty() && indexes.back() < working.size() ? &working[indexes.back()].style : nullptr;
        // The object is added before its strokes are emptied; markUsed clears only points, so the
        // style pointer still holds at this call.
        scene.addConnectorObject(result.getConnectorInfo(), style);
        markUsed(working, indexes);
    }
    dropUsed(working);
}

}  // namespace

bool SceneRecognizer::recognize(Scene& scene, const SceneStrokeVector& strokes, const RecognitionContext& context,
                                int mode) const
{
    if (mode == SceneRecognitionMode_None || strokes.empty()) {
        return false;
    }
    // Success is judged by the growth of the scene, so objects that were there before do not
    // count.
    const std::size_t before = scene.getChildCount();
    try {
        // The passes empty and drop strokes, so they work on a copy and the caller's strokes stay
        // as they were.
        SceneStrokeVector working = strokes;
        for (SceneStroke& stroke : working) {
            // A point without a position says nothing about the drawing, and no stage could place it.
            stroke.points.erase(std::remove_if(stroke.points.begin(), stroke.points.end(),
                                               [](const PointF& p) { return !std::isfinite(p.x) || !std::isfinite(p.y); }),
                                stroke.points.end());
            // Runs after the filter above, so it sees only finite coordinates.
            Recognition::removeLoopInPlace(stroke.points);
        }
        switch (mode) {
        case SceneRecognitionMode_Shapes:
            shapePass(scene, working, context, false);
            break;
        case SceneRecognitionMode_Connectors:
            connectorPass(scene, working, context);
            break;
        // The order decides who gets a stroke. Closed shapes go first, connectors pick from what
        // is left, and the last pass offers the remainder to all enabled shape types, open ones
        // included.
        case SceneRecognitionMode_ShapesAndConnectors:
            shapePass(scene, working, context, true);
            connectorPass(scene, working, context);
            shapePass(scene, working, context, false);
            break;
        // An unknown mode adds nothing, so the result is false.
        default:
            break;
        }
    } catch (...) {
        // The caller is a Java thread: nothing may unwind into it. Objects added so far stay.
    }
    // True also when an exception ended the work early but at least one object had been added.
    return scene.getChildCount() > before;
}

// Turns one object into strokes, one per link segment and all in the object's style. An index out
// of range gives an empty list.
SceneStrokeVector SceneConverter::convert2Strokes(const Scene& scene, std::size_t index) const
{
    SceneStrokeVector strokes;
    if (index >= scene.getChildCount()) {
        return strokes;
    }
    const boost::shared_ptr<SceneObjectImpl> object = scene.getChildImpl(index);
    const RecognitionAlgorithms::CurveSegmentVector& segments = object->getLinkSegments();
    const SceneStrokeStyle& style = object->getStrokeStyle();
    for (const RecognitionAlgorithms::CurveSegment& segment : segments) {
        SceneStroke stroke(PointFVector(), style);
        if (segment.isArc()) {
            segment.arc.samplePoints(stroke.points, 128);
        } else if (segment.isLine()) {
            const PointF& p1 = segment.line.p1;
            const PointF& p2 = segment.line.p2;
            // Five evenly spaced points, ends included: a line from 0 to 8 gives 0, 2, 4, 6 and 8.
            stroke.points = {p1, (p1 * 3.0f + p2) / 4.0f, (p1 + p2) / 2.0f, (p1 + p2 * 3.0f) / 4.0f, p2};
        } else if (segment.isBezier()) {
            segment.bezier.samplePoints(stroke.points, 128);
        }
        // Added even if the segment was of none of the three kinds and the stroke has no points,
        // so strokes and segments match by index.
        strokes.push_back(stroke);
    }
    return strokes;
}

// Entry i belongs to child i of the scene. An object without segments still gets an empty entry,
// which keeps the positions aligned.
std::vector<SceneStrokeVector> SceneConverter::convert2Strokes(const Scene& scene) const
{
    std::vector<SceneStrokeVector> all;
    for (std::size_t i = 0; i < scene.getChildCount(); ++i) {
        all.push_back(convert2Strokes(scene, i));
    }
    return all;
}

}  // namespace Beautifier
}  // namespace NRR
