// Arc merging, arc and side tests and the rounded-end outlines of the analyzers of rounded shapes.
#include "shape/analyzers/outline_constructions.h"

#include <algorithm>
#include <cmath>

#include "shape/geometry/arc_range_fit.h"
#include "shape/geometry/ellipse_range_fit.h"
#include "shape/geometry/fit_params.h"

namespace NRR {
namespace Recognition {
namespace SmartLines {

namespace {

// Supplies the analyzers of rounded shapes with arc merging, relation tests between arcs and
// lines, and regular outlines. Parts can be split into lines and arcs, the arcs shared out between
// two end lines, and each end's arcs merged and checked by checkRoundedEnds, whose style number
// selects both the shape type and the signs in buildRoundedEndsOutline. The functions keep no
// state: results come back as values or through reference parameters. Failure shows as false, as
// an invalid arc or as the infinite point, so callers must test before they use a result.
const float Cos50 = static_cast<float>(std::cos(50.0 * M_PI / 180.0));  // 0.6427876
const float MaxEndArcSweep = static_cast<float>(230.0 * M_PI / 180.0);  // 4.0142574

PointF midpoint(const PointF& a, const PointF& b) { return PointF((a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f); }

float squaredDistance(const PointF& a, const PointF& b)
{
    const PointF d = b - a;
    return d.x * d.x + d.y * d.y;
}

bool isFinite(const PointF& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Treats non-finite coordinates and the infinite point marker alike, so one test is enough after
// an intersection or projection.
bool isMissing(const PointF& p) { return !isFinite(p) || PointF::compare(p, PointF::infinitePoint()); }

// A line with two finite, different end points.
bool hasTwoEnds(const Line& line) { return line.isValid() && isFinite(line.p1) && isFinite(line.p2); }

// The absolute value keeps the root defined if the squared distance comes out negative.
float lineDistance(const Line& line, const PointF& p) { return std::sqrt(std::fabs(line.squaredDistanceTo(p))); }

// |p1 - q| + |p2 - q| equals the length or is within 0.1 of it.
bool liesBetweenEnds(const Line& line, const PointF& q)
{
    // The slack is far looser sideways than past the ends. On a line of 100, a point 1 beside the
    // middle gives a sum of 100.02 and is accepted, while a point 0.1 beyond an end gives 100.2
    // and is not.
    const float length = line.length();
    const float sum = PointF::distance(line.p1, q) + PointF::distance(line.p2, q);
    return sum == length || std::fabs(sum - length) < 0.1f;
}

// The arc of an ellipse fitted through all the points, with the fit's angles; invalid when no ellipse
// fits or there are too few points to fit one.
EllipticArc fitEllipseArc(const RecognitionAlgorithms::EllipseFitParams& params, const PointFVector& points)
{
    if (points.size() < 3) {
        return EllipticArc();
    }
    float angles[2] = {0.0f, 0.0f};
    const Ellipse ellipse = RecognitionAlgorithms::fitEllipseToRangeChecked(
        params, points, 0, static_cast<unsigned>(points.size() - 1), angles, true);
    return ellipse.isValid() ? EllipticArc(ellipse, angles[0], angles[1]) : EllipticArc();
}

}  // namespace

// The fraction is measured in angle, not in length: 0 is the start, 1 the end. A start of 350
// degrees with a sweep of 40 gives 370 at t = 0.5, hence the normalizing.
PointF arcPointAtFraction(const EllipticArc& arc, float t)
{
    if (!arc.isValid()) {
        return PointF::infinitePoint();
    }
    return arc.getEllipse().pointAtAngle(normalizeArcAngle(arc.getStartAngle() + t * arc.getSweepAngle()));
}

// Walks along samples of the arc and returns the one where the distance from the chord first stops
// growing. An invalid arc, or one without samples, gives the infinite point.
PointF arcPeakFromChord(const EllipticArc& arc)
{
    PointFVector samples;
    if (arc.isValid()) {
        arc.samplePoints(samples, 360);
    }
    if (samples.empty()) {
        return PointF::infinitePoint();
    }
    const Line chord(arc.getStartPoint(), arc.getEndPoint());
    const float norm = chord.a * chord.a + chord.b * chord.b;
    // Coinciding ends give a chord without direction, and the distance below would divide by zero.
    if (norm == 0.0f) {
        return samples.front();
    }
    // Starting below zero lets the first sample count even though it lies on the chord at distance
    // 0.
    float previous = -1.0f;
    std::size_t peak = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const float value = chord.a * samples[i].x + chord.b * samples[i].y + chord.c;
        const float d = value * value / norm;
        // Squared distances 0, 4, 9, 8 stop at the fourth sample and leave the third as the peak.
        // An equal distance stops the walk as well, so a flat top yields its first sample.
        if (!(d > previous)) {
            break;
        }
        previous = d;
        peak = i;
    }
    return samples[peak];
}

// Compares each segment with the later ones that do not adjoin it, so the work grows with the
// square of the number of points.
bool polylineSelfIntersects(const PointFVector& p)
{
    const std::size_t n = p.size();
    for (std::size_t i = 1; i < n; ++i) {
        if (PointF::compare(p[i - 1], p[i])) {
            // Two equal points in a row make no segment, so they are skipped here and in the inner
            // loop.
            continue;
        }
        const Line first(p[i - 1], p[i]);
        // Repeats of p[i] after it belong to the neighbouring segment, which always touches this one.
        std::size_t j = i + 2;
        while (j < n && PointF::compare(p[j - 1], p[i])) {
            ++j;
        }
        for (; j < n; ++j) {
            if (PointF::compare(p[j - 1], p[j])) {
                continue;
            }
            const Line second(p[j - 1], p[j]);
            const PointF x = Line::intersection(first, second);
            // The crossing counts only if it lies on both segments, not merely on their
            // extensions.
            if (!isMissing(x) && first.containsPoint(x) && second.containsPoint(x)) {
                return true;
            }
        }
    }
    return false;
}

// An ellipse fit comes first; the circular fit is tried only if that fails and the caller allows
// it. An invalid arc means that no fit was found.
EllipticArc fitArcToPoints(const PointFVector& points, bool allowCircular)
{
    const EllipticArc arc = fitEllipseArc(RecognitionAlgorithms::EllipseFitParams(), points);
    if (arc.isValid()) {
        return arc;
    }
    if (allowCircular && points.size() >= 3) {
        const CircularArc circular = RecognitionAlgorithms::fitEllipticArc(
            RecognitionAlgorithms::ArcFitParams(), points, 0, static_cast<unsigned>(points.size() - 1));
        // The circular fit counts as failed only when all three of its points are the infinite
        // point.
        const bool allMissing = PointF::compare(circular.start, PointF::infinitePoint()) &&
                                PointF::compare(circular.through, PointF::infinitePoint()) &&
                                PointF::compare(circular.end, PointF::infinitePoint());
        if (!allMissing) {
            return EllipticArc::fromCircularArc(circular);
        }
    }
    return EllipticArc();
}

// Samples the parts into one list of points and fits a single arc to it. A lone part's arc is
// returned as it is, without these checks, and may be invalid.
EllipticArc mergePartsIntoArc(const RecognitionAlgorithms::ShapePartVector& parts)
{
    if (parts.empty()) {
        return EllipticArc();
    }
    if (parts.size() == 1) {
        return parts.front().arc;
    }
    PointFVector points;
    float total = 0.0f;
    float straight = 0.0f;
    float other = 0.0f;
    for (const RecognitionAlgorithms::ShapePart& part : parts) {
        if (part.arc.isValid()) {
            for (int k = 0; k <= 8; ++k) {
                // Each arc gives nine samples, eighths of its sweep apart. Start, middle and end
                // are asked of the arc itself; only the other six are computed from the angle.
                points.push_back(k == 0   ? part.arc.getStartPoint()
                                 : k == 4 ? part.arc.getMiddlePoint()
                                 : k == 8 ? part.arc.getEndPoint()
                                          : arcPointAtFraction(part.arc, static_cast<float>(k) / 8.0f));
            }
            total += part.arc.length();
        } else if (hasTwoEnds(part.segment)) {
            const PointF& a = part.chord.p1;
            const PointF& b = part.chord.p2;
            for (int k = 0; k <= 4; ++k) {
                // A straight part gives five points along its chord, and the last is taken as b
                // itself to avoid rounding.
                points.push_back(k == 4 ? b : a + (b - a) * (static_cast<float>(k) / 4.0f));
            }
            straight += part.chord.length();
            total += part.chord.length();
        } else {
            // The length of a part that is neither arc nor line stays out of total, which covers
            // arcs and straight parts only.
            other += part.chord.length();
        }
    }
    // With arcs of 50, straight parts of 70 are accepted (the limit is 0.6 * 120 = 72), but 80 are
    // refused (0.6 * 130 = 78). If no part is an arc or a line, total is 0 and any other length
    // refuses the merge.
    if (straight > 0.6f * total || other > 0.45f * total) {
        return EllipticArc();
    }
    // One comparison per position: a run of close points loses every second one, not all of them.
    for (std::size_t j = 0; j + 1 < points.size(); ++j) {
        // The limit is on the squared distance, so points closer than about 3.16 count as close.
        // Points at 0, 1, 2 and 3 on a line shrink to 0 and 2.
        if (squaredDistance(points[j], points[j + 1]) < 10.0f) {
            points.erase(points.begin() + static_cast<std::ptrdiff_t>(j + 1));
        }
    }
    EllipticArc arc = fitArcToPoints(points, true);
    if (!arc.isValid()) {
        // Stray samples at the ends often spoil the fit: drop up to 16 % of the length from the ends,
        // always the end with the shorter step, and fit once more.
        float removed = 0.0f;
        // Stopping below four points leaves at least three, the least that a fit accepts.
        while (points.size() >= 4) {
            const std::size_t n = points.size();
            const float first = PointF::distance(points[0], points[1]);
            const float last = PointF::distance(points[n - 2], points[n - 1]);
            const bool atLast = last <= first;
            const float q = (atLast ? last : first) / total;
            // Shares are weighed against what is left of the 16 percent. Steps of 5 and 6 percent
            // are removed, making 11; a following 7 exceeds the remaining 5 and ends the trimming.
            if (q >= 0.16f - removed) {
                break;
            }
            points.erase(atLast ? points.end() - 1 : points.begin());
            removed += q;
            if (removed >= 0.16f) {
                break;
            }
        }
        arc = fitArcToPoints(points, true);
    }
    // Runs on the trimmed points and also after a successful fit: a sample path that crosses
    // itself gives no arc, however well an ellipse matched it.
    if (polylineSelfIntersects(points)) {
        return EllipticArc();
    }
    return arc;
}

// Takes the style set by checkRoundedEnds: 1 when both ends bulge outwards, 2 when the second end
// is hollow, 3 when the first is. The two hollow styles give the same shape type.
ShapeType roundedEndsShapeType(int endStyle)
{
    switch (endStyle) {
    case 1:
        return ShapeType::FlowchartTerminator;
    case 2:
    case 3:
        return ShapeType::FlowchartStoredData;
    default:
        return ShapeType::Unknown;
    }
}

// Joins the ends of two roughly parallel lines so that the connections do not cross, whichever way
// each line was drawn. firstEnd takes the left end of a, or a.p2 when a is vertical.
bool connectLineEnds(const Line& a, const Line& b, Line& firstEnd, Line& secondEnd)
{
    const bool rightward = a.p2.x - a.p1.x > 0.0f;
    const PointF& a1 = rightward ? a.p1 : a.p2;
    const PointF& a2 = rightward ? a.p2 : a.p1;
    const float dot = (a.p2.x - a.p1.x) * (b.p2.x - b.p1.x) + (a.p2.y - a.p1.y) * (b.p2.y - b.p1.y);
    // For a from (0,0) to (10,0) and b from (10,5) to (0,5) the dot product is -100, so b.p2 is
    // matched with a.p1 and the connections are x = 0 and x = 10.
    const bool firstOfB = (dot < 0.0f) != rightward;
    const PointF& b1 = firstOfB ? b.p1 : b.p2;
    const PointF& b2 = firstOfB ? b.p2 : b.p1;
    firstEnd = Line(a1, b1);
    secondEnd = Line(a2, b2);
    return firstEnd.isValid() && secondEnd.isValid();
}

// The line from p through the arc's middle is cut with the chord. If the chord is 100 away along
// it and the middle 80, the arc bulges towards p. Without a usable cut the answer is false.
bool arcBulgesToward(const EllipticArc& arc, const PointF& p)
{
    const PointF& middle = arc.getMiddlePoint();
    const PointF x = Line::intersection(Line(arc.getStartPoint(), arc.getEndPoint()), Line(p, middle));
    if (isMissing(x)) {
        return false;
    }
    return PointF::distance(p, x) > PointF::distance(p, middle);
}

// Each length must be under three times the other: beside a line of 100 the arc may measure from
// just over 33.3 to just under 300.
bool lengthsComparable(const Line& line, const EllipticArc& arc)
{
    const float l = line.length();
    const float a = arc.length();
    return l < 3.0f * a && a < 3.0f * l;
}

bool arcEndsAlongLine(const Line& line, const EllipticArc& arc)
{
    const float length = line.length();
    for (const PointF& end : {arc.getStartPoint(), arc.getEndPoint()}) {
        const PointF q = line.projectPoint(end);
        if (isMissing(q)) {
            return false;
        }
        const float beyond = std::min(PointF::distance(line.p1, q), PointF::distance(line.p2, q));
        // An arc end may project past the line by up to 0.4 of its length, so by 40 on a line of
        // 100.
        if (!liesBetweenEnds(line, q) && beyond > 0.4f * length) {
            return false;
        }
    }
    return true;
}

// The line joining the two middles must cut both chords between their ends, which refuses arcs
// that are shifted sideways against each other.
bool arcsFaceEachOther(const EllipticArc& first, const EllipticArc& second)
{
    const Line middles(first.getMiddlePoint(), second.getMiddlePoint());
    for (const EllipticArc* arc : {&first, &second}) {
        const Line chord(arc->getStartPoint(), arc->getEndPoint());
        const PointF x = Line::intersection(middles, chord);
        if (isMissing(x) || !liesBetweenEnds(chord, x)) {
            return false;
        }
    }
    return true;
}

// The axis joins the middles of the two lines, and each line must make an angle between 50 and 130
// degrees with it. The absolute value makes the drawing direction irrelevant.
bool linesAcrossAxis(const Line& first, const Line& second)
{
    const PointF axis = midpoint(second.p1, second.p2) - midpoint(first.p1, first.p2);
    return std::fabs(PointF::cosAngle(first.p2 - first.p1, axis)) < Cos50 &&
           std::fabs(PointF::cosAngle(second.p2 - second.p1, axis)) < Cos50;
}

bool arcChordAlongLine(const Line& line, const EllipticArc& arc)
{
    const float theta = PointF::orientedAngle(line.p2 - line.p1, arc.getEndPoint() - arc.getStartPoint());
    // A cosine of 0.4 is about 66 degrees, so the chord may deviate by up to that much from the
    // line, in either direction.
    return std::fabs(std::cos(theta)) > 0.4f;
}

// Wraps loose lines and arcs as parts, lines first, so the order says nothing about the stroke.
// The index fields are not filled in here and must not be used to look up points.
RecognitionAlgorithms::ShapePartsInfo buildPartsInfo(const LineVector& lines, const EllipticArcVector& arcs,
                                                     const PointFVector& points)
{
    RecognitionAlgorithms::ShapePartVector parts;
    for (const Line& line : lines) {
        RecognitionAlgorithms::ShapePart part;
        part.chord = line;
        part.segment = line;
        parts.push_back(part);
    }
    for (const EllipticArc& arc : arcs) {
        RecognitionAlgorithms::ShapePart part;
        part.arc = arc;
        part.chord = Line(arc.getStartPoint(), arc.getEndPoint());
        parts.push_back(part);
    }
    return RecognitionAlgorithms::ShapePartsInfo(parts, points, 0, false);
}

// Reduces the arcs of one end to a single arc and checks its sweep, depth and width. arc may be
// overwritten even when the result is false, whereas bulgesTowardP is written only on success.
bool mergeEndArcs(const EllipticArcVector& arcs, const PointF& p, bool strict, bool& bulgesTowardP,
                  float referenceLength, EllipticArc& arc)
{
    if (arcs.size() == 1) {
        arc = arcs.front();
    } else {
        PointFVector points;
        for (const EllipticArc& a : arcs) {
            for (const PointF& q : {a.getStartPoint(), a.getMiddlePoint(), a.getEndPoint()}) {
                // Consecutive arcs often share an end point, which should enter the fit only once.
                // An empty list leaves no points and so ends as an invalid arc.
                if (points.empty() || !PointF::compare(points.back(), q)) {
                    points.push_back(q);
                }
            }
        }
        RecognitionAlgorithms::EllipseFitParams params;
        params.initForAnalyzers();
        arc = fitEllipseArc(params, points);
    }
    if (!arc.isValid() || std::fabs(arc.getSweepAngle()) > MaxEndArcSweep) {
        return false;
    }
    const Line chord(arc.getStartPoint(), arc.getEndPoint());
    if (!chord.isValid()) {
        return false;
    }
    const float length = chord.length();
    // Refuses an end that is too flat: on a chord of 100 the middle must stand 11 away when
    // strict, otherwise 7. A semicircle would reach 50.
    if (lineDistance(chord, arc.getMiddlePoint()) < (strict ? 0.11f : 0.07f) * length) {
        return false;
    }
    // The chord must span roughly the end's width: 30 to 140 for a reference length of 100.
    if (length < 0.3f * referenceLength || length > 1.4f * referenceLength) {
        return false;
    }
    bulgesTowardP = arcBulgesToward(arc, p);
    return true;
}

namespace {

bool consecutiveArcsFaceEachOther(const EllipticArcVector& arcs)
{
    for (std::size_t k = 1; k < arcs.size(); ++k) {
        if (!arcsFaceEachOther(arcs[k - 1], arcs[k])) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Accepts an end only if its merged arc does not bulge towards p, so p belongs on the body's side
// of the end.
bool checkRoundedEnd(const EllipticArcVector& arcs, const PointF& p, float referenceLength, EllipticArc& arc)
{
    if (arcs.empty() || arcs.size() > 4 || !consecutiveArcsFaceEachOther(arcs)) {
        return false;
    }
    bool hollow = false;
    // hollow is read only after mergeEndArcs has succeeded and therefore set it.
    return mergeEndArcs(arcs, p, true, hollow, referenceLength, arc) && !hollow;
}

// Merges both ends and classifies the pair. The output arcs may have changed even when the result
// is false; endStyle is set only on success.
bool checkRoundedEnds(const EllipticArcVector& arcsA, const EllipticArcVector& arcsB, const Line& endLineA,
                      const Line& endLineB, EllipticArc& arcA, EllipticArc& arcB, int& endStyle)
{
    for (const EllipticArcVector* arcs : {&arcsA, &arcsB}) {
        if (arcs->empty() || arcs->size() > 4 || !consecutiveArcsFaceEachOther(*arcs)) {
            return false;
        }
    }
    const float referenceLength = (endLineA.length() + endLineB.length()) / 2.0f;
    const PointF middleA = midpoint(endLineA.p1, endLineA.p2);
    const PointF middleB = midpoint(endLineB.p1, endLineB.p2);
    bool concaveA = false;
    bool concaveB = false;
    // Each end is tested against the middle of the opposite end line, so bulging towards that
    // point means the end is hollow.
    if (!mergeEndArcs(arcsA, middleB, false, concaveA, referenceLength, arcA) ||
        !mergeEndArcs(arcsB, middleA, false, concaveB, referenceLength, arcB)) {
        return false;
    }
    // Squared to match the distances below. With ends 200 apart an arc's middle may lie up to 90
    // from its end line, so two arcs cannot meet in the centre.
    const float limit = 0.45f * 0.45f * squaredDistance(middleA, middleB);
    if (endLineA.squaredDistanceTo(arcA.getMiddlePoint()) > limit ||
        endLineB.squaredDistanceTo(arcB.getMiddlePoint()) > limit) {
        return false;
    }
    if (concaveA && concaveB) {
        return false;
    }
    endStyle = concaveA ? 3 : concaveB ? 2 : 1;
    return true;
}

namespace {

// The common frame of the outlines between two end lines: the unit direction from l1 to l2, the
// centre, the half-normal n along the ends (length h / 2), the ends' length h and their distance w.
struct EndsFrame {
    PointF dir;
    PointF centre;
    PointF normal;
    float h;
    float w;
};

// Evens out two end lines that are not quite parallel or equal: the direction is averaged over
// both sides, and the height is taken between the middles of the sides.
EndsFrame endsFrame(const Line& l1, const Line& l2)
{
    const PointF u1 = l2.p1 - l1.p1;
    PointF u2 = l2.p2 - l1.p2;
    // Sides that run against each other would cancel in the sum, so the second is turned round
    // first.
    if (u1.x * u2.x + u1.y * u2.y < 0.0f) {
        u2 = PointF(-u2.x, -u2.y);
    }
    EndsFrame f;
    f.dir = PointF::normalized(u1 + u2);
    const PointF q1 = midpoint(l1.p1, l2.p1);
    const PointF q2 = midpoint(l1.p2, l2.p2);
    f.h = PointF::distance(q1, q2);
    f.centre = midpoint(q1, q2);
    f.w = (u1.length() + u2.length()) / 2.0f;
    // The direction turned by a quarter and scaled to half the height, so centre plus or minus
    // normal lies on the two long sides.
    f.normal = PointF(f.dir.y, -f.dir.x) * (f.h / 2.0f);
    return f;
}

// How far short of a half-disc the observed apex leaves the end: h / 2 minus the apex's distance from
// the end line; 0 without an apex.
float apexShortfall(const EndsFrame& f, const PointF& apex, const Line& endLine)
{
    return PointF::compare(apex, PointF::infinitePoint()) ? 0.0f : f.h / 2.0f - lineDistance(endLine, apex);
}

}  // namespace

// Writes six points: corner, apex, corner at the first end, then the same at the second. An
// unknown style leaves both factors at 0, which puts each apex level with its corners.
void buildRoundedEndsOutline(const Line& l1, const Line& l2, const PointF& apex1, const PointF& apex2, int endStyle,
                             PointFVector& outline)
{
    const EndsFrame f = endsFrame(l1, l2);
    const float e1 = apexShortfall(f, apex1, l1);
    const float e2 = apexShortfall(f, apex2, l2);
    float g1 = 0.0f;
    float g2 = 0.0f;
    switch (endStyle) {
    case 1: g1 = 1.0f; g2 = 1.0f; break;
    case 2: g1 = 1.0f; g2 = -1.0f; break;
    case 3: g1 = -1.0f; g2 = 1.0f; break;
    default: break;
    }
    // Corners shift so that each cap is h / 2 deep while its apex stays where it was observed.
    // With w = 200, h = 60 and an outward apex 20 from the end line, the shortfall is 10: the
    // corners lie 90 from the centre and the apex 240 / 2 = 120. A hollow end turns the signs,
    // giving 110 and 80.
    const float s1 = f.w / 2.0f - g1 * e1;
    const float s2 = f.w / 2.0f - g2 * e2;
    const float k1 = f.w + g1 * (f.h - 2.0f * e1);
    const float k2 = f.w + g2 * (f.h - 2.0f * e2);
    const PointF& c = f.centre;
    const PointF& n = f.normal;
    const PointF& d = f.dir;
    outline = {c + n - d * s1, c - d * (k1 / 2.0f), c - n - d * s1, c - n + d * s2, c + d * (k2 / 2.0f), c + n + d * s2};
}

// Only the round end is moved by the shortfall; the flat end stays at w / 2. Both orders begin at
// a corner of the round end, with the apex second.
void buildDelayOutline(const Line& l1, const Line& l2, const PointF& apex, bool roundFirst, PointFVector& outline)
{
    const EndsFrame f = endsFrame(l1, l2);
    const float e = apexShortfall(f, apex, roundFirst ? l1 : l2);
    const float s1 = f.w / 2.0f - (roundFirst ? e : 0.0f);
    const float s2 = f.w / 2.0f - (roundFirst ? 0.0f : e);
    const PointF& c = f.centre;
    const PointF& n = f.normal;
    const PointF& d = f.dir;
    const PointF p1 = c + n - d * s1;
    const PointF p3 = c - n - d * s1;
    const PointF p4 = c - n + d * s2;
    const PointF p6 = c + n + d * s2;
    // For w = 200, h = 60 and a shortfall of 10 the apex lies 120 from the centre, and the sign
    // places it at the round end.
    const PointF a = c + d * ((roundFirst ? -1.0f : 1.0f) * (f.w + f.h - 2.0f * e) / 2.0f);
    outline = roundFirst ? PointFVector{p1, a, p3, p4, p6} : PointFVector{p6, a, p4, p3, p1};
}

// Assigns each arc to the end line it is clearly nearer to and appends it there if it also fits
// that line. The output lists may have grown even when the result is false.
bool splitArcsBetweenEnds(const Line& endLineA, const Line& endLineB, const EllipticArcVector& arcs,
                          EllipticArcVector& arcsA, EllipticArcVector& arcsB)
{
    float total = 0.0f;
    std::vector<float> refused;
    for (const EllipticArc& arc : arcs) {
        total += arc.length();
        const PointF m = midpoint(arc.getStartPoint(), arc.getEndPoint());
        const float dA = endLineA.squaredDistanceTo(m);
        const float dB = endLineB.squaredDistanceTo(m);
        const Line* line = nullptr;
        EllipticArcVector* end = nullptr;
        // These are squared distances, so a factor of 2 means about 1.41 times as far. Arcs
        // between the two limits join neither end and are not refused, but their length still
        // counts in the mean below.
        if (dA > 2.0f * dB) {
            line = &endLineB;
            end = &arcsB;
        } else if (dB > 2.0f * dA) {
            line = &endLineA;
            end = &arcsA;
        } else {
            continue;
        }
        if (arcChordAlongLine(*line, arc) && lengthsComparable(*line, arc) && arcEndsAlongLine(*line, arc)) {
            end->push_back(arc);
        } else {
            refused.push_back(arc.length());
        }
    }
    // Short misfits are tolerated. For arcs of 100, 100 and 40 the mean is 80 and the limit 64, so
    // refusing the 40 does no harm, while refusing a 100 fails the split.
    const float limit = arcs.empty() ? 0.0f : 0.8f * total / static_cast<float>(arcs.size());
    return std::none_of(refused.begin(), refused.end(), [limit](float length) { return length > limit; });
}

// A valid arc wins over a segment, and the chord is the last resort, so a part that is neither
// curved nor straight becomes a line. Parts with none of the three are dropped, and results are
// appended to the lists passed in.
void splitPartsIntoLinesAndArcs(const RecognitionAlgorithms::ShapePartVector& parts, LineVector& lines,
                                EllipticArcVector& arcs)
{
    for (const RecognitionAlgorithms::ShapePart& part : parts) {
        if (part.arc.isValid()) {
            arcs.push_back(part.arc);
        } else if (part.segment.isValid()) {
            lines.push_back(part.segment);
        } else if (part.chord.isValid()) {
            lines.push_back(part.chord);
        }
    }
}

}  // namespace SmartLines
}  // namespace Recognition
}  // namespace NRR
