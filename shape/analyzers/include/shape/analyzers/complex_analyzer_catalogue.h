// The fusion analyzers of the complex-figure pass in the order the driver registers them, each with the
// figure type that the request must let it recognise.
#ifndef SHAPE_ANALYZERS_COMPLEX_ANALYZER_CATALOGUE_H
#define SHAPE_ANALYZERS_COMPLEX_ANALYZER_CATALOGUE_H

#include <functional>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "shape/analyzers/complex_shape_analyzer_base.h"

namespace NRR {
namespace Recognition {
namespace ShapeAnalysis {

using ComplexAnalyzerPtr = boost::shared_ptr<ComplexShapeInfoAnalyzerBase>;

struct ComplexAnalyzerSlot {
    ShapeType fusedType;
    std::function<ComplexAnalyzerPtr()> create;
};

// Cylinder, donut, rectangular and oval callouts, wave, document, hexagram.
const std::vector<ComplexAnalyzerSlot>& complexAnalyzerSlots();

}  // namespace ShapeAnalysis
}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_ANALYZERS_COMPLEX_ANALYZER_CATALOGUE_H
