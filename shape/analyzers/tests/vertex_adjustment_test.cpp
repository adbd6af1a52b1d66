// The rigid alignment of an idealised outline onto the drawn vertexes, and its hand-over to the
// polygon context.
#include <cmath>

#include <gtest/gtest.h>

#include "shape/analyzers/sshape_context.h"
#include "vertex_adjustment.h"

namespace NRR {
namespace Recognition {
namespace SmartLines {
namespace {

void expectNear(const PointFVector& actual, const PointFVector& expected, float tolerance)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t k = 0; k < actual.size(); ++k) {
        EXPECT_NEAR(actual[k].x, expected[k].x, tolerance) << k;
        EXPECT_NEAR(actual[k].y, expected[k].y, tolerance) << k;
    }
}

TEST(AlignToPoints, UndoesARigidMotionAndKeepsTheSize)
{
    const PointFVector target{{10, 10}, {50, 12}, {48, 40}, {8, 35}};
    for (double angle : {0.3, 2.0, -2.9}) {
        SCOPED_TRACE(angle);
        // The target turned about (0, 0) and moved: alignment must bring it back.
        PointFVector moved = target;
        for (PointF& p : moved) {
            p = PointF::rotate(p, PointF(0, 0), angle) + PointF(100, -40);
        }
        alignToPoints(moved, target);
        expectNear(moved, target, 1e-3f);
    }
    // A scaled copy keeps its size: only rotation and translation are applied.
    PointFVector half{{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    alignToPoints(half, {{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    expectNear(half, {{1, 1}, {3, 1}, {3, 3}, {1, 3}}, 1e-5f);
}

TEST(AlignToPoints, DifferentSizesAndDegenerateLists)
{
    PointFVector points{{1, 1}, {2, 2}};
    alignToPoints(points, {{0, 0}, {1, 0}, {2, 0}});
    expectNear(points, {{1, 1}, {2, 2}}, 0.0f);
    // All points on their centroid: r = 0, so only the translation applies.
    PointFVector single{{5, 5}, {5, 5}};
    alignToPoints(single, {{0, 0}, {2, 2}});
    expectNear(single, {{1, 1}, {1, 1}}, 0.0f);
}

class FixedAdjuster : public IVertexesAdjuster {
public:
    explicit FixedAdjuster(const PointFVector& result) : points(result) {}
    PointFVector adjust(const SShape::SShapeContext&) const override { return points; }

private:
    PointFVector points;
};

TEST(AdjustVertexes, ReplacesTheVertexesAlignedOrAsGiven)
{
    const PointFVector drawn{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const PointFVector ideal{{100, 100}, {110, 100}, {110, 110}, {100, 110}};
    SShape::SShapeContext context(nullptr, drawn, 1.0f, 160.0f, nullptr);
    adjustVertexes(context, FixedAdjuster(ideal), false);
    expectNear(context.getVertexes(), ideal, 0.0f);
    EXPECT_FLOAT_EQ(context.getSideLength(0), 10.0f);  // caches follow the new vertexes

    SShape::SShapeContext aligned(nullptr, drawn, 1.0f, 160.0f, nullptr);
    adjustVertexes(aligned, FixedAdjuster(ideal), true);
    expectNear(aligned.getVertexes(), drawn, 1e-4f);

    adjustVertexes(aligned, FixedAdjuster({}), true);
    EXPECT_EQ(aligned.getVertexCount(), 0);
}

}  // namespace
}  // namespace SmartLines
}  // namespace Recognition
}  // namespace NRR
