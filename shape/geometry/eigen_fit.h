// Shared pieces of the constrained least-squares fits: the eigenvector of the largest real eigenvalue,
// and the candidate coefficient vectors of a scatter matrix by its rank.
#ifndef SHAPE_GEOMETRY_EIGEN_FIT_H
#define SHAPE_GEOMETRY_EIGEN_FIT_H

#include <cfloat>
#include <cmath>
#include <vector>

#include <Eigen/Dense>
#include <Eigen/Eigenvalues>

namespace NRR {
namespace RecognitionAlgorithms {

// Real parts of the eigenvector whose eigenvalue is real, non-zero and of the largest magnitude (the
// first on ties); false when there is none.
template <int N>
bool largestRealEigenvector(const Eigen::Matrix<float, N, N>& m, Eigen::Matrix<float, N, 1>& out)
{
    const Eigen::EigenSolver<Eigen::Matrix<float, N, N>> solver(m, true);
    if (solver.info() != Eigen::Success) {
        return false;
    }
    float best = -FLT_MAX;
    int chosen = -1;
    for (int i = 0; i < N; ++i) {
        const std::complex<float> lambda = solver.eigenvalues()(i);
        if (lambda.imag() == 0.0f && lambda.real() != 0.0f && std::fabs(lambda.real()) > best) {
            best = std::fabs(lambda.real());
            chosen = i;
        }
    }
    if (chosen < 0) {
        return false;
    }
    out = solver.eigenvectors().col(chosen).real();
    return true;
}

// The eigen solver is the slowest code in this library to compile: each size is instantiated once, in
// the fit that uses it (line_fit.cpp, conic_fit.cpp), and every other includer links to that copy.
extern template bool largestRealEigenvector<3>(const Eigen::Matrix<float, 3, 3>&, Eigen::Matrix<float, 3, 1>&);
extern template bool largestRealEigenvector<6>(const Eigen::Matrix<float, 6, 6>&, Eigen::Matrix<float, 6, 1>&);

// The coefficient vectors a constrained fit tries, in order: for a full-rank scatter matrix S the
// largest real eigenvector of S^-1 * K; for rank 0 the unit vectors; otherwise the kernel columns of S.
template <int N>
std::vector<Eigen::Matrix<float, N, 1>> fitCandidates(const Eigen::Matrix<float, N, N>& scatter,
                                                      const Eigen::Matrix<float, N, N>& constraint)
{
    using Vector = Eigen::Matrix<float, N, 1>;
    std::vector<Vector> candidates;
    const Eigen::FullPivLU<Eigen::Matrix<float, N, N>> lu(scatter);
    const int rank = static_cast<int>(lu.rank());
    if (rank == N) {
        Vector v;
        if (largestRealEigenvector<N>(lu.inverse() * constraint, v)) {
            candidates.push_back(v);
        }
    } else if (rank == 0) {
        for (int i = 0; i < N; ++i) {
            candidates.push_back(Vector::Unit(i));
        }
    } else {
        const Eigen::MatrixXf kernel = lu.kernel();
        for (Eigen::Index c = 0; c < kernel.cols(); ++c) {
            candidates.push_back(kernel.col(c));
        }
    }
    return candidates;
}

}  // namespace RecognitionAlgorithms
}  // namespace NRR

#endif  // SHAPE_GEOMETRY_EIGEN_FIT_H
