// Fixtures shared by the scene tests: a 100 x 100 box of four corners and a tolerant point check.
#ifndef SHAPE_BEAUTIFIER_TESTS_SCENE_TEST_HELPERS_H
#define SHAPE_BEAUTIFIER_TESTS_SCENE_TEST_HELPERS_H

#include <gtest/gtest.h>

#include "shape/geometry/tests/test_helpers.h"

namespace scenetest {

// Corners of the box (0, 0) - (100, 100), in order around it.
inline const NRR::PointFVector& box()
{
    static const NRR::PointFVector corners = {NRR::PointF(0, 0), NRR::PointF(100, 0), NRR::PointF(100, 100),
                                              NRR::PointF(0, 100)};
    return corners;
}

inline void expectPoint(const NRR::PointF& actual, const NRR::PointF& expected, float tol = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
}

}  // namespace scenetest

#endif  // SHAPE_BEAUTIFIER_TESTS_SCENE_TEST_HELPERS_H
