// Registration of the composite analyzers and the window search.
#include "root_composite_analyzer.h"

#include <algorithm>

#include <boost/make_shared.hpp>

#include "shape/analyzers/analyzer_catalogue.h"

namespace NRR {
namespace Recognition {

// Owns the composite analyzers, keyed by type, and searches a list of stroke models for a run of
// neighbours that one of them accepts. Each window is copied into a slice and offered to the
// analyzers in the order of the type values. The search stops at the first window with a candidate
// the context makes available, and the caller uses the window to learn which models were used.
RootCompositeAnalyzer::RootCompositeAnalyzer(const RecognitionContext& recognitionContext)
    : context(&recognitionContext)
{
    registerAll();
}

void RootCompositeAnalyzer::registerAll()
{
    for (const CompositeAnalyzerSlot& slot : compositeAnalyzerSlots()) {
        // An empty wantedFor list means the analyzer is registered whatever the context asks for.
        const bool wanted = slot.wantedFor.empty() ||
                            std::any_of(slot.wantedFor.begin(), slot.wantedFor.end(),
                                        [&](ShapeType t) { return context->shouldRecognize(t); });
        if (wanted && slot.create != nullptr) {
            registerAnalyzer(slot.type, slot.create());
        }
    }
}

void RootCompositeAnalyzer::registerAnalyzer(ShapeType type, const boost::shared_ptr<ICompositeAnalyzer>& analyzer)
{
    analyzersByType[type] = analyzer;
}

void RootCompositeAnalyzer::removeType(ShapeType type) { analyzersByType.erase(type); }

RecognitionItemPtr RootCompositeAnalyzer::analyze(const std::vector<RecognitionAlgorithms::ShapePartsInfo>& models,
                                                  Window& window)
{
    const unsigned n = static_cast<unsigned>(models.size());
    if (n == 0) {
        return RecognitionItemPtr();
    }
    // Three models give the windows [0,3), [0,2) and [1,3); seven start with [0,5), [1,6) and
    // [2,7). The lower limit is at least 1, so the unsigned size never wraps below zero.
    const unsigned largest = n >= 2 ? std::min(n, 5u) : 1u;
    const unsigned smallest = n >= 2 ? 2u : 1u;
    for (unsigned size = largest; size >= smallest; --size) {
        for (unsigned start = 0; start + size <= n; ++start) {
            // Set before the analysis, so after a null result it merely holds the last window
            // tried.
            window = Window(start, start + size);
            const std::vector<RecognitionAlgorithms::ShapePartsInfo> slice(models.begin() + start,
                                                                           models.begin() + start + size);
            RecognitionItemPtr result;
            for (const auto& registration : analyzersByType) {
                const RecognitionItemPtr item = registration.second->analyze(slice, *context);
                if (!item) {
                    continue;
                }
                item->sortByRelevance();
                ShapeInfoVector kept;
                for (const ShapeInfo& info : item->getShapeInfos()) {
                    if (context->isShapeAvailable(info.getShapeType())) {
                        kept.push_back(info);
                    }
                }
                // The item is reused when nothing was filtered out; otherwise a new one carries
                // just the kept candidates, in order of relevance.
                if (kept.size() == item->getShapeInfos().size()) {
                    result = item;
                } else if (!kept.empty()) {
                    result = boost::make_shared<RecognitionItem>();
                    result->getShapeInfos() = kept;
                }
                // The first analyzer to return an item settles the window, even if filtering left
                // none of its candidates.
                break;
            }
            if (result) {
                return result;
            }
            if (context->getRecognitionMode() == 0) {
                return RecognitionItemPtr();
            }
        }
    }
    return RecognitionItemPtr();
}

}  // namespace Recognition
}  // namespace NRR
