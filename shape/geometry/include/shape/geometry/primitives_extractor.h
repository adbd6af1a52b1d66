// Primitive extraction: one stroke's polyline becomes an ordered list of straight and arc parts. The
// chain is: find sharp corners, merge corners that lie close together, thin and resample between
// corners, then cut the direction curve into runs, fit each run and merge or drop the results.
#ifndef SHAPE_GEOMETRY_PRIMITIVES_EXTRACTOR_H
#define SHAPE_GEOMETRY_PRIMITIVES_EXTRACTOR_H

#include <vector>

#include "shape/geometry/fit_params.h"
#include "shape/geometry/rect.h"
#include "shape/geometry/recognition_context.h"
#include "shape/geometry/shape_part.h"
#include "workmem/work_arena.h"

namespace NRR {
namespace RecognitionAlgorithms {

struct PrimitivesExtractionParams {
    PrimitivesExtractionParams();

    // The parameters for a stroke with this bounding rectangle at the context's density: a stroke less
    // than 0.45 inch across is sampled more finely and merged more readily.
    static PrimitivesExtractionParams forStroke(const Recognition::RecognitionContext& context, const RectF& box);

    float cornerAngle;          // largest vertex angle that still counts as a corner (radians)
    float cornerMergeDistance;  // corners closer than this are merged (pixels)
    float thinningDistance;     // a point this close to the previous kept one is dropped
    float resampleStep;         // target spacing of the resampled points
    float directionJump;        // direction change (radians) that splits the direction curve
    float straightMergeCos;     // smallest turn cosine for merging two straight parts
    float mixedMergeCos;        // ... a straight part with an arc, or arcs bulging to opposite sides
    float minPartLength;        // shorter parts are dropped or frozen
    float lengthSimilarity;     // size ratio under which two part lengths count as similar
    float bumpMinLength;        // factor of the stroke's mean extent for straight parts checked for a bump
    float bumpMinHeight;        // smallest bump height relative to the part's length
    float bumpBalance;          // size ratio the two halves of a bumped part must meet
};

class PrimitivesExtractor {
public:
    // Most points the resampling may produce for one stroke; absurdly long strokes get a coarser step
    // instead of an unbounded point list. 1024 steps are 41 inches of ink at the step of a large shape
    // (0.04 inch) and 10 inches for a shape under half an inch (0.01 inch): more than any drawn shape
    // has. The scores that compare every point of a stroke with every segment of a model grow with
    // the square of this count: at 65536 points one recognition took minutes.
    static const unsigned MaxResampledPoints = 1u << 10;

    explicit PrimitivesExtractor(const PrimitivesExtractionParams& params);

    // Index 0, every index whose near and wide vertex angles are both sharp, and the last index.
    void findSharpCorners(const PointFVector& points, std::vector<unsigned>& corners) const;
    // Clusters of close corners collapse to their sharpest member; corners near the start are dropped
    // and those near the end replaced by the end.
    void mergeCloseCorners(const PointFVector& points, std::vector<unsigned>& corners) const;
    // Thins the points, then divides every corner-to-corner stretch into equal pieces of about
    // resampleStep; every corner survives exactly.
    void resampleBetweenCorners(const PointFVector& points, const std::vector<unsigned>& corners,
                                PointFVector& resampled, std::vector<unsigned>& resampledCorners) const;
    // The parts of the polyline (straight only unless allowArcs); they need not cover every point.
    ShapePartVector extract(const PointFVector& points, const std::vector<unsigned>& corners, bool allowArcs) const;
    // The same parts in a list of the current work arena (workmem::CurrentArena), for a caller that
    // keeps them no longer than its call: a scribble's thousands of parts then reuse the pages of
    // the calls before it.
    workmem::WorkVector<ShapePart> extractWork(const PointFVector& points, const std::vector<unsigned>& corners,
                                               bool allowArcs) const;

    // Fits a line, or an arc when allowed, to the part's range; whether one fits.
    bool fitPart(const PointFVector& points, ShapePart& part, bool allowArcs) const;
    // Fits the range, or splits it at its point farthest from the chord and fits the halves.
    void fitRange(const PointFVector& points, unsigned first, unsigned last, bool allowArcs,
                  ShapePartVector& parts) const;

    const PrimitivesExtractionParams& getParams() const { return params; }

private:
    // Over ShapePartVector and the work arena's lists alike. extractInto fills an empty list.
    template <typename Parts>
    void extractInto(const PointFVector& points, const std::vector<unsigned>& corners, bool allowArcs,
                     Parts& parts) const;
    template <typename Parts>
    void fitRangeInto(const PointFVector& points, unsigned first, unsigned last, bool allowArcs, Parts& parts) const;
    template <typename Parts>
    void mergeAndClean(const PointFVector& points, Parts& parts, bool allowArcs) const;
    template <typename Parts>
    void splitBumps(const PointFVector& points, Parts& parts) const;

    LineArcFitParams lineArcFitParams;
    EllipseFitParams ellipseFitParams;
    PrimitivesExtractionParams params;
};

}  // namespace RecognitionAlgorithms
}  // namespace NRR

#endif  // SHAPE_GEOMETRY_PRIMITIVES_EXTRACTOR_H
