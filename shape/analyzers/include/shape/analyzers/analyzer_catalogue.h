// The catalogue of the analyzers the root analyzers register, as data: which analyzer, made by which
// factory, under which types and in which lists. An analyzer that has not been built into the library
// yet has no factory; its slot keeps its place in the order, and the registry simply has no such
// analyzer until the factory is filled in.
#ifndef SHAPE_ANALYZERS_ANALYZER_CATALOGUE_H
#define SHAPE_ANALYZERS_ANALYZER_CATALOGUE_H

#include <utility>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "shape/analyzers/analyzer_interfaces.h"

namespace NRR {
namespace Recognition {

using AnalyzerFactory = boost::shared_ptr<IAnalyzer> (*)();
using CompositeAnalyzerFactory = boost::shared_ptr<ICompositeAnalyzer> (*)();

struct SingleStrokeAnalyzerSlot {
    const char* name;
    AnalyzerFactory create;  // null until the analyzer is part of the library
    ShapeType type;
    std::vector<ShapeType> alsoFor;
    bool closedList;
    bool openList;
};

struct CompositeAnalyzerSlot {
    const char* name;
    CompositeAnalyzerFactory create;  // null until the analyzer is part of the library
    ShapeType type;
    // Registered when the context recognises any of these; always when empty.
    std::vector<ShapeType> wantedFor;
};

// The 18 single-stroke analyzers in registration order (which is also the order of both lists).
const std::vector<SingleStrokeAnalyzerSlot>& singleStrokeAnalyzerSlots();

// The 4 composite analyzers in registration order.
const std::vector<CompositeAnalyzerSlot>& compositeAnalyzerSlots();

// Recognising the first type of a pair drops the registration of the second. Symmetric pairs are
// listed both ways.
const std::vector<std::pair<ShapeType, ShapeType>>& typeExclusionPairs();

}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_ANALYZERS_ANALYZER_CATALOGUE_H
