// The complex-figure pass: components and running sums of their codes, the range search, and the
// assembly that lets larger fusions win over the smaller ones they overlap.
#include "shape/recognition/complex_shape_analyzer.h"

#include <algorithm>
#include <limits>

#include <boost/make_shared.hpp>

namespace NRR {
namespace Recognition {
namespace ShapeAnalysis {

namespace {

// Stands for one result in the search for figures, through a single chosen candidate. The index
// leads back to the full result, whose strokes and other candidates are needed when the output is
// built.
struct Component {
    ShapeInfo shape;
    std::size_t result;  // index into the sorted result list
};

// A figure found over the component range [first, end), so end - first is its size. Fusions may
// overlap until the assembly picks among them.
struct Fusion {
    ShapeInfoVector shapes;
    std::size_t first;
    std::size_t end;  // one past the last component
};

// A result without stroke indexes sorts last instead of reading an index it does not have.
std::size_t firstStroke(const RecognitionResult& r)
{
    const SizeTVector& indexes = r.getIndexesOfGestures();
    return indexes.empty() ? std::numeric_limits<std::size_t>::max() : indexes.front();
}

}  // namespace

RootComplexShapeInfoAnalyzer::RootComplexShapeInfoAnalyzer(const RecognitionContext& recognitionContext)
    : context(recognitionContext)
{
    registerSlots(complexAnalyzerSlots());
}

RootComplexShapeInfoAnalyzer::RootComplexShapeInfoAnalyzer(const RecognitionContext& recognitionContext,
                                                           const std::vector<ComplexAnalyzerSlot>& slots)
    : context(recognitionContext)
{
    registerSlots(slots);
}

// An analyzer is created only if its figure type may be recognised, so the component types of
// unwanted figures do not enter the required set either.
void RootComplexShapeInfoAnalyzer::registerSlots(const std::vector<ComplexAnalyzerSlot>& slots)
{
    for (const ComplexAnalyzerSlot& slot : slots) {
        if (context.shouldRecognize(slot.fusedType)) {
            addAnalyzer(slot.create());
        }
    }
}

// One analyzer object is shared by all the keys it accepts. Analyzers under the same key stay in
// registration order, which matters because the first one to accept a group wins.
void RootComplexShapeInfoAnalyzer::addAnalyzer(const ComplexAnalyzerPtr& analyzer)
{
    const std::set<ShapeType>& required = analyzer->getRequiredShapeTypes();
    requiredTypes.insert(required.begin(), required.end());
    for (CombinationKey key : analyzer->getAcceptedCombinations()) {
        analyzersByKey[key].push_back(analyzer);
    }
}

std::set<ShapeType> RootComplexShapeInfoAnalyzer::getRequiredShapeTypes() const { return requiredTypes; }

RecognitionResultsPtr RootComplexShapeInfoAnalyzer::analyze(const RecognitionResultsPtr& results) const
{
    // A null list or a single result goes back as it is, before any sorting.
    if (!results || results->size() < 2) {
        return results;
    }
    RecognitionResults& list = *results;
    // Equal first strokes keep their order.
    std::stable_sort(list.begin(), list.end(), [](const RecognitionResult& a, const RecognitionResult& b) {
        return firstStroke(a) < firstStroke(b);
    });

    std::vector<Component> components;
    std::vector<CombinationKey> sums;  // running sum up to and including each component
    std::vector<std::size_t> passThrough;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const ShapeInfoVector& candidates = list[i].getShapeInfos();
        // The first candidate with a nonzero category code represents the result; later candidates
        // are not tried as components.
        const auto it = std::find_if(candidates.begin(), candidates.end(), [](const ShapeInfo& s) {
            return getShapeCategoryCode(s.getShapeType()) != 0;
        });
        if (it == candidates.end()) {
            // A result without a usable candidate is set aside and does not interrupt a run: the
            // components before and after it become neighbours.
            passThrough.push_back(i);
            continue;
        }
        components.push_back(Component{*it, i});
        // Running sums give the key of any range by one subtraction. With codes 1, 8 and 8 the
        // sums are 1, 9 and 17, and the last two components have the key 17 - 1 = 16. A sum does
        // not depend on order, so strokes drawn in a different order reach the same analyzers.
        sums.push_back((sums.empty() ? 0 : sums.back()) + getShapeCategoryCode(it->getShapeType()));
    }
    if (components.size() < 2) {
        return results;
    }

    std::vector<Fusion> fusions;
    for (std::size_t e = 1; e < components.size(); ++e) {
        // The earliest start that keeps the run within MaxComponents. For e = 9 it is 10 - 7 = 3,
        // giving components 3 to 9; for e = 3 it is 0, and the comparison first avoids an unsigned
        // wrap.
        const std::size_t firstStart = e + 1 > MaxComponents ? e + 1 - MaxComponents : 0;
        // Starts move towards e, so the longest run ending here is tried first. As s stays below
        // e, a run has at least two components.
        for (std::size_t s = firstStart; s < e; ++s) {
            const CombinationKey key = sums[e] - (s == 0 ? 0 : sums[s - 1]);
            const auto entry = analyzersByKey.find(key);
            if (entry == analyzersByKey.end()) {
                continue;
            }
            ShapeInfoVector group;
            for (std::size_t k = s; k <= e; ++k) {
                group.push_back(components[k].shape);
            }
            bool accepted = false;
            for (const ComplexAnalyzerPtr& analyzer : entry->second) {
                // Analyzers are shared objects that hold the density as state, so it is set before
                // they measure anything.
                analyzer->setPPI(context.getPPI());
                ShapeInfoVector fused = analyzer->analyze(group);
                // A matching key only shows that the right kinds of shapes are present; an empty
                // answer means this analyzer refused the group, and the next one under the key
                // gets its turn. The figure actually returned is also checked against the context,
                // besides the type tested at registration.
                if (!fused.empty() && context.isShapeAvailable(fused.front().getShapeType())) {
                    fusions.push_back(Fusion{fused, s, e + 1});
                    accepted = true;
                    break;
                }
            }
            // Shorter runs with the same end are dropped once a longer one has been accepted, so
            // each end contributes at most one fusion.
            if (accepted) {
                break;
            }
        }
    }
    if (fusions.empty()) {
        return results;
    }

    // Larger fusions first; equal sizes keep the order in which they were found.
    std::stable_sort(fusions.begin(), fusions.end(),
                     [](const Fusion& a, const Fusion& b) { return a.end - a.first > b.end - b.first; });
    std::vector<bool> taken(components.size(), false);
    auto fused = boost::make_shared<RecognitionResults>();
    for (const Fusion& f : fusions) {
        if (std::any_of(taken.begin() + f.first, taken.begin() + f.end, [](bool t) { return t; })) {
            continue;
        }
        SizeTVector strokes;
        for (std::size_t k = f.first; k < f.end; ++k) {
            taken[k] = true;
            const SizeTVector& indexes = list[components[k].result].getIndexesOfGestures();
            // Indexes are appended component by component and not sorted: members with strokes {0,
            // 3} and {1, 2} give 0, 3, 1, 2.
            strokes.insert(strokes.end(), indexes.begin(), indexes.end());
        }
        fused->push_back(RecognitionResult(f.shapes, strokes));
    }
    // Components outside the chosen fusions return as their whole results, with all candidates.
    // The new list therefore holds fusions by falling size, then these, then the results set
    // aside, and is no longer in stroke order.
    for (std::size_t k = 0; k < components.size(); ++k) {
        if (!taken[k]) {
            fused->push_back(list[components[k].result]);
        }
    }
    for (std::size_t i : passThrough) {
        fused->push_back(list[i]);
    }
    return fused;
}

}  // namespace ShapeAnalysis
}  // namespace Recognition
}  // namespace NRR
