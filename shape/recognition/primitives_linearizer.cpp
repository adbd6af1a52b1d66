// Per-stroke preparation and decomposition, and the collection of a cluster's results.
#include "primitives_linearizer.h"

#include <algorithm>
#include <cmath>

#include <boost/make_shared.hpp>

#include "shape/geometry/pixel_density.h"
#include "shape/geometry/primitives_extractor.h"
#include "shape/geometry/stroke_ends_trimmer.h"
#include "shape/geometry/work_lists.h"
#include "shape/recognition/analysis_units.h"

namespace NRR {
namespace Recognition {
namespace Preprocessing {

using RecognitionAlgorithms::PrimitivesExtractionParams;
using RecognitionAlgorithms::PrimitivesExtractor;
using RecognitionAlgorithms::ShapePartsInfo;
using RecognitionAlgorithms::ShapePart;
using RecognitionAlgorithms::ShapePartVector;

namespace {

float polylineLength(const PointFVector& points)
{
    float length = 0.0f;
    for (std::size_t k = 1; k < points.size(); ++k) {
        length += PointF::distance(points[k - 1], points[k]);
    }
    return length;
}

// One pass of three-point averaging over points that lie close to a neighbour; each average reads the
// previous point as already replaced.
void smoothDensePoints(PointFVector& points)
{
    const float closeDistance = 20.0f;  // pixels, whatever the density
    for (std::size_t k = 1; k + 1 < points.size(); ++k) {
        if (PointF::distance(points[k - 1], points[k]) < closeDistance ||
            PointF::distance(points[k + 1], points[k]) < closeDistance) {
            points[k] = PointF((points[k - 1].x + points[k].x + points[k + 1].x) / 3.0f,
                               (points[k - 1].y + points[k].y + points[k + 1].y) / 3.0f);
        }
    }
}

}  // namespace

PrimitivesLinearizer::PrimitivesLinearizer(const ShapePartsProcessorPtr& nextProcessor) : next(nextProcessor) {}

RecognitionResultsPtr PrimitivesLinearizer::linearize(const RawStrokes& strokes, const RecognitionContext& context,
                                                      int clusterNumber)
{
    RecognitionResultsPtr output = boost::make_shared<RecognitionResults>();
    const float ppi = effectivePPI(context.getPPI());
    std::vector<ShapePartsInfo> models;
    models.reserve(strokes.size());

    // A stroke's copy, its resampled points and their corners are the kept lists of the recognizer
    // running (if any); they never leave this loop.
    using RecognitionAlgorithms::IndexSlot;
    using RecognitionAlgorithms::PointSlot;
    RecognitionAlgorithms::KeptPoints keptPoints(static_cast<std::size_t>(PointSlot::DecomposedStroke));
    RecognitionAlgorithms::KeptPoints keptResampled(static_cast<std::size_t>(PointSlot::ResampledStroke));
    RecognitionAlgorithms::KeptIndexes keptCorners(IndexSlot::Corners);
    RecognitionAlgorithms::KeptIndexes keptResampledCorners(IndexSlot::ResampledCorners);
    for (const RecognitionAlgorithms::RawStrokePtr& stroke : strokes) {
        if (stroke->getPoints().size() < 2) {
            continue;
        }
        PointFVector& points = *keptPoints;
        points.assign(stroke->getPoints().begin(), stroke->getPoints().end());
        std::vector<unsigned>& corners = *keptCorners;
        // Taken at their largest size at once: lists grown by doubling would leave their smaller
        // blocks behind in the C library's heap, in a different place on every call. Emptied first
        // (findSharpCorners would empty it anyway), so that growing it copies no corners of the last
        // stroke.
        corners.clear();
        corners.reserve(points.size());
        const RectF box = RectF::boundingRect(points);
        const PrimitivesExtractor extractor(PrimitivesExtractionParams::forStroke(context, box));
        const float size = std::max(box.getWidth(), box.getHeight());
        const RecognitionAlgorithms::StrokeEndsTrimmer trimmer(std::min(0.35f * size, 0.07f * ppi), 0.2f);

        extractor.findSharpCorners(points, corners);
        if (static_cast<float>(corners.size()) / static_cast<float>(points.size()) > 0.1f &&
            polylineLength(points) / static_cast<float>(corners.size()) < 0.07f * ppi) {
            smoothDensePoints(points);
            extractor.findSharpCorners(points, corners);
        }
        trimmer.trim(points, corners);
        extractor.mergeCloseCorners(points, corners);
        PointFVector& resampled = *keptResampled;
        std::vector<unsigned>& resampledCorners = *keptResampledCorners;
        resampled.reserve(corners.size() + PrimitivesExtractor::MaxResampledPoints);
        resampledCorners.reserve(corners.size());
        extractor.resampleBetweenCorners(points, corners, resampled, resampledCorners);
        if (resampled.size() < 2 || (resampled.size() == 2 && PointF::compare(resampled[0], resampled[1]))) {
            continue;
        }
        // A scribble's parts are only counted: they stay in the work arena's list.
        const workmem::WorkVector<ShapePart> parts = extractor.extractWork(resampled, resampledCorners, true);
        if (parts.empty()) {
            continue;
        }
        if (parts.size() <= MaxPartsPerStroke) {
            models.emplace_back(ShapePartVector(parts.begin(), parts.end()), resampled,
                                static_cast<unsigned>(stroke->getIndex()), false);
        } else {
            output->push_back(RecognitionResult({ShapeInfo(ShapeType::Unknown, stroke->getPoints(), 1.0f)},
                                                {static_cast<std::size_t>(stroke->getIndex())}));
        }
    }

    // Strokes negligible within the cluster: short against the mean, the cluster's size and 0.12 inch.
    if (!models.empty()) {
        float total = 0.0f;
        RectF united;
        bool any = false;
        for (const ShapePartsInfo& model : models) {
            total += model.getTotalLength();
            const RectF& b = model.getBounds();
            if (b.right() > b.left() && b.bottom() > b.top()) {
                united = any ? RectF::mergeBounds(united, b) : b;
                any = true;
            }
        }
        const float a = 0.1f * total / static_cast<float>(models.size());
        const float b = 0.15f * std::max(united.getWidth(), united.getHeight());
        const float c = 0.12f * ppi;
        models.erase(std::remove_if(models.begin(), models.end(),
                                    [&](const ShapePartsInfo& model) {
                                        const float l = model.getTotalLength();
                                        return l < c && l < a && l < b;
                                    }),
                     models.end());
    }

    if (!models.empty()) {
        ShapePartsAnalysis analysis(models, clusterNumber, context, true);
        if (next) {
            forwardToNext(*next, analysis, context);
        }
        output->insert(output->end(), analysis.results->begin(), analysis.results->end());
        for (const StrokeAnalysisUnit& unit : analysis.units) {
            output->insert(output->end(), unit.results->begin(), unit.results->end());
        }
    }
    return output;
}

}  // namespace Preprocessing
}  // namespace Recognition
}  // namespace NRR
