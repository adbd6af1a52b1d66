// Complex figures and the filtering of disabled types.
#include "scene_processors.h"

#include <algorithm>

#include <boost/make_shared.hpp>

#include "shape/recognition/complex_shape_analyzer.h"

namespace NRR {
namespace Recognition {
namespace Preprocessing {

// Wraps the clusterizer in two scene stages, each of which runs what it holds and then reworks the
// results. The complex-figures stage widens the set of enabled types for the inner run and
// combines what comes back. The filter then checks every candidate against its own context, and a
// null result passes through it unchanged.
RecognitionResultsPtr SceneStage::runInner(const VectorPointFVectors& strokes, const RecognitionContext& context) const
{
    if (next) {
        return next->process(strokes, context);
    }
    if (clusterizer) {
        return clusterizer->clusterize(strokes, context);
    }
    return RecognitionResultsPtr();
}

RecognitionResultsPtr SceneProcessorComplexFigures::process(const VectorPointFVectors& strokes,
                                                            const RecognitionContext& context)
{
    const ShapeAnalysis::RootComplexShapeInfoAnalyzer complex(context);
    // The extra types go into a copy, so the caller's context stays as it was and the filter above
    // can still reject them.
    RecognitionContext inner(context);
    inner.setInternallyEnabledShapeTypes(complex.getRequiredShapeTypes());
    return complex.analyze(runInner(strokes, inner));
}

RecognitionResultsPtr SceneProcessorFilterDisabled::process(const VectorPointFVectors& strokes,
                                                            const RecognitionContext& context)
{
    RecognitionResultsPtr results = runInner(strokes, context);
    if (!results) {
        return results;
    }
    SizeTVector removed;
    for (auto it = results->begin(); it != results->end();) {
        ShapeInfoVector& infos = it->getShapeInfos();
        const std::size_t before = infos.size();
        infos.erase(std::remove_if(infos.begin(), infos.end(),
                                   [&](const ShapeInfo& info) { return !context.isShapeAvailable(info.getShapeType()); }),
                    infos.end());
        // Only results emptied by this filter are taken out; one that arrived without candidates
        // stays.
        if (infos.size() < before && infos.empty()) {
            // The stroke indexes are saved first because erase destroys the result that holds
            // them.
            removed.insert(removed.end(), it->getIndexesOfGestures().begin(), it->getIndexesOfGestures().end());
            it = results->erase(it);
        } else {
            ++it;
        }
    }
    for (std::size_t s : removed) {
        // A stroke index from below always names one of the strokes handed in; never read past them.
        static const PointFVector noPoints;
        const PointFVector& points = s < strokes.size() ? strokes[s] : noPoints;
        // Each stroke gets a result of its own: a removed result over strokes 0 and 1 comes back
        // as two. Adding them after the loop keeps the filter from testing them.
        results->push_back(RecognitionResult({ShapeInfo(ShapeType::Unknown, points, 1.0f)}, {s}));
    }
    return results;
}

}  // namespace Preprocessing
}  // namespace Recognition
}  // namespace NRR
