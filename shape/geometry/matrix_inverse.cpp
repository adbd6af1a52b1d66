// Gauss-Jordan inversion with full pivoting: the pivot is the largest remaining entry (the first in
// row-major order on ties); the column swaps implied by the row choice are undone at the end.
#include "shape/geometry/matrix_inverse.h"

#include <cmath>
#include <utility>

#include "shape/geometry/tolerance.h"

namespace NRR {

// Inverts m in place, with no second matrix beside it. An empty matrix counts as inverted. A
// non-square one is refused before any change, but a failed pivot search returns with m already
// partly reduced, so the caller must discard it.
bool invertMatrix(MatrixRows& m)
{
    const std::size_t n = m.size();
    for (const std::vector<double>& row : m) {
        if (row.size() != n) {
            return false;
        }
    }
    std::vector<std::size_t> rowOf(n);
    std::vector<std::size_t> columnOf(n);
    std::vector<bool> used(n, false);
    for (std::size_t step = 0; step < n; ++step) {
        double best = -1.0;
        std::size_t pivotRow = 0;
        std::size_t pivotColumn = 0;
        for (std::size_t r = 0; r < n; ++r) {
            if (used[r]) {
                continue;
            }
            for (std::size_t c = 0; c < n; ++c) {
                // NaN never compares greater, so it is never picked; best then stays -1 if nothing
                // else is left, and the check below fails.
                if (!used[c] && std::fabs(m[r][c]) > best) {
                    best = std::fabs(m[r][c]);
                    pivotRow = r;
                    pivotColumn = c;
                }
            }
        }
        if (!(best >= TightDoubleTolerance)) {
            return false;
        }
        // One flag serves row and column, because the swap below moves the pivot onto the
        // diagonal.
        used[pivotColumn] = true;
        if (pivotRow != pivotColumn) {
            std::swap(m[pivotRow], m[pivotColumn]);
        }
        rowOf[step] = pivotRow;
        columnOf[step] = pivotColumn;
        const double inverse = 1.0 / m[pivotColumn][pivotColumn];
        // Storing 1 before scaling leaves the reciprocal in this slot: a pivot of 4 becomes 0.25.
        m[pivotColumn][pivotColumn] = 1.0;
        for (double& v : m[pivotColumn]) {
            v *= inverse;
        }
        for (std::size_t r = 0; r < n; ++r) {
            if (r == pivotColumn) {
                continue;
            }
            const double factor = m[r][pivotColumn];
            // Cleared first so that the subtraction leaves this column's entry of the inverse
            // here.
            m[r][pivotColumn] = 0.0;
            for (std::size_t c = 0; c < n; ++c) {
                m[r][c] -= m[pivotColumn][c] * factor;
            }
        }
    }
    // Swaps must be undone last to first. {{0,2},{4,0}} is reduced to {{0.25,0},{0,0.5}}, and
    // swapping its columns gives {{0,0.25},{0.5,0}}.
    for (std::size_t step = n; step-- > 0;) {
        if (rowOf[step] != columnOf[step]) {
            for (std::size_t r = 0; r < n; ++r) {
                std::swap(m[r][rowOf[step]], m[r][columnOf[step]]);
            }
        }
    }
    return true;
}

}  // namespace NRR
