// Small helpers shared by the geometry tests: readable point printing and list comparison.
#ifndef SHAPE_GEOMETRY_TESTS_TEST_HELPERS_H
#define SHAPE_GEOMETRY_TESTS_TEST_HELPERS_H

#include <ostream>

#include <gtest/gtest.h>

#include "shape/geometry/point_vector.h"
#include "shape/geometry/rect.h"

namespace NRR {
inline void PrintTo(const PointF& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }
}  // namespace NRR

namespace testhelpers {

// Every point within tol of the expected one, and the same count.
inline void expectPointsNear(const NRR::PointFVector& actual, const NRR::PointFVector& expected, float tol)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(actual[i].x, expected[i].x, tol);
        EXPECT_NEAR(actual[i].y, expected[i].y, tol);
    }
}

// Every side within tol of the expected one.
inline void expectRectNear(const NRR::RectF& actual, const NRR::RectF& expected, float tol)
{
    EXPECT_NEAR(actual.left(), expected.left(), tol);
    EXPECT_NEAR(actual.top(), expected.top(), tol);
    EXPECT_NEAR(actual.right(), expected.right(), tol);
    EXPECT_NEAR(actual.bottom(), expected.bottom(), tol);
}

}  // namespace testhelpers

#endif  // SHAPE_GEOMETRY_TESTS_TEST_HELPERS_H
