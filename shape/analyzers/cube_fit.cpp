// The cube fit: direction groups from the largest gap of the orientations (with a memoised search for
// the cuts when there are more than nine lines), three lines per group (pieces of one edge merged over
// a spanning tree), then the vertices and the checks of every edge against the cube model.
#include "shape/analyzers/cube_fit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>

namespace NRR {
namespace Recognition {
namespace SmartLines {

namespace {

const float ToleranceAngle = 0.785398185f;  // 45 degrees

// Sorting by orientation loses the input order, so lineIndex keeps the way back to the caller's
// vector.
struct OrientedLine {
    float orientation;
    int lineIndex;
};

// The position refers to the sorted sequence, not to the input, so reaching the line takes two
// steps: position to lineIndex, then lineIndex to the line.
struct GroupEntry {
    float length;
    int position;
};

struct MergeEdge {
    float distance;
    unsigned from;
    unsigned to;
    // Ties in distance are settled by the end indices, so the order of equal edges, and with it
    // the choice of cuts in mergeGroup, is fixed.
    bool operator<(const MergeEdge& o) const
    {
        if (distance != o.distance) {
            return distance < o.distance;
        }
        return from != o.from ? from < o.from : to < o.to;
    }
};

// Three lines of one direction and their midpoints; L[1] ends up the middle edge.
struct Group {
    Line line[3];
    PointF middle[3];
    // Each midpoint has to travel with its line, because the side tests in fitCube read both.
    // Reversing a line needs no such care, as its midpoint stays put.
    void swapLines(int i, int j)
    {
        std::swap(line[i], line[j]);
        std::swap(middle[i], middle[j]);
    }
};

// The second addition brings negative values into range: mod(-2, 9) is 7, where the plain
// remainder would be -2.
int mod(int v, int n) { return ((v % n) + n) % n; }

float fd(const Line& line, const PointF& p) { return footDistance(line, p).distance; }

float lineLength(const Line& line) { return PointF::distance(line.p1, line.p2); }

// The undirected orientation in [0, pi], measured with the y axis flipped.
float orientationOf(const Line& line)
{
    // Opposite directions fall together: 30 and 210 degrees both give 150. A level line can land
    // at either end of the range, since an angle of 0 gives pi and one of pi gives 0, so later
    // steps treat both ends as neighbours.
    float o = TwoPiF - line.directionAngle();
    if (o >= PiF) {
        o -= PiF;
    }
    return o;
}

// Mean absolute deviation of the orientations of the cyclic range (a, b], those past the end of the
// sequence lifted by pi, memoised.
class SpreadMemo {
public:
    // The sequence is held by reference and must outlive the memo unchanged. A cell of -1 means
    // not yet computed, which cannot clash with a result because a mean absolute deviation is
    // never negative.
    explicit SpreadMemo(const std::vector<OrientedLine>& sequence)
        : sequence(sequence), n(static_cast<int>(sequence.size())), cells(sequence.size() * sequence.size(), -1.0f)
    {
    }

    float spread(int a, int b)
    {
        float& cell = cells[static_cast<std::size_t>(a * n + b)];
        if (cell >= 0.0f) {
            return cell;
        }
        std::vector<float> values;
        // With a equal to b the range is the whole cycle, so values is not empty in either branch
        // and the divisions below have a count of at least one.
        if (a < b) {
            for (int k = a + 1; k <= b; ++k) {
                values.push_back(sequence[static_cast<std::size_t>(k)].orientation);
            }
        } else {
            for (int k = a + 1; k < n; ++k) {
                values.push_back(sequence[static_cast<std::size_t>(k)].orientation);
            }
            for (int k = 0; k <= b; ++k) {
                // The lift keeps wrapped neighbours together: 170 and 5 degrees become 170 and
                // 185, with a deviation of 7.5 instead of 82.5.
                values.push_back(sequence[static_cast<std::size_t>(k)].orientation + PiF);
            }
        }
        float sum = 0.0f;
        for (float v : values) {
            sum += v;
        }
        const float count = static_cast<float>(values.size());
        const float mean = sum / count;
        float deviation = 0.0f;
        for (float v : values) {
            deviation += std::fabs(v - mean);
        }
        cell = deviation / count;
        return cell;
    }

    // Groups 1, 0 and 2 of the cuts.
    float cost(int c1, int c0, int c2) { return spread(c0, c2) + spread(c1, c0) + spread(c2, c1); }

private:
    const std::vector<OrientedLine>& sequence;
    int n;
    std::vector<float> cells;
};

// One line for a cluster of pieces: the length-weighted centre and orientation, spanning the pieces'
// projections.
Line mergeCluster(const std::vector<unsigned>& members, const std::vector<GroupEntry>& entries,
                  const std::vector<OrientedLine>& sequence, const std::vector<Line>& lines)
{
    const auto lineOf = [&](unsigned m) -> const Line& {
        return lines[static_cast<std::size_t>(sequence[static_cast<std::size_t>(entries[m].position)].lineIndex)];
    };
    const auto orientationOfMember = [&](unsigned m) {
        return sequence[static_cast<std::size_t>(entries[m].position)].orientation;
    };
    // A lone piece is returned as drawn, with its own ends and direction, and skips the averaging.
    if (members.size() == 1) {
        return lineOf(members[0]);
    }
    float weights = 0.0f;
    PointF sum(0.0f, 0.0f);
    bool low = false;
    bool high = false;
    for (unsigned m : members) {
        const Line& l = lineOf(m);
        const float w = entries[m].length;
        weights += w;
        sum = sum + (l.p1 + l.p2) * w;
        low = low || orientationOfMember(m) <= ToleranceAngle;
        high = high || orientationOfMember(m) >= PiF - ToleranceAngle;
    }
    // The sum holds both ends of each piece, hence twice the weights. Pieces of length 30 and 10
    // centred at x = 15 and 45 give 1800 / 80 = 22.5.
    const PointF centre = 2.0f * weights == 0.0f ? sum : sum / (2.0f * weights);
    float angleSum = 0.0f;
    for (unsigned m : members) {
        float o = orientationOfMember(m);
        // Only when the cluster has pieces near both ends of the orientation range are the high
        // ones lowered by pi. Equal pieces at 2 and 178 degrees then average to 0 rather than 90.
        if (low && high && o >= PiF - ToleranceAngle) {
            o -= PiF;
        }
        angleSum += entries[m].length * o;
    }
    const float theta = angleSum / weights;
    // The sine is negated because orientations are measured with the y axis flipped, while points
    // are not.
    const Line carrier(centre, centre + PointF(std::cos(theta), -std::sin(theta)));
    float minX = 0.0f, maxX = 0.0f, minY = 0.0f, maxY = 0.0f;
    bool first = true;
    for (unsigned m : members) {
        for (const PointF& p : {lineOf(m).p1, lineOf(m).p2}) {
            const PointF q = carrier.projectPoint(p);
            if (first) {
                minX = maxX = q.x;
                minY = maxY = q.y;
                first = false;
            } else {
                minX = std::min(minX, q.x);
                maxX = std::max(maxX, q.x);
                minY = std::min(minY, q.y);
                maxY = std::max(maxY, q.y);
            }
        }
    }
    if (std::cos(theta) >= 0.0f) {
        return Line(PointF(minX, maxY), PointF(maxX, minY));
    }
    return Line(PointF(minX, minY), PointF(maxX, maxY));
}

// The pieces of a group of more than three entries merged into three lines; false when a cluster's
// pieces do not lie along their merged line.
bool mergeGroup(const std::vector<GroupEntry>& entries, const std::vector<OrientedLine>& sequence,
                const std::vector<Line>& lines, Group& group)
{
    const std::size_t k = entries.size();
    const auto lineOf = [&](std::size_t m) -> const Line& {
        return lines[static_cast<std::size_t>(sequence[static_cast<std::size_t>(entries[m].position)].lineIndex)];
    };
    std::vector<std::vector<float>> d(k, std::vector<float>(k, 0.0f));
    for (std::size_t i = 0; i < k; ++i) {
        for (std::size_t j = i + 1; j < k; ++j) {
            // The entries arrive sorted longest first, so the offset is taken from the line of the
            // piece that is at least as long, to the nearer end of the other one.
            d[i][j] = d[j][i] = std::min(fd(lineOf(i), lineOf(j).p1), fd(lineOf(i), lineOf(j).p2));
        }
    }
    // Prim's spanning tree from the longest piece.
    std::vector<unsigned> tree{0};
    std::vector<unsigned> outside;
    for (unsigned i = 1; i < k; ++i) {
        outside.push_back(i);
    }
    std::vector<MergeEdge> edges;
    while (!outside.empty()) {
        bool found = false;
        MergeEdge best{0.0f, 0, 0};
        std::size_t bestOutside = 0;
        for (unsigned t : tree) {
            for (std::size_t o = 0; o < outside.size(); ++o) {
                const float value = d[t][outside[o]];
                if (!found || value < best.distance) {
                    best = MergeEdge{value, t, outside[o]};
                    bestOutside = o;
                    found = true;
                }
            }
        }
        tree.push_back(best.to);
        outside.erase(outside.begin() + static_cast<long>(bestOutside));
        edges.push_back(best);
    }
    std::stable_sort(edges.begin(), edges.end());
    const MergeEdge last = edges.back();
    std::vector<std::vector<unsigned>> adjacency(k);
    // Leaving out the two longest of the k - 1 tree edges splits the pieces into exactly three
    // clusters. With five pieces there are four edges, two are kept, and three components remain.
    for (std::size_t e = 0; e + 2 < edges.size(); ++e) {
        adjacency[edges[e].from].push_back(edges[e].to);
        adjacency[edges[e].to].push_back(edges[e].from);
    }
    std::vector<bool> taken(k, false);
    const auto component = [&](unsigned start) {
        std::vector<unsigned> members{start};
        taken[start] = true;
        std::deque<unsigned> queue{start};
        while (!queue.empty()) {
            const unsigned m = queue.front();
            queue.pop_front();
            for (unsigned next : adjacency[m]) {
                if (!taken[next]) {
                    taken[next] = true;
                    members.push_back(next);
                    queue.push_back(next);
                }
            }
        }
        return members;
    };
    std::vector<std::vector<unsigned>> clusters;
    // The ends of the longest edge are in different components once it is cut, so they seed two
    // clusters; the pieces that neither search reaches form the third.
    clusters.push_back(component(last.from));
    clusters.push_back(component(last.to));
    clusters.emplace_back();
    for (unsigned i = 0; i < k; ++i) {
        if (!taken[i]) {
            clusters.back().push_back(i);
        }
    }
    for (int c = 0; c < 3; ++c) {
        const std::vector<unsigned>& members = clusters[static_cast<std::size_t>(c)];
        if (members.empty()) {
            return false;
        }
        const Line merged = mergeCluster(members, entries, sequence, lines);
        const float length = lineLength(merged);
        for (unsigned m : members) {
            for (unsigned next : adjacency[m]) {
                // Both limits scale with the merged line: at length 100, linked pieces may be 25
                // apart and a piece's end 20 off the line. The negated form also rejects NaN.
                if (!(d[m][next] <= 0.25f * length)) {
                    return false;
                }
            }
            if (!(fd(merged, lineOf(m).p1) <= 0.2f * length) || !(fd(merged, lineOf(m).p2) <= 0.2f * length)) {
                return false;
            }
        }
        group.line[c] = merged;
    }
    return true;
}

// Both ends of b must be strictly on one side of a; an end on the line itself fails. The test is
// not symmetric, which is why fitCube calls it both ways round.
bool separated(const Line& a, const Line& b)
{
    const int s1 = a.sideOf(b.p1);
    return s1 != 0 && s1 == a.sideOf(b.p2);
}

// The result depends on direction: p2 is compared with farEnd and p1 with nearEnd, so the line
// must be oriented beforehand. At length 100, misses of 90 and 60 pass, while 90 and 80 fail on
// the sum.
bool edgePlaced(const Line& line, const PointF& farEnd, const PointF& nearEnd)
{
    const float length = lineLength(line);
    const float d1 = PointF::distance(line.p2, farEnd);
    const float d2 = PointF::distance(line.p1, nearEnd);
    return !(d1 > 0.96f * length) && !(d2 > 0.96f * length) && !(d1 + d2 > 1.6f * length);
}

}  // namespace

FootDistance footDistance(const Line& line, const PointF& p)
{
    const Line perpendicular = line.perpendicularThrough(p);
    const PointF foot = Line::intersection(line, perpendicular);
    return FootDistance{PointF::distance(p, foot), line.containsPoint(foot)};
}

bool fitCube(const std::vector<Line>& lines, PointFVector& out)
{
    const int n = static_cast<int>(lines.size());
    // A cube seen at an angle shows nine edges, three in each direction, so fewer lines cannot
    // fill the groups. On failure out is left untouched; it is written only at the very end.
    if (n < 9 || n > 20) {
        return false;
    }
    // Stage 1: direction groups.
    std::vector<OrientedLine> sequence;
    for (int i = 0; i < n; ++i) {
        sequence.push_back(OrientedLine{orientationOf(lines[static_cast<std::size_t>(i)]), i});
    }
    std::stable_sort(sequence.begin(), sequence.end(),
                     [](const OrientedLine& a, const OrientedLine& b) { return a.orientation < b.orientation; });
    const auto o = [&](int position) { return sequence[static_cast<std::size_t>(position)].orientation; };
    // The search starts with the gap across the wrap, from the last orientation up to the first
    // plus pi. A cut names the last position of its group, so c0 is the position just before the
    // largest gap.
    float largest = o(0) + PiF - o(n - 1);
    int c0 = n - 1;
    for (int i = n - 2; i >= 0; --i) {
        const float gap = o(i + 1) - o(i);
        if (gap > largest) {
            largest = gap;
            c0 = i;
        }
    }
    // The groups on both sides of the gap start with three lines each and the third takes the
    // rest. With nine lines and c0 = 8, c1 is 5 and c2 is 2, giving positions 6 to 8, 0 to 2 and 3
    // to 5.
    int c1 = mod(c0 - 3, n);
    int c2 = mod(c0 + 3, n);
    if (n > 9) {
        // Greedy descent: a cut moves while that lowers the cost of the cuts as they stand. Measured
        // against the first cuts instead, moves that raise the cost again still pass when the first
        // cuts were poor, and the search runs on until the third group is down to three lines, taking
        // lines of the third direction into the other two.
        SpreadMemo memo(sequence);
        float reference = memo.cost(c1, c0, c2);
        bool going = true;
        while (going) {
            // This is the size of the third group, which must keep three lines. Each pass that
            // goes on moves one cut and shrinks the group by one, so the loop ends.
            if (mod(c1 - c2, n) <= 3) {
                break;
            }
            // Lowering c1 hands the last line of the third group to the group that ends at c0;
            // raising c2 hands its first line to the group that starts after c0.
            const int movedC1 = c1 == 0 ? n - 1 : c1 - 1;
            const int movedC2 = c2 == n - 1 ? 0 : c2 + 1;
            const float costA = memo.cost(movedC1, c0, c2);
            const float costB = memo.cost(c1, c0, movedC2);
            going = costA < reference || costB < reference;
            if (costA <= costB && costA < reference) {
                c1 = movedC1;
                reference = costA;
            } else if (costB < costA && costB < reference) {
                c2 = movedC2;
                reference = costB;
            }
        }
    }
    const int cuts[3][2] = {{c1, c0}, {c0, c2}, {c2, c1}};
    std::array<std::vector<GroupEntry>, 3> entries;
    for (int g = 0; g < 3; ++g) {
        for (int p = mod(cuts[g][0] + 1, n);; p = mod(p + 1, n)) {
            const Line& line = lines[static_cast<std::size_t>(sequence[static_cast<std::size_t>(p)].lineIndex)];
            entries[static_cast<std::size_t>(g)].push_back(GroupEntry{lineLength(line), p});
            // The end is tested after the push because a range may wrap past the last position,
            // where a plain comparison of start and end would not work.
            if (p == cuts[g][1]) {
                break;
            }
        }
    }
    for (std::vector<GroupEntry>& group : entries) {
        if (group.size() < 3) {
            return false;
        }
        // Longest first matters beyond the ratio tests: mergeGroup grows its tree from entry 0,
        // and the direction check below reads the first three entries.
        std::stable_sort(group.begin(), group.end(), [](const GroupEntry& a, const GroupEntry& b) { return a.length > b.length; });
        const float l0 = group[0].length;
        const float l1 = group[1].length;
        const float l2 = group[2].length;
        // The three longest lines must be comparable: 100, 60 and 40 pass, while 100, 60 and 30
        // fail since 30 is below 35.
        if (l1 < 0.35f * l0 || l2 < 0.35f * l0 || l2 < 0.35f * l1) {
            return false;
        }
        float rest = 0.0f;
        for (std::size_t k = 3; k < group.size(); ++k) {
            rest += group[k].length;
        }
        if (group.size() > 3 && rest > 1.85f * (l0 + l1 + l2)) {
            return false;
        }
    }

    // Stage 2: three lines per group.
    Group groups[3];
    for (int g = 0; g < 3; ++g) {
        const std::vector<GroupEntry>& group = entries[static_cast<std::size_t>(g)];
        if (group.size() == 3) {
            for (int k = 0; k < 3; ++k) {
                groups[g].line[k] =
                    lines[static_cast<std::size_t>(sequence[static_cast<std::size_t>(group[static_cast<std::size_t>(k)].position)].lineIndex)];
            }
        } else if (!mergeGroup(group, sequence, lines, groups[g])) {
            return false;
        }
        for (int i = 0; i < 3; ++i) {
            for (int j = i + 1; j < 3; ++j) {
                const float delta = std::fabs(o(group[static_cast<std::size_t>(i)].position) - o(group[static_cast<std::size_t>(j)].position));
                // Orientations near the two ends of the range are close as well: 5 and 175 degrees
                // differ by 170, but 180 - 170 is 10, within the tolerance.
                if (!(delta <= ToleranceAngle) && !(static_cast<double>(PiF) - delta <= static_cast<double>(ToleranceAngle))) {
                    return false;
                }
                if (!separated(groups[g].line[i], groups[g].line[j]) || !separated(groups[g].line[j], groups[g].line[i])) {
                    return false;
                }
            }
        }
    }

    // Stage 3: vertices and geometry.
    for (Group& g : groups) {
        for (int k = 0; k < 3; ++k) {
            g.middle[k] = (g.line[k].p1 + g.line[k].p2) / 2.0f;
        }
        if (g.line[1].sideOf(g.middle[0]) == g.line[1].sideOf(g.middle[2])) {
            if (g.line[0].sideOf(g.middle[1]) != g.line[0].sideOf(g.middle[2])) {
                g.swapLines(0, 1);
            } else {
                g.swapLines(1, 2);
            }
        }
    }
    const auto middleLine = [&](int i) -> const Line& { return groups[mod(i, 3)].line[1]; };
    for (int i = 0; i < 3; ++i) {
        const PointF a = Line::intersection(middleLine(i), middleLine(i + 1));
        const PointF b = Line::intersection(middleLine(i), middleLine(i + 2));
        // In an exact drawing the three middle edges meet in one point, so the two crossings on
        // each may not be as far apart as the edge is long.
        if (!(PointF::distance(a, b) < lineLength(middleLine(i)))) {
            return false;
        }
    }
    const PointF centre = centroid(PointFVector{Line::intersection(middleLine(0), middleLine(1)),
                                                Line::intersection(middleLine(1), middleLine(2)),
                                                Line::intersection(middleLine(2), middleLine(0))});
    for (Group& g : groups) {
        if (PointF::distance(g.line[1].p1, centre) < PointF::distance(g.line[1].p2, centre)) {
            g.line[1].reverse();
        }
        if (g.line[1].sideOf(g.middle[0]) != -1) {
            g.swapLines(0, 2);
        }
        if (g.line[0].sideOf(g.middle[1]) != 1) {
            g.line[0].reverse();
        }
        if (g.line[2].sideOf(g.middle[1]) != -1) {
            g.line[2].reverse();
        }
    }
    // Groups 1 and 2 are put in a fixed order round the centre; the cyclic indices i + 1 and i + 2
    // below pick the wrong outer lines without it.
    if (groups[0].line[1].sideOf(groups[2].line[1].p1) != -1) {
        std::swap(groups[1], groups[2]);
    }
    const auto L = [&](int i, int k) -> const Line& { return groups[mod(i, 3)].line[k]; };
    PointF q[3];
    PointF r[3];
    for (int i = 0; i < 3; ++i) {
        // With the centre these make the seven visible corners: each r is the outer end of a
        // middle edge, where three lines meet, and each q is an outline corner where two lines
        // meet.
        q[i] = Line::intersection(L(i + 1, 2), L(i + 2, 0));
        r[i] = centroid(PointFVector{Line::intersection(L(i, 1), L(i + 1, 0)), Line::intersection(L(i, 1), L(i + 2, 2)),
                                     Line::intersection(L(i + 1, 0), L(i + 2, 2))});
    }
    for (int i = 0; i < 3; ++i) {
        if (!edgePlaced(L(i, 1), centre, r[i]) || !edgePlaced(L(i, 0), r[mod(i + 2, 3)], q[mod(i + 1, 3)]) ||
            !edgePlaced(L(i, 2), r[mod(i + 1, 3)], q[mod(i + 2, 3)])) {
            return false;
        }
    }
    PointF v[3];
    for (int i = 0; i < 3; ++i) {
        // One edge vector per direction, the mean of its three parallel edges, all taken pointing
        // away from the centre.
        v[i] = ((r[i] - centre) + (q[mod(i + 2, 3)] - r[mod(i + 1, 3)]) + (q[mod(i + 1, 3)] - r[mod(i + 2, 3)])) / 3.0f;
    }
    const float v0 = v[0].length();
    const float v1 = v[1].length();
    const float v2 = v[2].length();
    for (int i = 0; i < 3; ++i) {
        const PointF& vi = v[i];
        const PointF& vNext = v[mod(i + 1, 3)];
        const PointF& vPrev = v[mod(i + 2, 3)];
        // The averaged vectors describe an ideal cube. Each drawn line is measured against the two
        // corners its ideal edge joins, such as centre and centre + vi for the middle edge.
        if (fd(L(i, 1), centre) + fd(L(i, 1), centre + vi) > 2.0f * std::min(v0, v2) ||
            fd(L(i, 0), centre + vPrev) + fd(L(i, 0), centre + vi + vPrev) > 2.0f * std::min(v1, v2) ||
            fd(L(i, 2), centre + vNext) + fd(L(i, 2), centre + vi + vNext) > 2.0f * std::min(v0, v1)) {
            return false;
        }
    }
    // The depth direction is the one whose two others are closest to perpendicular.
    std::array<std::pair<float, int>, 3> records{{{std::fabs(PointF::cosAngle(v[1], v[2])), 0},
                                                  {std::fabs(PointF::cosAngle(v[0], v[2])), 1},
                                                  {std::fabs(PointF::cosAngle(v[0], v[1])), 2}}};
    std::sort(records.begin(), records.end());
    const int k = records[0].second;
    const PointF a = v[mod(k + 1, 3)];
    const PointF b = v[mod(k + 2, 3)];
    // The first four points go round the front face and the fifth ends the depth edge. With centre
    // (100, 100), a = (-100, 0), b = (0, 100) and depth (50, -50) they are (0, 100), (100, 100),
    // (100, 200), (0, 200) and (150, 50).
    out.assign({centre + a, centre, centre + b, centre + a + b, centre + v[k]});
    return true;
}

}  // namespace SmartLines
}  // namespace Recognition
}  // namespace NRR
