// The idealised forms of cubes, predefined-process boxes, waves and document symbols.
#include "shape_standardize.h"

#include "shape/analyzers/sshape_predicates.h"
#include "point_reader.h"
#include "shape/geometry/line.h"

namespace NRR {
namespace Beautifier {

namespace {

using Recognition::ShapeType;

// The front face P0..P3 made a rectangle; the back corner P4 stays.
void standardizeCube(PointFVector& p)
{
    const PointF back = p.back();
    p.pop_back();
    Recognition::SShape::rectifyQuadrilateral(p);
    p.push_back(back);
}

// The inner lines at one eighth of the box from either side.
void standardizePredefinedProcess(PointFVector& p)
{
    p[4] = p[1] + (p[2] - p[1]) / 8.0f;
    p[5] = p[0] + (p[3] - p[0]) / 8.0f;
    p[6] = p[1] + (p[2] - p[1]) * 7.0f / 8.0f;
    p[7] = p[0] + (p[3] - p[0]) * 7.0f / 8.0f;
}

// Both curves get the mean half-difference of their inner control points, mirrored about their chord
// midpoints; the end points stay.
void standardizeWave(PointFVector& p)
{
    const PointF h = ((p[1] - p[2]) + (p[6] - p[5])) / 4.0f;
    const PointF c1 = mid(p[0], p[3]);
    const PointF c2 = mid(p[4], p[7]);
    p[1] = c1 + h;
    p[2] = c1 - h;
    p[5] = c2 - h;
    p[6] = c2 + h;
}

// The wavy edge P0..P3 gets a fixed profile: its bulge stays on the side where its control point lay
// farther from the opposite edge P4P5, and its ends lie at full and at 0.85871506 of the depth.
void standardizeDocument(PointFVector& p)
{
    const Line opposite(p[4], p[5]);
    const float l = opposite.squaredDistanceTo(p[1]);
    const float m = opposite.squaredDistanceTo(p[2]);
    const PointF o = mid(p[4], p[5]);
    const PointF d = mid(p[0], p[3]) - o;
    const float deep = 1.1859013f;
    const float shallow = 0.85871506f;
    if (l > m) {
        p[1] = o + d * deep;
        p[2] = o + d * shallow;
        p[0] = p[5] + d;
        p[3] = p[4] + d * shallow;
    } else {
        p[1] = o + d * shallow;
        p[2] = o + d * deep;
        p[0] = p[5] + d * shallow;
        p[3] = p[4] + d;
    }
}

}  // namespace

void ShapeStandardize::visit(SceneObjectShapeImpl& object)
{
    Recognition::ShapeInfo& shape = object.getShapeInfo();
    const ShapeType type = shape.getShapeType();
    PointFVector points = shape.getRecognizedPoints();
    // Each form reads and writes the point layout of its type; a shorter list (Java may build a shape of
    // any type from any points) has no form to take.
    switch (type) {
    case ShapeType::Cube:
        if (points.size() < 5) {
            return;
        }
        standardizeCube(points);
        break;
    case ShapeType::FlowchartPredefinedProcess:
        if (points.size() < 8) {
            return;
        }
        standardizePredefinedProcess(points);
        break;
    case ShapeType::Wave:
        if (points.size() < 8) {
            return;
        }
        standardizeWave(points);
        break;
    case ShapeType::FlowchartDocument:
        if (points.size() < 6) {
            return;
        }
        standardizeDocument(points);
        break;
    default:
        return;
    }
    shape = Recognition::ShapeInfo(type, points, shape.getRelevance());
    object.invalidateLinkSegments();
}

bool processShapeStandardize(Scene& scene)
{
    ShapeStandardize standardize;
    for (std::size_t i = 0; i < scene.getChildCount(); ++i) {
        scene.getChildImpl(i)->accept(static_cast<SceneObjectImplVisitor&>(standardize));
    }
    return true;
}

}  // namespace Beautifier
}  // namespace NRR
