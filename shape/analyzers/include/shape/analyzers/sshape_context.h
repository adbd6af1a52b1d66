// NRR::Recognition::SShape::SShapeContext, the polygon found in one closed stroke and everything the
// polygon analyzers read about it: the cyclic vertex list with cached side lengths, corner cosines and
// turn values, the stroke it came from, and a small list of numbers an analyzer keeps between steps.
#ifndef SHAPE_ANALYZERS_SSHAPE_CONTEXT_H
#define SHAPE_ANALYZERS_SSHAPE_CONTEXT_H

#include <vector>

#include "shape/geometry/point_vector.h"
#include "shape/geometry/shape_parts_info.h"
#include "shape/geometry/shape_type.h"

namespace NRR {
namespace Recognition {
namespace SShape {

class SShapeContext {
public:
    // strokePoints and shapePartsInfo are not owned; shapePartsInfo may be null (bare points).
    SShapeContext(const PointFVector* strokePoints, const PointFVector& vertexes, float lineRatio, float ppi,
                  const RecognitionAlgorithms::ShapePartsInfo* shapePartsInfo);

    const PointFVector& getVertexes() const { return vertexes; }
    int getVertexCount() const { return static_cast<int>(vertexes.size()); }
    // i mod n in [0, n); 0 when there are no vertexes.
    int wrapIndex(int i) const;
    // (0, 0) when there are no vertexes.
    PointF getVertex(int i) const;
    // False (nothing changed) when there are no vertexes.
    bool setVertex(int i, const PointF& p);
    void addVertex(const PointF& p);
    // Before position index (0..n; n appends).
    void insertVertex(int index, const PointF& p);
    void clearVertexes();
    // Vertex k becomes vertex 0 when 0 <= k < n (the caches are dropped); otherwise nothing happens.
    void rotateVertexes(int k);

    // NaN when there are no vertexes.
    float getSideLength(int i) const;
    float getPerimeter() const;
    float getCornerCosine(int i) const;
    // Sine of the turn at vertex i; NaN when a neighbouring edge has length 0.
    float turnSine(int i) const;
    bool isTurnPositive(int i) const;
    bool isTurnNegative(int i) const;
    // Convex within a tolerance of 1 degree.
    bool isConvex() const;
    PointF getCentroid(bool ofStroke) const;

    // The current cursor, then one step in the direction of `forward`.
    int nextCursor();
    bool isForward() const { return forward; }
    float getLineRatio() const { return lineRatio; }
    float getPPI() const { return ppi; }
    const PointFVector* getStrokePoints() const { return strokePoints; }
    const RecognitionAlgorithms::ShapePartsInfo* getShapePartsInfo() const { return shapePartsInfo; }
    ShapeType getShapeType() const { return shapeType; }
    void setShapeType(ShapeType type) { shapeType = type; }

    // 0 past the end.
    float getValue(unsigned i) const;
    unsigned getValueCount() const { return static_cast<unsigned>(values.size()); }
    // index -1 appends; an index outside the list changes nothing and gives false.
    bool setValue(float value, int index);
    void clearValues() { values.clear(); }

private:
    const std::vector<float>& sides() const;
    const std::vector<float>& cosines() const;
    const std::vector<float>& turns() const;

    bool forward = true;
    int cursor = 0;
    float lineRatio;
    // Valid exactly when their length is the vertex count; the getters refill them.
    mutable std::vector<float> sideLengths;
    mutable std::vector<float> cornerCosines;
    mutable std::vector<float> turnValues;
    std::vector<float> values;
    const PointFVector* strokePoints;
    PointFVector vertexes;
    ShapeType shapeType = ShapeType::Unknown;
    float ppi;
    const RecognitionAlgorithms::ShapePartsInfo* shapePartsInfo;
};

}  // namespace SShape
}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_ANALYZERS_SSHAPE_CONTEXT_H
