// Determinant of a small square matrix of doubles, by Gaussian elimination with partial pivoting.
#ifndef SHAPE_GEOMETRY_DETERMINANT_H
#define SHAPE_GEOMETRY_DETERMINANT_H

#include <vector>

namespace NRR {

// The matrix as a vector of rows; a pivot below 2.22e-16 makes the determinant 0.
double determinant(std::vector<std::vector<double>> rows);

}  // namespace NRR

#endif  // SHAPE_GEOMETRY_DETERMINANT_H
