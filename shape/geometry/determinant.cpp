// Elimination on a copy: the largest pivot in each column (the first on ties); every row swap flips
// the sign.
#include "determinant.h"

#include <cmath>
#include <utility>

#include "shape/geometry/tolerance.h"

namespace NRR {

double determinant(std::vector<std::vector<double>> rows)
{
    const std::size_t n = rows.size();
    double result = 1.0;
    for (std::size_t col = 0; col < n; ++col) {
        std::size_t pivot = col;
        for (std::size_t r = col + 1; r < n; ++r) {
            if (std::fabs(rows[r][col]) > std::fabs(rows[pivot][col])) {
                pivot = r;
            }
        }
        if (!(std::fabs(rows[pivot][col]) >= TightDoubleTolerance)) {
            return 0.0;
        }
        if (pivot != col) {
            std::swap(rows[pivot], rows[col]);
            result = -result;
        }
        for (std::size_t r = col + 1; r < n; ++r) {
            const double factor = rows[r][col] / rows[col][col];
            for (std::size_t k = col; k < n; ++k) {
                rows[r][k] -= factor * rows[col][k];
            }
        }
        result *= rows[col][col];
    }
    return result;
}

}  // namespace NRR
