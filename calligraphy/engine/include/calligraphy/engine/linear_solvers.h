// The two small linear solvers of the Bezier toolkit: Cramer's rule for 2 x 2 systems and a
// Jacobi iteration whose scratch comes from the engine pool.
#ifndef CALLIGRAPHY_ENGINE_LINEAR_SOLVERS_H
#define CALLIGRAPHY_ENGINE_LINEAR_SOLVERS_H

// Solves [[a, b], [c, d]] x = r for m = (a, b, c, d). Returns 1 without writing when
// |det| < 0.01, else writes x and returns 0.
int Cramer(const double m[4], const double r[2], double x[2]);
// Jacobi iteration on the n x n row-order system a x = b, from x = 0, until no component moves
// by 0.001 or more. Returns 0 when converged, 1 after 1000 sweeps (x holds the last sweep), 9 when
// the pool cannot give the scratch (x then untouched).
int Jacobi(int n, const double* a, const double* b, double* x);

#endif  // CALLIGRAPHY_ENGINE_LINEAR_SOLVERS_H
