// The linking stage: keeps the free ends of connectors and polylines attached to what they touch while
// other stages move objects. The collect pass decides, per end, what it is attached to (a vertex, a
// middle point or an outline point of another object, or a junction with other ends) and records it by
// scene index; the apply pass, run after the other stages, moves every attached end onto the current
// position of what it references. The scene must hold the same objects between the two passes.
#ifndef SHAPE_BEAUTIFIER_SCENE_SHAPE_LINKER_H
#define SHAPE_BEAUTIFIER_SCENE_SHAPE_LINKER_H

#include <set>
#include <utility>
#include <vector>

#include "shape/beautifier/beautifier_settings.h"
#include "shape/beautifier/scene.h"

namespace NRR {
namespace Beautifier {

struct LinkCandidate {
    int index = 0;          // vertex or middle point index
    float parameter = 0;    // position on an outline segment
    int segmentIndex = 0;   // outline segment; 0 for vertex and middle candidates
    float distanceSq = 0;
    bool isEndJoin = false;  // an end of another polyline or connector
};

struct LinkCandidateSet {
    std::vector<LinkCandidate> vertices;
    std::vector<LinkCandidate> middles;
    std::vector<LinkCandidate> outline;
    int target = -1;  // scene index
};

struct LinkEnd {
    enum Kind { Vertex = 0, Middle = 1, OutlinePoint = 2, None = 3, Junction = 4 };

    Line direction;  // from the end's neighbouring point to the end point
    std::vector<LinkCandidateSet> candidateSets;
    int linkKind = None;
    int target = -1;       // scene index of the referenced object
    int targetIndex = 0;   // vertex, middle point or junction number
    float parameter = 0;   // position on the outline segment
    int segmentIndex = 0;
    bool isEndJoin = false;
};

// An end of another polyline or connector that an end may join, with their distance; sets of them are
// ordered by (object, vertex), the first entry for an end kept.
struct EndJoin {
    unsigned objectIndex;  // scene index
    unsigned vertexIndex;
    float distanceSq;

    bool operator<(const EndJoin& other) const
    {
        return objectIndex != other.objectIndex ? objectIndex < other.objectIndex : vertexIndex < other.vertexIndex;
    }
};

struct LinkRecord {
    LinkEnd begin;
    LinkEnd end;
    unsigned char kind = 0;     // 0 polyline, 1 connector
    unsigned char isCurve = 0;  // a curved connector
    int objectIndex = -1;
};

class SceneShapeLinker : private SceneObjectImplVisitor {
public:
    explicit SceneShapeLinker(const SceneBeautifierSettings& settings);

    // Classification, candidates, the choice per end and the junctions; true.
    bool collectLinks(Scene& scene);
    // Moves every attached end onto its reference's current position; true.
    bool applyLinks(Scene& scene);

    const std::vector<LinkRecord>& getLinks() const { return links; }
    const std::vector<std::vector<std::pair<int, int>>>& getJunctions() const { return junctions; }

private:
    // An end of a linked object: (scene index, vertex index).
    using EndKey = std::pair<unsigned, unsigned>;
    using JoinSet = std::set<EndJoin>;
    enum ObjectKind { ShapeKind, PolylineKind, PolygonKind, ConnectorKind };

    void visit(SceneObjectShapeImpl& object) override;
    void visit(SceneObjectPolylineImpl& object) override;
    void visit(SceneObjectPolygonImpl& object) override;
    void visit(SceneObjectConnectorImpl& object) override;
    void addLinkRecord(ObjectKind kind, bool isCurve);

    void gatherCandidates(Scene& scene, std::size_t r, int target, bool straight);
    void chooseLink(LinkEnd& end, std::size_t r, unsigned vertex);
    void buildJunctions(Scene& scene);
    void reduceJunction(std::size_t g);
    bool isOpenEnd(const EndKey& key, Scene& scene) const;
    LinkEnd* endOf(const EndKey& key, Scene& scene);
    const JoinSet* joinSetOf(const EndKey& key) const;
    bool joined(const EndKey& a, const EndKey& b) const;
    bool moveEnd(Scene& scene, const LinkEnd& end, PointF& position) const;

    std::vector<int> shapeIndexes;
    std::vector<int> polylineIndexes;
    std::vector<int> polygonIndexes;
    std::vector<int> connectorIndexes;
    std::vector<LinkRecord> links;
    std::vector<int> linkIndex;  // per scene object: its record, or -1
    std::vector<ObjectKind> objectKinds;
    std::vector<std::vector<JoinSet>> joinSets;  // per record, per vertex of its object
    std::vector<std::vector<std::pair<int, int>>> junctions;
    std::vector<PointF> junctionPoints;
    int currentIndex = 0;
    SceneBeautifierSettings settings;
    float maxVertexDistanceSq;
    float maxMiddleDistanceSq;
    float maxLineDistanceSq;
    float maxAngle = 1.5707964f;
};

// The linking stage run alone: both passes in a row, which snaps ends onto nearby points; true.
bool processShapeLinking(Scene& scene, const SceneBeautifierSettings& settings);

}  // namespace Beautifier
}  // namespace NRR

#endif  // SHAPE_BEAUTIFIER_SCENE_SHAPE_LINKER_H
