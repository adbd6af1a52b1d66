// The predefined-process symbol from straight strokes: two line families, collinear pieces merged,
// the four lines of one family ordered across the symbol, the outer four as a closed polygon for the
// polygon analysis, and the inner two checked against its rectangle.
#include "shape/analyzers/composite_predefined_process_analyzer.h"

#include <algorithm>
#include <cmath>

#include <boost/make_shared.hpp>

#include "shape/analyzers/sshape_predicates.h"
#include "vertex_analyzer.h"
#include "shape/geometry/recognition_item.h"
#include "shape/geometry/shape_info.h"

namespace NRR {
namespace Recognition {
namespace SmartLines {

using RecognitionAlgorithms::ShapePart;
using RecognitionAlgorithms::ShapePartVector;
using RecognitionAlgorithms::ShapePartsInfo;

namespace {

const float Tolerance = 0.446804285f;  // 25.6 degrees, for every parallel and perpendicular test

PointF mid(const Line& line) { return (line.p1 + line.p2) * 0.5f; }

float squared(const PointF& a, const PointF& b)
{
    const PointF d = a - b;
    return d.x * d.x + d.y * d.y;
}

// Callers use only the sign: above zero counts as two roughly parallel lines running the same way,
// below zero as running opposite ways.
float normalsDot(const Line& a, const Line& b) { return a.a * b.a + a.b * b.b; }

// When this fails, analyze falls back on the part's chord, so a segment with an invalid end or
// with both ends in one place does not enter a family.
bool hasTwoEnds(const Line& line)
{
    return line.p1.isValid() && line.p2.isValid() && !PointF::compare(line.p1, line.p2);
}

float lineLength(const Line& line) { return PointF::distance(line.p1, line.p2); }

// The shortest line longer than 0.4 of the longest.
bool balanced(const std::vector<Line>& family)
{
    // front() needs a non-empty family, which analyze ensures by testing the sizes first in the
    // same short-circuit condition. Lengths 100 and 50 pass, 100 and 35 do not.
    float shortest = lineLength(family.front());
    float longest = shortest;
    for (const Line& line : family) {
        shortest = std::min(shortest, lineLength(line));
        longest = std::max(longest, lineLength(line));
    }
    return shortest > 0.4f * longest;
}

// Lines of family A reordered so that each one has all later lines on one side and the one before
// it on the other: the two outer sides first and last.
void orderAcross(std::vector<Line>& family)
{
    const std::size_t n = family.size();
    // A selection sort by sides. Upright lines at x = 0, 30, 10, 40 keep 0 in the first slot; 30
    // is then refused because 10 and 40 lie on different sides of it, 10 is swapped in, and the
    // result is 0, 10, 30, 40.
    for (std::size_t k = 0; k < n; ++k) {
        for (std::size_t c = k; c < n; ++c) {
            int side = 0;
            bool same = true;
            for (std::size_t j = k; j < n && same; ++j) {
                if (j == c) {
                    continue;
                }
                const int s = family[c].sideOf(mid(family[j]));
                if (side == 0) {
                    side = s;
                } else if (s != side) {
                    same = false;
                }
            }
            // From the second slot on, the line placed before must lie on the other side, or the
            // far outer line would qualify as well. If no candidate passes, the slot keeps the
            // line it had and the caller is not told.
            if (same && (k == 0 || family[c].sideOf(mid(family[k - 1])) != side)) {
                std::swap(family[c], family[k]);
                break;
            }
        }
    }
}

}  // namespace

void CompositeFlowchartPredefinedProcessAnalyzer::mergeCollinearLines(std::vector<Line>& family)
{
    std::size_t index = 0;
    while (index + 1 < family.size()) {
        bool merged = false;
        // The reference stays valid through the erase below, because only elements after index are
        // removed. After a merge index does not advance, so the grown line is tried again against
        // the remaining ones.
        Line& q = family[index];
        for (std::size_t j = index + 1; j < family.size(); ++j) {
            Line r = family[j];
            // The copy is turned to run the same way as q, which leaves just two possible joints:
            // q.p2 to r.p1, or r.p2 to q.p1.
            if (normalsDot(q, r) < 0.0f) {
                r.reverse();
            }
            const float e1 = PointF::distanceToLine(q.p1, q.p2, mid(r));
            const float e2 = PointF::distanceToLine(r.p1, r.p2, mid(q));
            const float f = std::min(lineLength(q), lineLength(r));
            // std::max returns its first argument when the second is NaN, so a NaN in e2 would
            // slip through the comparison; hence the explicit tests. The offset limit scales with
            // the shorter line.
            if (!(std::max(e1, e2) <= 0.34f * f) || std::isnan(e1) || std::isnan(e2)) {
                continue;
            }
            const float h = PointF::distance(q.p2, r.p1);
            const float k = PointF::distance(q.p1, r.p2);
            // The smaller gap picks the joint. With q from 0 to 40 and r from 50 to 100 on one
            // axis, f is 40, h is 10 and k is 100; 10 is within 14, so q becomes 0 to 100.
            if (h < k ? h <= 0.35f * f : k <= 0.35f * f) {
                q = h < k ? Line(q.p1, r.p2) : Line(r.p1, q.p2);
                family.erase(family.begin() + static_cast<long>(j));
                merged = true;
                break;
            }
        }
        if (!merged) {
            ++index;
        }
    }
}

bool CompositeFlowchartPredefinedProcessAnalyzer::checkInnerLines(const Line& e0, const Line& e1, const Line& e2,
                                                                  const Line& e3, const Line& inner1,
                                                                  const Line& inner2)
{
    // The edges must come in order round the rectangle, with e0 and e2 parallel to the inner
    // lines. Width and height are squared lengths, to match the squared distances they are
    // compared with.
    const float width = squared(e1.p1, e1.p2);
    const bool secondNearer = e0.squaredDistanceTo(mid(inner1)) > e0.squaredDistanceTo(mid(inner2));
    const Line& nearLine = secondNearer ? inner2 : inner1;
    const Line& farLine = secondNearer ? inner1 : inner2;
    // The factor 9 on squares means a third of the width: at width 90 each inner line's midpoint
    // must be within 30 of its own side, and at most 90 from the opposite one.
    if (9.0f * e0.squaredDistanceTo(mid(nearLine)) > width || 9.0f * e2.squaredDistanceTo(mid(farLine)) > width ||
        e0.squaredDistanceTo(mid(farLine)) > width || e2.squaredDistanceTo(mid(nearLine)) > width) {
        return false;
    }
    const float height = squared(e0.p1, e0.p2);
    for (const Line* inner : {&inner1, &inner2}) {
        const PointF& p = inner->p1;
        const PointF& q = inner->p2;
        float a = 0.0f;
        float b = 0.0f;
        // The end nearer e1 is measured against e1 and the other against e3, so the direction in
        // which an inner line was drawn does not matter.
        if (e1.squaredDistanceTo(p) > e1.squaredDistanceTo(q)) {
            a = e1.squaredDistanceTo(q);
            b = e3.squaredDistanceTo(p);
        } else {
            a = e1.squaredDistanceTo(p);
            b = e3.squaredDistanceTo(q);
        }
        // On squares, 7.6 allows a gap of about 0.36 of the height: at height 100 an end may stop
        // 36 short of the edge, but not 37.
        if (7.6f * a > height || 7.6f * b > height) {
            return false;
        }
    }
    return true;
}

RecognitionItemPtr CompositeFlowchartPredefinedProcessAnalyzer::analyze(const std::vector<ShapePartsInfo>& window,
                                                                         const RecognitionContext& context)
{
    std::vector<Line> a;
    std::vector<Line> b;
    for (const ShapePartsInfo& unit : window) {
        for (const ShapePart& part : unit.getParts()) {
            if (!part.isFlatterThan(0.14f)) {
                return RecognitionItemPtr();
            }
            const Line line = hasTwoEnds(part.segment) ? part.segment : part.chord;
            // The comparison is with the latest line of a, not the first, and the first line seen
            // decides which direction a collects.
            if (a.empty() || line.isParallelTo(a.back(), Tolerance)) {
                a.push_back(line);
            } else if (line.isPerpendicularTo(a.back(), Tolerance)) {
                b.push_back(line);
            } else {
                return RecognitionItemPtr();
            }
        }
    }
    // Merging has to come before the counts, since a side drawn in several strokes would otherwise
    // count as several lines. The swap then makes a the family that should hold four.
    mergeCollinearLines(a);
    mergeCollinearLines(b);
    if (a.size() < b.size()) {
        std::swap(a, b);
    }
    if (a.size() != 4 || b.size() != 2 || !balanced(a) || !balanced(b)) {
        return RecognitionItemPtr();
    }
    orderAcross(a);

    // The outer four lines as a closed polygon.
    if (squared(b[0].p2, mid(a[0])) > squared(b[0].p2, mid(a[3]))) {
        // This may leave a[1] and a[2] in the opposite order to the outer pair, which is harmless
        // because checkInnerLines works out itself which one is nearer.
        std::swap(a[0], a[3]);
    }
    if (squared(b[0].p2, a[0].p1) > squared(b[0].p2, a[0].p2)) {
        a[0].reverse();
    }
    // b[1] is made to run against b[0], and a[3] against a[0], so that b[0], a[0], b[1], a[3] go
    // once round the outline.
    if (normalsDot(b[0], b[1]) > 0.0f) {
        b[1].reverse();
    }
    if (normalsDot(a[0], a[3]) > 0.0f) {
        a[3].reverse();
    }
    ShapePartVector parts;
    PointFVector points;
    for (const Line* line : {&b[0], &a[0], &b[1], &a[3]}) {
        ShapePart part;
        part.chord = *line;
        part.segment = *line;
        parts.push_back(part);
        points.push_back(line->p1);
        points.push_back(line->p2);
    }
    const RecognitionItemPtr rectangles = SShape::VertexAnalyzer().analyze(ShapePartsInfo(parts, points, 0, true), context);
    if (!rectangles) {
        return RecognitionItemPtr();
    }
    for (const ShapeInfo& candidate : rectangles->getShapeInfos()) {
        PointFVector q = candidate.getRecognizedPoints();
        const ShapeType type = candidate.getShapeType();
        if (q.size() < 4) {
            continue;
        }
        if (type == ShapeType::Trapezium || type == ShapeType::Isosceles_Trapezium ||
            type == ShapeType::RightAngled_Trapezium || type == ShapeType::Parallelogram) {
            SShape::rectifyQuadrilateral(q);
        } else if (type != ShapeType::Square && type != ShapeType::Rect) {
            continue;
        }
        const Line edges[4] = {Line(q[0], q[1]), Line(q[1], q[2]), Line(q[2], q[3]), Line(q[3], q[0])};
        const auto alongInner = [&](const Line& e) { return e.isParallelTo(a[1], Tolerance) && e.isParallelTo(a[2], Tolerance); };
        bool accepted = false;
        // The edges are passed starting from one that is parallel to the inner lines, as
        // checkInnerLines expects; the first candidate that passes ends the search.
        if (alongInner(edges[0])) {
            accepted = checkInnerLines(edges[0], edges[1], edges[2], edges[3], a[1], a[2]);
        } else if (alongInner(edges[1])) {
            accepted = checkInnerLines(edges[1], edges[2], edges[3], edges[0], a[1], a[2]);
        }
        if (!accepted) {
            continue;
        }
        PointFVector out(q.begin(), q.begin() + 4);
        // After this out[0] to out[1] runs along the inner lines, so l1 and l2 below are the two
        // sides that the inner lines cross.
        if (!Line(out[0], out[1]).isParallelTo(a[1], Tolerance)) {
            std::rotate(out.begin(), out.begin() + 1, out.end());
        }
        const Line l1(out[1], out[2]);
        const Line l2(out[0], out[3]);
        const PointF p = l1.projectPoint(mid(a[1]));
        out.push_back(p);
        out.push_back(l2.projectPoint(p));
        const PointF r = l1.projectPoint(mid(a[2]));
        out.push_back(r);
        out.push_back(l2.projectPoint(r));
        // Points 4 and 5 must belong to the inner line nearer out[1]. With l1 starting at x = 0
        // and feet at 80 and 15, 6400 exceeds 225 and both pairs are swapped together.
        if (squared(l1.p1, out[4]) > squared(l1.p1, out[6])) {
            std::swap(out[4], out[6]);
            std::swap(out[5], out[7]);
        }
        const RecognitionItemPtr item = boost::make_shared<RecognitionItem>();
        item->getShapeInfos().push_back(ShapeInfo(ShapeType::FlowchartPredefinedProcess, out, candidate.getRelevance()));
        return item;
    }
    return RecognitionItemPtr();
}

}  // namespace SmartLines
}  // namespace Recognition
}  // namespace NRR
