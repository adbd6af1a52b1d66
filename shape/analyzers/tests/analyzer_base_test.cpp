// Default scoring of the single-stroke analyzers: from score to relevance and acceptance, the area and
// polyline scores, and the null item of a rejected candidate.
#include <gtest/gtest.h>

#include "shape/analyzers/analyzer_base.h"

namespace NRR {
namespace Recognition {
namespace SmartLines {
namespace {

using T = ShapeType;
using RecognitionAlgorithms::ShapePart;
using RecognitionAlgorithms::ShapePartsInfo;

// Proposes the candidate it is given, with a weight and threshold of the test's choice.
class Probe : public AnalyzerBase {
public:
    Probe(bool area, float weight, float threshold) : AnalyzerBase(area), weight(weight), threshold(threshold) {}
    RecognitionItemPtr analyze(const ShapePartsInfo&, const RecognitionContext&) override { return RecognitionItemPtr(); }
    float getWeight(ShapeType) const override { return weight; }
    float getThreshold(ShapeType) const override { return threshold; }

private:
    float weight;
    float threshold;
};

// A model whose points are exactly the given polygon (one part per side), so that its mask is the
// mask of that polygon over its own bounds.
ShapePartsInfo polygonModel(const PointFVector& polygon, bool closed)
{
    RecognitionAlgorithms::ShapePartVector parts;
    for (std::size_t k = 1; k < polygon.size(); ++k) {
        ShapePart part(polygon, static_cast<int>(k - 1), static_cast<int>(k));
        part.segment = part.chord;
        parts.push_back(part);
    }
    return ShapePartsInfo(parts, polygon, 0, closed);
}

TEST(AnalyzerBase, AreaScoreToRelevance)
{
    // A tetrahedron's outline of these points is the square (0,0) (100,0) (100,100) (0,100) in the
    // stroke's own order, so both masks are the same: the area score is exactly 1.
    const ShapePartsInfo square = polygonModel({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, true);
    const PointFVector same{{0, 0}, {100, 100}, {100, 0}, {0, 100}};
    const PointFVector far{{500, 500}, {600, 600}, {600, 500}, {500, 600}};
    const ShapePartsInfo dot = polygonModel({{5, 5}, {5, 5}}, false);
    // A flat stroke: no sample lies on its zero-height mask, whatever the candidate.
    const ShapePartsInfo flat = polygonModel({{0, 50}, {100, 50}}, false);
    struct Row {
        const char* name;
        const ShapePartsInfo* stroke;
        PointFVector candidate;
        float weight;
        float threshold;
        float relevance;  // 0: rejected
    };
    const Row rows[] = {
        {"score 0 gets the floor 0.2", &square, far, 1.0f, 0.2f, 0.2f},
        {"score 0 under the default threshold", &square, far, 1.0f, 0.6f, 0.0f},
        {"exact cover: 1 / 1.1", &square, same, 1.0f, 0.6f, 1.0f / 1.1f},
        {"weighted 1.1 is 1.0", &square, same, 1.1f, 0.6f, 1.0f},
        {"weighted 2 is 1.0", &square, same, 2.0f, 0.6f, 1.0f},
        // 0.66 / 1.1 = 0.6 reaches the default threshold; 0.65 / 1.1 does not.
        {"weighted 0.66 reaches 0.6", &square, same, 0.66f, 0.6f, 0.6f},
        {"weighted 0.65 stays below 0.6", &square, same, 0.65f, 0.6f, 0.0f},
        // Neither rectangle is proper: no sample, score 0 (weight 1.1 would turn a score of 1 into 1.0).
        {"no valid rectangle", &dot, {{5, 5}, {5, 5}, {5, 5}, {5, 5}}, 1.1f, 0.2f, 0.2f},
        {"zero-height stroke samples the candidate only", &flat, same, 1.1f, 0.2f, 0.2f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Probe probe(true, row.weight, row.threshold);
        const ShapeInfo scored = probe.computeScore(*row.stroke, T::Tetrahedron, row.candidate);
        const RecognitionItemPtr item = probe.createRecognitionItem(*row.stroke, T::Tetrahedron, row.candidate);
        if (row.relevance == 0.0f) {
            EXPECT_FALSE(scored.isValid());
            EXPECT_FALSE(item);  // null, not an empty item
            continue;
        }
        EXPECT_EQ(scored.getShapeType(), T::Tetrahedron);
        EXPECT_FLOAT_EQ(scored.getRelevance(), row.relevance);
        ASSERT_TRUE(item);
        ASSERT_EQ(item->getShapeInfos().size(), 1u);
        EXPECT_FLOAT_EQ(item->getShapeInfos()[0].getRelevance(), row.relevance);
    }
}

TEST(AnalyzerBase, PolylineScore)
{
    PointFVector straight;
    for (int k = 0; k <= 20; ++k) {
        straight.emplace_back(5.0f * static_cast<float>(k), 0.0f);
    }
    const ShapePartsInfo stroke = polygonModel(straight, false);
    const Probe probe(false, 1.0f, 0.6f);
    // The line through the stroke: every point of either lies on the other.
    EXPECT_FLOAT_EQ(probe.computeScore(stroke, T::Line, {{0, 0}, {100, 0}}).getRelevance(), 1.0f / 1.1f);
    // A parallel line 10 px away over a 100 px stroke: mean distance 10, a tenth of the length: score 0.
    const ShapeInfo off = probe.computeScore(stroke, T::Line, {{0, 10}, {100, 10}});
    EXPECT_FALSE(off.isValid());
    EXPECT_FLOAT_EQ(Probe(false, 1.0f, 0.2f).computeScore(stroke, T::Line, {{0, 10}, {100, 10}}).getRelevance(), 0.2f);
    // Half as far: similarity 0.5, relevance 0.5 / 1.1.
    EXPECT_NEAR(Probe(false, 1.0f, 0.2f).computeScore(stroke, T::Line, {{0, 5}, {100, 5}}).getRelevance(), 0.5f / 1.1f,
                1e-5f);
}

}  // namespace
}  // namespace SmartLines
}  // namespace Recognition
}  // namespace NRR
