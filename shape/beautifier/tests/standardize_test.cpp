// Standardizing: the idealised forms of predefined-process boxes, cubes, waves and document symbols,
// the types left alone, short point lists, and which outlines are invalidated.
#include <gtest/gtest.h>

#include "shape_standardize.h"
#include "scene_test_helpers.h"

namespace NRR {
namespace Beautifier {
namespace {

using Recognition::ShapeInfo;
using Recognition::ShapeType;

SceneObjectShapeImpl& shapeAt(Scene& scene, std::size_t i) { return *toShapeImpl(*scene.getChildImpl(i)); }

void expectPoints(const PointFVector& actual, const PointFVector& expected, float tol = 1e-4f)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t k = 0; k < actual.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "point " << k);
        scenetest::expectPoint(actual[k], expected[k], tol);
    }
}

// Expected points worked out by hand from each form's rule.
TEST(StandardizeTest, IdealisedForms)
{
    struct Row {
        const char* name;
        ShapeType type;
        PointFVector drawn;
        PointFVector expected;
    };
    const Row rows[] = {
        // The inner lines go to one eighth of the box from either side, whatever they were.
        {"predefined process", ShapeType::FlowchartPredefinedProcess,
         {{0, 0}, {0, 50}, {100, 50}, {100, 0}, {20, 48}, {9, 3}, {80, 51}, {91, -2}},
         {{0, 0}, {0, 50}, {100, 50}, {100, 0}, {12.5f, 50}, {12.5f, 0}, {87.5f, 50}, {87.5f, 0}}},
        // Control points already mirrored about their chord midpoints with one offset.
        {"symmetric wave", ShapeType::Wave,
         {{0, 0}, {10, -10}, {20, 10}, {30, 0}, {30, 0}, {50, 10}, {40, -10}, {60, 0}},
         {{0, 0}, {10, -10}, {20, 10}, {30, 0}, {30, 0}, {50, 10}, {40, -10}, {60, 0}}},
        // h = ((-10, -20) + (-12, -20)) / 4 = (-5.5, -10) about C1 = (15, 0) and C2 = (45, 0).
        {"uneven wave", ShapeType::Wave,
         {{0, 0}, {10, -12}, {20, 8}, {30, 0}, {30, 0}, {52, 10}, {40, -10}, {60, 0}},
         {{0, 0}, {9.5f, -10}, {20.5f, 10}, {30, 0}, {30, 0}, {50.5f, 10}, {39.5f, -10}, {60, 0}}},
        // P1 lies farther from the edge P4P5 than P2: O = (50, 0), D = (0, 80); the bulge stays at P1.
        {"document, bulge at P1", ShapeType::FlowchartDocument,
         {{0, 80}, {33, 100}, {66, 60}, {100, 80}, {100, 0}, {0, 0}},
         {{0, 80}, {50, 94.872104f}, {50, 68.697205f}, {100, 68.697205f}, {100, 0}, {0, 0}}},
        {"document, bulge at P2", ShapeType::FlowchartDocument,
         {{0, 80}, {33, 60}, {66, 100}, {100, 80}, {100, 0}, {0, 0}},
         {{0, 68.697205f}, {50, 68.697205f}, {50, 94.872104f}, {100, 80}, {100, 0}, {0, 0}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Scene scene;
        scene.addShapeObject(ShapeInfo(row.type, row.drawn, 0.7f));
        ASSERT_TRUE(processShapeStandardize(scene));
        const ShapeInfo& shape = shapeAt(scene, 0).getShapeInfo();
        EXPECT_EQ(shape.getShapeType(), row.type);
        EXPECT_EQ(shape.getRelevance(), 0.7f);
        expectPoints(shape.getRecognizedPoints(), row.expected);
    }
}

TEST(StandardizeTest, CubeFrontFaceBecomesRectangle)
{
    const PointFVector drawn = {{0, 0}, {103, 4}, {98, 62}, {-3, 57}, {130, 30}};
    Scene scene;
    const ShapeInfo given(ShapeType::Cube, drawn, 0.55f);
    scene.addShapeObject(given);
    ASSERT_TRUE(processShapeStandardize(scene));
    const ShapeInfo& cube = shapeAt(scene, 0).getShapeInfo();
    EXPECT_EQ(cube.getRelevance(), 0.55f);
    const PointFVector p = cube.getRecognizedPoints();
    ASSERT_EQ(p.size(), 5u);
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(testing::Message() << "corner " << k);
        EXPECT_NEAR(PointF::cosAngle(p[(k + 1) % 4] - p[k], p[(k + 3) % 4] - p[k]), 0.0f, 1e-5f);
        EXPECT_LT(PointF::distance(p[k], drawn[k]), 6.0f);  // kept where it was drawn
    }
    scenetest::expectPoint(p[4], drawn[4], 0.0f);
    // The scene's shape has geometry of its own now: the caller's ShapeInfo keeps the drawn points.
    expectPoints(given.getRecognizedPoints(), drawn, 0.0f);
}

TEST(StandardizeTest, OtherTypesAndShortListsUnchanged)
{
    const PointFVector wave = {{0, 0}, {10, -12}, {20, 8}, {30, 0}, {30, 0}, {52, 10}, {40, -10}, {60, 0}};
    const PointFVector document = {{0, 80}, {33, 100}, {66, 60}, {100, 80}, {100, 0}, {0, 0}};
    struct Row {
        const char* name;
        ShapeType type;
        PointFVector points;
    };
    const Row rows[] = {
        {"wave fusion", ShapeType::Wave_Fusion, wave},
        {"document fusion", ShapeType::FlowchartDocument_Fusion, document},
        {"rectangle", ShapeType::Rect, scenetest::box()},
        // Shorter than the type's layout (Java may build any shape): no form to take.
        {"cube of four points", ShapeType::Cube, scenetest::box()},
        {"predefined process of seven points", ShapeType::FlowchartPredefinedProcess, PointFVector(wave.begin(), wave.begin() + 7)},
        {"wave of seven points", ShapeType::Wave, PointFVector(wave.begin(), wave.begin() + 7)},
        {"document of five points", ShapeType::FlowchartDocument, PointFVector(document.begin(), document.begin() + 5)},
        {"wave without points", ShapeType::Wave, PointFVector()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Scene scene;
        scene.addShapeObject(ShapeInfo(row.type, row.points));
        ASSERT_TRUE(processShapeStandardize(scene));
        expectPoints(shapeAt(scene, 0).getShapeInfo().getRecognizedPoints(), row.points, 0.0f);
    }

    Scene empty;
    EXPECT_TRUE(processShapeStandardize(empty));
}

// Only a standardized shape drops its outline. Each shape's points are changed behind the scene's back
// after its outline was built: an outline that was not invalidated still shows the old points.
TEST(StandardizeTest, OnlyStandardizedShapesAreInvalidated)
{
    Scene scene;
    scene.addShapeObject(ShapeInfo(ShapeType::Rect, scenetest::box()));
    scene.addShapeObject(ShapeInfo(ShapeType::FlowchartPredefinedProcess,
                                   {{0, 0}, {0, 50}, {100, 50}, {100, 0}, {20, 48}, {9, 3}, {80, 51}, {91, -2}}));
    const PointF shift(500, 0);
    for (std::size_t i = 0; i < 2; ++i) {
        ASSERT_FALSE(scene.getChildImpl(i)->getLinkSegments().empty());
    }
    for (std::size_t i = 0; i < 2; ++i) {
        PointFVector moved = shapeAt(scene, i).getShapeInfo().getRecognizedPoints();
        for (PointF& p : moved) {
            p = p + shift;
        }
        shapeAt(scene, i).getShapeInfo().setRecognizedPoints(moved);
    }
    ASSERT_TRUE(processShapeStandardize(scene));
    // The rectangle's outline is the stale one at x 0..100; the box's new one lies at x 500..600.
    EXPECT_LT(shapeAt(scene, 0).getLinkSegments().front().line.p1.x, 101.0f);
    int lines = 0;
    for (const auto& segment : shapeAt(scene, 1).getLinkSegments()) {
        if (segment.isLine()) {
            EXPECT_GE(segment.line.p1.x, 499.0f);
            ++lines;
        }
    }
    EXPECT_GT(lines, 0);
}

}  // namespace
}  // namespace Beautifier
}  // namespace NRR
