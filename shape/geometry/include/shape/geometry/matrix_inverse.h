// In-place inversion of a small square matrix of doubles (the conic fit's 6 x 6 scatter matrix).
#ifndef SHAPE_GEOMETRY_MATRIX_INVERSE_H
#define SHAPE_GEOMETRY_MATRIX_INVERSE_H

#include <vector>

namespace NRR {

using MatrixRows = std::vector<std::vector<double>>;

// Gauss-Jordan elimination with full pivoting; false, with the matrix partly reduced, when a pivot's
// magnitude is below 2.220446049250313e-16 or the matrix is not square.
bool invertMatrix(MatrixRows& m);

}  // namespace NRR

#endif  // SHAPE_GEOMETRY_MATRIX_INVERSE_H
