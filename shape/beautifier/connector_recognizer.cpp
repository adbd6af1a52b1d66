// The connector recognizer: stroke models, the all-strokes and per-stroke readings, arrowheads, the
// final checks.
#include "shape/beautifier/connector_recognizer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "shape/analyzers/part_cleanup.h"
#include "arrowhead_analysis.h"
#include "connector_path.h"
#include "separate_arrowheads.h"
#include "shape/geometry/pixel_density.h"
#include "shape/geometry/primitives_extractor.h"
#include "shape/geometry/recognition_context.h"
#include "shape/geometry/shape_type.h"
#include "shape/geometry/stroke_ends_trimmer.h"
#include "shape/recognition/recognition_pipeline.h"
#include "shape/recognition/stroke_joining.h"

namespace NRR {
namespace Recognition {

namespace {

using RecognitionAlgorithms::ShapePart;
using RecognitionAlgorithms::ShapePartsInfo;
using RecognitionAlgorithms::ShapePartVector;
using Models = std::vector<ShapePartsInfo>;

// Retraced lines: two neighbouring chords this parallel, whose mean length is this many times the
// distance of their middles, are one line drawn twice.
const float RetraceCos = 0.982f;
// For chords of 100 and 90 the mean is 95, so their middles must lie closer than about 38.8.
// RetraceCos allows about 11 degrees between the two directions.
const float RetraceSpread = 2.45f;
// Arc length over chord length. A circular arc passes this ratio at roughly 103 degrees of sweep;
// flatter arcs are close enough to their chord to be treated like lines.
const float BulgingArcRatio = 1.15f;
// Leftover pieces of a model read as one connector must be small and near its ends.
const float LeftoverLengthShare = 0.8f;
// Measured on the mean part length of a piece against the mean segment length of the body. It
// rejects a piece only together with LeftoverLengthShare, whereas either of the next two limits
// rejects on its own.
const float LeftoverSegmentShare = 0.77f;
const float LeftoverSizeShare = 0.56f;
const float LeftoverReach = 1.6f;
// Barb pairs that mark how far an arrowhead reaches from a connector end.
const float BarbMeetShare = 0.2f;
const float BarbAimAngle = 0.61086524f;  // 35 degrees
// Two barbs of 20 give a summed length of 40 and so a reach of 30.
const float BarbReachShare = 0.75f;

PointF mid(const PointF& a, const PointF& b) { return (a + b) * 0.5f; }

// The ellipse test comes first because a part without a valid ellipse is a plain line, whose arc
// length means nothing here.
bool isBulgingArc(const ShapePart& p)
{
    return p.arc.getEllipse().isValid() && p.arc.length() / p.chord.length() > BulgingArcRatio;
}

// Removes parts first..last; nothing when the span holds no parts (first above last).
void removeSpan(ShapePartsInfo& model, unsigned first, unsigned last)
{
    // The count is signed so that first = last + 1 gives 0; in unsigned arithmetic a larger gap
    // would wrap to a huge count.
    const long count = static_cast<long>(last) - static_cast<long>(first) + 1;
    for (long k = 0; k < count; ++k) {
        // The index stays at first because each removal moves the following part down into its
        // place.
        model.removePart(first);
    }
}

// Begin point, bend points, end point, so there are at least two entries. For a type 3 connector
// the bend points are control points, which makes this the control polygon and not the curve
// itself.
PointFVector pathOf(const ConnectorInfo& c)
{
    PointFVector path{c.getBeginPoint()};
    const PointFVector& bends = c.bendPoints();
    path.insert(path.end(), bends.begin(), bends.end());
    path.push_back(c.getEndPoint());
    return path;
}

// For a type 3 connector the result is the length of the control polygon, which is never shorter
// than the curve.
float pathLength(const ConnectorInfo& c)
{
    const PointFVector path = pathOf(c);
    float length = 0.0f;
    for (std::size_t k = 1; k < path.size(); ++k) {
        length += PointF::distance(path[k - 1], path[k]);
    }
    return length;
}

// The plain mean of the path's points, not weighted by segment length, so closely spaced bends
// pull it towards them. The division needs no guard because the path has at least two points.
PointF pathCentre(const ConnectorInfo& c)
{
    const PointFVector path = pathOf(c);
    PointF sum(0, 0);
    for (const PointF& p : path) {
        sum += p;
    }
    return sum / static_cast<float>(path.size());
}

// Whether the parts the body left are small pieces near its ends: each is traced in turn.
bool leftoversArePieces(const ShapePartsInfo& model, const ConnectorInfo& con)
{
    // Pieces are removed from a copy because the caller still needs the leftover parts to build
    // the arrowheads.
    ShapePartsInfo rest = model;
    const RectF& box = model.getBounds();
    // Mean of the box's width and height, a single measure of scale for the model passed in.
    const float size = (std::fabs(box.right() - box.left()) + std::fabs(box.bottom() - box.top())) / 2.0f;
    const float s1 = pathLength(con);
    // A path with n bends has n + 1 segments, so this is the mean segment length of the body.
    const float segment = s1 / static_cast<float>(con.bendPoints().size() + 1);
    while (true) {
        unsigned f2 = 0;
        unsigned l2 = 0;
        const ConnectorInfo n = traceConnectorPath(rest, f2, l2, true);
        if (n.getConnectorType() == 0) {
            break;
        }
        const long count = static_cast<long>(l2) - static_cast<long>(f2) + 1;
        if (count <= 0) {
            return false;  // a span of no parts would trace the same piece for ever
        }
        const float s2 = pathLength(n);
        const float a2 = s2 / static_cast<float>(count);
        const PointF centre = pathCentre(n);
        // Say the body is one segment of 300, size is 100 and a piece has two parts of 40 each.
        // Then s2 / s1 is 0.27, a2 is 40 and a2 / size is 0.4, so the piece passes if its centre
        // is within 64 of either end.
        if ((s2 / s1 > LeftoverLengthShare && a2 / segment > LeftoverSegmentShare) || a2 / size > LeftoverSizeShare ||
            (PointF::distance(con.getBeginPoint(), centre) > LeftoverReach * a2 &&
             PointF::distance(con.getEndPoint(), centre) > LeftoverReach * a2)) {
            return false;
        }
        removeSpan(rest, f2, l2);
    }
    // The loop also stops when the remaining parts cannot be traced as a path; such parts count as
    // unexplained and fail the model.
    return !rest.hasParts();
}

// How far the arrowhead at each end reaches: three quarters of the summed length of a barb pair
// that meets near the end, opens across the end's line and aims along it.
void headReach(const ShapePartVector& parts, const Line& lineB, const Line& lineF, const PointF& b, const PointF& f,
               float& mB, float& mF)
{
    // FLT_MAX means that no barb pair has been found yet, which lets the first match win the
    // comparison in reach; later matches only lower the value.
    mB = FLT_MAX;
    mF = FLT_MAX;
    for (std::size_t j = 0; j < parts.size(); ++j) {
        for (std::size_t k = 0; k < parts.size(); ++k) {
            if (j == k) {
                continue;
            }
            const float s = parts[j].chord.length() + parts[k].chord.length();
            const PointF x = Line::intersection(parts[j].chord, parts[k].chord);
            // Orients a chord to start at the end nearer the meeting point, so that p1 is the
            // barb's root and p2 its free tip whichever way it was drawn.
            const auto turned = [&x](const Line& l) {
                return PointF::distance(l.p2, x) <= PointF::distance(l.p1, x) ? Line(l.p2, l.p1) : l;
            };
            const Line cj = turned(parts[j].chord);
            const Line ck = turned(parts[k].chord);
            // The comparisons are negated so that a NaN distance skips the pair too. With barbs of
            // 20 and 20, both roots must lie within 8 of the meeting point.
            if (!(PointF::distance(cj.p1, x) < BarbMeetShare * s) || !(PointF::distance(ck.p1, x) < BarbMeetShare * s)) {
                continue;
            }
            // The sum of the two unit vectors points midway between the barbs, regardless of their
            // lengths.
            const Line bisector(x, x + PointF::normalized(cj.p2 - x) + PointF::normalized(ck.p2 - x));
            const auto reach = [&](const Line& line, const PointF& end, float& m) {
                // Opposite signs from sideOf put the two tips on different sides of the
                // connector's line, which excludes pairs that both lean one way. The smallest
                // matching reach is kept.
                if (line.sideOf(cj.p2) * line.sideOf(ck.p2) < 0 && PointF::distance(end, x) < s &&
                    bisector.isParallelTo(line, BarbAimAngle) && BarbReachShare * s < m) {
                    m = BarbReachShare * s;
                }
            };
            reach(lineB, b, mB);
            reach(lineF, f, mF);
        }
    }
    // Without a barb pair the reach becomes 0, and since the caller compares with a strict
    // less-than, no part can then be assigned to that end.
    if (mB == FLT_MAX) {
        mB = 0.0f;
    }
    if (mF == FLT_MAX) {
        mF = 0.0f;
    }
}

// One stroke read as a connector with its arrowhead parts chosen by reach; type 0 when parts remain.
ConnectorInfo connectorOfStroke(ShapePartsInfo& model)
{
    unsigned first = 0;
    unsigned last = 0;
    ConnectorInfo con = traceConnectorPath(model, first, last, true);
    if (con.getConnectorType() == 0) {
        return con;
    }
    const PointF b = con.getBeginPoint();
    const PointF f = con.getEndPoint();
    Line lineB;
    Line lineF;
    // A Bezier curve leaves its end points towards the neighbouring control points, so these lines
    // give its directions there. Other types use the chords of the outermost body parts, which
    // must be read before removeSpan deletes them.
    if (con.getConnectorType() == 3) {
        lineB = Line(b, con.bendPoints().front());
        lineF = Line(f, con.bendPoints().back());
    } else {
        lineB = model.getParts()[first].chord;
        lineF = model.getParts()[last].chord;
    }
    removeSpan(model, first, last);
    float mB = 0.0f;
    float mF = 0.0f;
    if (model.hasParts()) {
        headReach(model.getParts(), lineB, lineF, b, f, mB, mF);
    }
    ShapePartVector beginHead;
    ShapePartVector endHead;
    // Walking from the last part to the first keeps the indexes still to be visited valid after a
    // removal.
    for (long k = model.hasParts() ? static_cast<long>(model.getParts().size()) - 1 : -1; k >= 0; --k) {
        // Copied, because the part is removed from the model below.
        const ShapePart part = model.getParts()[static_cast<std::size_t>(k)];
        // Both chord ends must lie within reach, so a long line that merely starts at the
        // connector's end stays in the model. A part within reach of both ends goes to the begin
        // head.
        if (PointF::distance(part.chord.p1, b) < mB && PointF::distance(part.chord.p2, b) < mB) {
            beginHead.push_back(part);
        } else if (PointF::distance(part.chord.p1, f) < mF && PointF::distance(part.chord.p2, f) < mF) {
            endHead.push_back(part);
        } else {
            continue;
        }
        model.removePart(static_cast<unsigned>(k));
    }
    analyzeArrowheads(model, beginHead, endHead, con);
    // Parts that neither the body nor the arrowheads took mean that this reading does not explain
    // the stroke; recognizeConnectors then tries connectorFromModel.
    if (model.hasParts()) {
        return ConnectorInfo();
    }
    return con;
}

// Ascending squared begin-to-end distance, NaN last, so that bad input cannot break the sort.
bool shorterConnector(const ConnectorRecognitionResult& x, const ConnectorRecognitionResult& y)
{
    const auto key = [](const ConnectorRecognitionResult& r) {
        const PointF d = r.getConnectorInfo().getEndPoint() - r.getConnectorInfo().getBeginPoint();
        return d.x * d.x + d.y * d.y;
    };
    const float kx = key(x);
    const float ky = key(y);
    // NaN is never less than anything, itself included, which keeps the ordering strict and weak
    // as the sort requires.
    if (std::isnan(kx)) {
        return false;
    }
    return std::isnan(ky) || kx < ky;
}

// One unwanted end type is enough to reject the whole connector, even when its body type is
// accepted.
bool isRejected(const ConnectorInfo& c)
{
    const auto listed = [](const std::vector<int>& list, int value) {
        return std::find(list.begin(), list.end(), value) != list.end();
    };
    return c.getConnectorType() == 0 || listed(rejectedConnectorTypes(), c.getConnectorType()) ||
           listed(rejectedConnectorPointTypes(), c.getBeginPointType()) ||
           listed(rejectedConnectorPointTypes(), c.getEndPointType());
}

}  // namespace

std::vector<ConnectorRecognitionResult> ConnectorRecognizer::recognize(const VectorPointFVectors& strokes, float ppi) const
{
    // The loops are removed from copies, stroke by stroke, so the number and order of strokes stay
    // the same and the returned indexes fit the caller's list.
    VectorPointFVectors copies = strokes;
    for (PointFVector& stroke : copies) {
        removeLoopInPlace(stroke);
    }
    return recognizeConnectors(copies, ppi);
}

Models buildStrokeModels(const VectorPointFVectors& strokes, float ppi)
{
    RecognitionAlgorithms::PrimitivesExtractionParams params;
    params.cornerAngle = 1.7453293f;  // 100 degrees
    // Lengths that depend on the screen go through scaleByPPI; thinningDistance is passed
    // unscaled.
    params.cornerMergeDistance = scaleByPPI(0.0175f, ppi);
    params.thinningDistance = 0.01f;
    params.resampleStep = scaleByPPI(0.04f, ppi);
    params.directionJump = 0.65f;
    params.straightMergeCos = 0.3f;
    params.mixedMergeCos = 0.7f;
    params.minPartLength = scaleByPPI(0.05f, ppi);
    params.lengthSimilarity = 0.1f;
    const RecognitionAlgorithms::PrimitivesExtractor extractor(params);
    const RecognitionAlgorithms::StrokeEndsTrimmer trimmer(scaleByPPI(0.09f, ppi), 0.2f);

    Models models;
    for (std::size_t i = 0; i < strokes.size(); ++i) {
        // Skipped strokes leave gaps in the stroke indexes: if stroke 1 of three is a single
        // point, the two models carry indexes 0 and 2.
        if (strokes[i].size() < 2) {
            continue;
        }
        PointFVector points = strokes[i];
        std::vector<unsigned> corners;
        // The corners are positions in points, so the two are passed on as a pair: trimming and
        // merging take both, and resampling produces a new pair on which the extraction works.
        extractor.findSharpCorners(points, corners);
        trimmer.trim(points, corners);
        extractor.mergeCloseCorners(points, corners);
        PointFVector resampled;
        std::vector<unsigned> resampledCorners;
        extractor.resampleBetweenCorners(points, corners, resampled, resampledCorners);
        // A stroke that shrinks to one spot has no direction to build a part from.
        if (resampled.size() < 2 || (resampled.size() == 2 && PointF::compare(resampled[0], resampled[1]))) {
            continue;
        }
        const ShapePartVector parts = extractor.extract(resampled, resampledCorners, true);
        if (!parts.empty()) {
            models.emplace_back(parts, resampled, static_cast<unsigned>(i), false);
        }
    }
    return models;
}

Models joinStrokeModels(const Models& models, float ppi)
{
    RectF bounds;
    for (const ShapePartsInfo& model : models) {
        // The joining parameters are derived from the extent of the whole drawing as well as from
        // ppi, so the union must be complete before they are built.
        bounds = Preprocessing::uniteBounds(bounds, model.getBounds());
    }
    const RecognitionContext context(ppi);
    return Preprocessing::joinStrokes(Preprocessing::StrokeJoinParams::fromContext(context, bounds), models, bounds);
}

void cleanStrokeModels(Models& models)
{
    const Preprocessing::PartsMergeParams merge(0.1308997f, 0.36651915f, 0.01f);
    for (ShapePartsInfo& model : models) {
        // Merging comes first so that the retrace test compares whole lines and not fragments of
        // them.
        Preprocessing::mergeCollinearParts(merge, model);
        for (std::size_t i = 0; model.hasParts() && i < model.getParts().size(); ++i) {
            const ShapePartVector& parts = model.getParts();
            // The chord of a strongly curved arc says little about its course, so such arcs are
            // never taken for retraced lines.
            if (parts.size() < 2 || i + 1 >= parts.size() || isBulgingArc(parts[i]) || isBulgingArc(parts[i + 1])) {
                continue;
            }
            const Line& c1 = parts[i].chord;
            const Line& c2 = parts[i + 1].chord;
            const float l1 = c1.length();
            const float l2 = c2.length();
            const float cs = PointF::cosAngle(c1.p2 - c1.p1, c2.p2 - c2.p1);
            const float m = PointF::distance(mid(c1.p1, c1.p2), mid(c2.p1, c2.p2));
            // The absolute cosine accepts a line drawn back as well as one drawn again in the same
            // direction. Coinciding middles make the quotient infinite, which passes. The shorter
            // chord goes, or the first when they are equal; c1 and c2 must not be used after the
            // removal.
            if (std::fabs(cs) > RetraceCos && ((l1 + l2) / 2.0f) / m > RetraceSpread) {
                model.removePart(static_cast<unsigned>(l1 <= l2 ? i : i + 1));
            }
        }
    }
}

// The model is taken by value because its parts are used up here, while callers keep theirs.
ConnectorInfo connectorFromModel(ShapePartsInfo model, bool multiPass)
{
    unsigned first = 0;
    unsigned last = 0;
    ConnectorInfo con = traceConnectorPath(model, first, last, false);
    // Validation may change the connector, so the type is tested only afterwards.
    validateConnectorPath(con);
    if (con.getConnectorType() == 0) {
        return ConnectorInfo();
    }
    removeSpan(model, first, last);
    const PointF b = con.getBeginPoint();
    const PointF f = con.getEndPoint();
    if (multiPass && !leftoversArePieces(model, con)) {
        return ConnectorInfo();
    }
    ShapePartVector beginHead;
    ShapePartVector endHead;
    // Each leftover part goes to the end nearer its middle, and to the end head on a tie. Unlike
    // connectorOfStroke, no part is refused for its distance; only the multiPass check above
    // limits what may become an arrowhead.
    while (model.hasParts()) {
        const unsigned k = static_cast<unsigned>(model.getParts().size() - 1);
        const ShapePart part = model.getParts()[k];
        const PointF centre = mid(part.chord.p1, part.chord.p2);
        (PointF::distance(centre, b) < PointF::distance(centre, f) ? beginHead : endHead).push_back(part);
        model.removePart(k);
    }
    analyzeArrowheads(model, beginHead, endHead, con);
    return con;
}

std::vector<ConnectorRecognitionResult> recognizeConnectors(const VectorPointFVectors& strokes, float ppi)
{
    std::vector<ConnectorRecognitionResult> results;
    if (strokes.empty()) {
        return results;
    }
    const Models models = buildStrokeModels(strokes, ppi);
    // With nothing to trace, each stroke is still reported, as a type 0 result of its own.
    if (models.empty()) {
        for (std::size_t i = 0; i < strokes.size(); ++i) {
            results.emplace_back(ConnectorInfo(), SizeTVector{i});
        }
        return results;
    }

    Models joined = joinStrokeModels(models, ppi);
    cleanStrokeModels(joined);
    // All parts are gathered into one model in the order joinStrokeModels left them, since the
    // body is traced as a span of consecutive parts.
    ShapePartsInfo all;
    for (const ShapePartsInfo& model : joined) {
        all.appendParts(model, false);
    }
    const ConnectorInfo whole = connectorFromModel(all, true);
    if (whole.getConnectorType() != 0) {
        SizeTVector indexes;
        // All strokes are listed, including those too short to have a model, because the connector
        // stands for the complete input.
        for (std::size_t i = 0; i < strokes.size(); ++i) {
            indexes.push_back(i);
        }
        results.emplace_back(whole, indexes);
    } else {
        // This pass starts from the unjoined models, which still belong to one stroke each. They
        // have not been cleaned yet, hence the one-element list for cleanStrokeModels.
        for (const ShapePartsInfo& original : models) {
            Models single{original};
            cleanStrokeModels(single);
            ShapePartsInfo model = single[0];
            // connectorOfStroke removes parts from its argument even when it fails, so the second
            // reading needs an untouched copy.
            const ShapePartsInfo kept = model;
            ConnectorInfo con = connectorOfStroke(model);
            if (con.getConnectorType() == 0) {
                con = connectorFromModel(kept, false);
            }
            if (con.getConnectorType() != 0) {
                const SizeTVector indexes(original.getStrokeIndexes().begin(), original.getStrokeIndexes().end());
                results.emplace_back(con, indexes);
            }
        }
        // The arrowhead steps below receive the short connectors first; the stable sort keeps
        // stroke order among equal lengths.
        std::stable_sort(results.begin(), results.end(), shorterConnector);
        attachVArrowheads(results);
        attachStrokeArrowheads(results);
        // A result without stroke indexes no longer stands for any input, so it is dropped before
        // the final checks.
        results.erase(std::remove_if(results.begin(), results.end(),
                                     [](const ConnectorRecognitionResult& r) { return r.getIndexesOfGestures().empty(); }),
                      results.end());
    }

    std::vector<ConnectorRecognitionResult> kept;
    std::vector<bool> named(strokes.size(), false);
    for (ConnectorRecognitionResult& result : results) {
        // Needed here because connectorOfStroke does not validate its result and the arrowhead
        // steps may have edited connectors since.
        validateConnectorPath(result.getConnectorInfo());
        // The strokes of a rejected connector stay unmarked, so the last loop returns them as type
        // 0.
        if (isRejected(result.getConnectorInfo())) {
            continue;
        }
        for (std::size_t i : result.getIndexesOfGestures()) {
            if (i < named.size()) {
                named[i] = true;
            }
        }
        kept.push_back(result);
    }
    // If four strokes gave one accepted connector from strokes 0 and 2, the result is that
    // connector followed by type 0 entries for 1 and 3.
    for (std::size_t i = 0; i < strokes.size(); ++i) {
        if (!named[i]) {
            kept.emplace_back(ConnectorInfo(), SizeTVector{i});
        }
    }
    return kept;
}

}  // namespace Recognition
}  // namespace NRR
