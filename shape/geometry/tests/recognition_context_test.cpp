// The recognition context: which types are disabled, reportable and recognised, and what a copy
// shares with its source.
#include <gtest/gtest.h>

#include "shape/geometry/recognition_context.h"

namespace NRR {
namespace Recognition {
namespace {

// Covers a context built without a type list, with an empty list, and with a list and a mode.
TEST(RecognitionContext, DisabledTypesByConstructor)
{
    const RecognitionContext byDefault(160.0f);
    for (ShapeType type : defaultDisabledShapeTypes()) {
        EXPECT_FALSE(byDefault.isShapeAvailable(type));
        EXPECT_FALSE(byDefault.shouldRecognize(type));
    }
    for (ShapeType type : allShapeTypes()) {
        if (supportedShapeTypes().count(type) == 0) {
            EXPECT_FALSE(byDefault.isShapeAvailable(type)) << shapeTypeId(type);
        }
    }
    // Everything but the 9 default-disabled types and Unknown.
    EXPECT_EQ(byDefault.getEnabledShapeTypes().size(), 109u - 9u - 1u);

    // An explicit empty list enables nothing, unlike leaving the list out, which applies the
    // defaults. Unknown is still recognised.
    const RecognitionContext none(160.0f, ShapeTypeVector{});
    EXPECT_TRUE(none.getEnabledShapeTypes().empty());
    EXPECT_TRUE(none.shouldRecognize(ShapeType::Unknown));

    // The repeated Circle collapses to one entry and Unknown is dropped, leaving a set of one.
    const RecognitionContext circles(0.0f, ShapeTypeVector{ShapeType::Circle, ShapeType::Circle, ShapeType::Unknown}, 3);
    EXPECT_EQ(circles.getEnabledShapeTypes(), ShapeTypeSet{ShapeType::Circle});
    EXPECT_TRUE(circles.shouldRecognize(ShapeType::Circle));
    EXPECT_FALSE(circles.shouldRecognize(ShapeType::Ellipse));
    EXPECT_EQ(circles.getRecognitionMode(), 3);
    EXPECT_EQ(circles.getPPI(), 0.0f);  // stored as given
}

TEST(RecognitionContext, InternallyEnabledTypesStayWithTheSource)
{
    RecognitionContext source(240.0f, ShapeTypeVector{ShapeType::Circle}, 2);
    source.setInternallyEnabledShapeTypes({ShapeType::Ellipse});
    // An internally enabled type is recognised but not reported as available, so the two queries
    // differ for Ellipse.
    EXPECT_TRUE(source.shouldRecognize(ShapeType::Ellipse));
    EXPECT_FALSE(source.isShapeAvailable(ShapeType::Ellipse));

    // The copy has to come after the internal types are set, or the last check would prove
    // nothing.
    const RecognitionContext copy(source);
    EXPECT_EQ(copy.getPPI(), 240.0f);
    EXPECT_EQ(copy.getRecognitionMode(), 2);
    EXPECT_TRUE(copy.isShapeAvailable(ShapeType::Circle));
    EXPECT_FALSE(copy.shouldRecognize(ShapeType::Ellipse));
}

}  // namespace
}  // namespace Recognition
}  // namespace NRR
