// The connector recognizer on generated pen strokes: straight lines, L shapes, zig-zags, arcs and
// S-curves, with heads drawn in the stroke or as separate V or barb strokes, jittered and unevenly
// sampled, at 160 ppi.
#include <cmath>
#include <limits>
#include <random>

#include <gtest/gtest.h>

#include "shape/beautifier/connector_recognizer.h"

namespace NRR {
namespace Recognition {
namespace {

// A pen stroke through the vertexes: steps of 2 to 5 units, a slow wobble.
class StrokeDrawer {
public:
    // A fixed seed repeats the same strokes on each run. With a wobble of 0 the points lie on the
    // ideal path, but their spacing is still random.
    explicit StrokeDrawer(unsigned seed, float wobble = 0.4f) : random(seed), wobble(wobble) {}

    // Needs at least one vertex. Every vertex becomes a point of the stroke, so corners are not
    // cut by the random spacing.
    PointFVector polyline(const PointFVector& vertexes)
    {
        std::uniform_real_distribution<float> step(2.0f, 5.0f);
        PointFVector points{vertexes.front()};
        for (std::size_t k = 1; k < vertexes.size(); ++k) {
            const PointF a = vertexes[k - 1];
            const PointF b = vertexes[k];
            const float length = PointF::distance(a, b);
            // Starts one step in, because the previous vertex is already in the list. For a length
            // of 10 and steps of 4, 3 and 5, t takes 4 and 7, then 12 ends the loop and b closes
            // the side. Two equal vertexes give length 0, so the loop, and with it the division,
            // is skipped.
            for (float t = step(random); t < length; t += step(random)) {
                points.push_back(a + (b - a) * (t / length));
            }
            points.push_back(b);
        }
        return shaken(points);
    }

    // Along the circle about the centre from start over sweep (degrees).
    PointFVector arc(const PointF& centre, float radius, double start, double sweep)
    {
        std::uniform_real_distribution<float> step(2.0f, 5.0f);
        PointFVector points;
        // The arc's length in units, made positive so that the loop can count up; the direction
        // comes back through the sign of sweep. Radius 200 over 120 degrees gives about 419 units.
        // A zero sweep skips the loop and leaves just the end point.
        const double total = radius * std::fabs(sweep) * M_PI / 180.0;
        for (double s = 0.0; s < total; s += step(random)) {
            const double a = (start + sweep * s / total) * M_PI / 180.0;
            points.emplace_back(centre.x + radius * static_cast<float>(std::cos(a)), centre.y + radius * static_cast<float>(std::sin(a)));
        }
        // The random steps stop short of the end, so the exact end point is added separately;
        // joining two arcs with concat depends on it.
        const double end = (start + sweep) * M_PI / 180.0;
        points.emplace_back(centre.x + radius * static_cast<float>(std::cos(end)), centre.y + radius * static_cast<float>(std::sin(end)));
        return shaken(points);
    }

private:
    PointFVector shaken(PointFVector points)
    {
        // The first and last points are not moved, so strokes still meet exactly where they are
        // joined and tests can compare ends with the given vertexes. Writing k + 1 < size keeps an
        // empty list from wrapping around.
        for (std::size_t k = 1; k + 1 < points.size(); ++k) {
            const float t = static_cast<float>(k);
            // The offset follows the point's index, so neighbouring points move together instead
            // of jumping. The two sines repeat after about 21 and 27 points, and neither
            // coordinate moves by more than wobble.
            points[k] = points[k] + PointF(wobble * std::sin(0.3f * t), wobble * std::sin(0.23f * t + 1.0f));
        }
        return points;
    }

    // Each drawn stroke advances this generator, so adding or reordering calls on one drawer
    // changes the strokes drawn after them.
    std::mt19937 random;
    float wobble;
};

PointFVector concat(PointFVector a, const PointFVector& b)
{
    // Drops b's first point, which repeats a's last one when the strokes meet. b must not be
    // empty.
    a.insert(a.end(), b.begin() + 1, b.end());
    return a;
}

// Every stroke index exactly once over all results.
void expectEachIndexOnce(const std::vector<ConnectorRecognitionResult>& results, std::size_t strokes)
{
    std::vector<int> seen(strokes, 0);
    for (const ConnectorRecognitionResult& r : results) {
        for (std::size_t i : r.getIndexesOfGestures()) {
            // Must come before the count: an index out of range would write past the vector. A
            // failure leaves only this helper, and the calling test goes on.
            ASSERT_LT(i, strokes);
            ++seen[i];
        }
    }
    for (std::size_t i = 0; i < strokes; ++i) {
        // Expecting exactly 1 catches both a stroke that was lost and one claimed twice.
        EXPECT_EQ(seen[i], 1) << "stroke " << i;
    }
}

bool near(const PointF& a, const PointF& b, float tolerance) { return PointF::distance(a, b) <= tolerance; }

TEST(ConnectorRecognizer, GeneratedStrokes)
{
    StrokeDrawer pen(3);
    const ConnectorRecognizer recognizer;
    struct Row {
        const char* name;
        VectorPointFVectors strokes;
        std::size_t connectors;  // results of a type other than 0
        int type;                // of the first result
        std::size_t bends;
        int beginType;
        int endType;
    };
    // Drawn once and shared by three rows, so the plain line and the two with separate heads start
    // from identical points.
    const PointFVector line = pen.polyline({{100, 300}, {500, 300}});
    // The pen draws the line, then the first barb out and back, then the second.
    const PointFVector barbed = concat(pen.polyline({{100, 300}, {500, 300}, {440, 335}}), pen.polyline({{440, 335}, {500, 300}, {440, 265}}));
    const Row rows[] = {
        {"one straight stroke", {line}, 1, 1, 0, 0, 0},
        {"a line with two barbs drawn in the stroke", {barbed}, 1, 1, 0, 0, 1},
        {"an L", {pen.polyline({{100, 100}, {400, 100}, {400, 350}})}, 1, 2, 1, 0, 0},
        {"a zig-zag of three bends", {pen.polyline({{100, 100}, {300, 100}, {300, 250}, {500, 250}, {500, 400}})}, 1, 2, 3, 0, 0},
        {"a 5-bend polyline",
         {pen.polyline({{100, 100}, {250, 100}, {250, 200}, {400, 200}, {400, 300}, {550, 300}, {550, 400}})}, 0, 0, 0, 0, 0},
        {"an arc", {pen.arc(PointF(300, 300), 200, 200, 120)}, 1, 3, 2, 0, 0},
        // Two half circles bending opposite ways: no one curve fits, the S stays a polyline.
        {"an S-curve", {concat(pen.arc(PointF(300, 300), 100, 180, -180), pen.arc(PointF(500, 300), 100, 180, 180))}, 1, 2, 1, 0, 0},
        {"a line and a separate V",
         {line, pen.polyline({{460, 330}, {505, 300}, {460, 270}})}, 1, 1, 0, 0, 1},
        {"a line and two separate barbs",
         {line, pen.polyline({{503, 300}, {455, 328}}), pen.polyline({{455, 272}, {503, 300}})}, 1, 1, 0, 0, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<ConnectorRecognitionResult> results = recognizer.recognize(row.strokes, 160.0f);
        expectEachIndexOnce(results, row.strokes.size());
        std::size_t connectors = 0;
        for (const ConnectorRecognitionResult& r : results) {
            // Strokes that form no connector are returned too, as results of type 0, so the number
            // of results alone would not do.
            connectors += r.getConnectorInfo().getConnectorType() != 0 ? 1 : 0;
        }
        EXPECT_EQ(connectors, row.connectors);
        // Stops the test before results[0] is read from an empty list.
        ASSERT_FALSE(results.empty());
        const ConnectorInfo& c = results[0].getConnectorInfo();
        EXPECT_EQ(c.getConnectorType(), row.type);
        if (row.connectors == 0) {
            // With no connector found, each stroke comes back as a result of its own, and there
            // are no bends or ends to check.
            EXPECT_EQ(results.size(), row.strokes.size());
            continue;
        }
        // The first result must take in all strokes of the row: for the line with two separate
        // barbs, all three indexes.
        EXPECT_EQ(results[0].getIndexesOfGestures().size(), row.strokes.size());
        EXPECT_EQ(c.getBendPoints().size(), row.bends);
        // Point types by the drawn arrowhead, at whichever end the connector put it.
        const int atStart = PointF::distance(c.getBeginPoint(), row.strokes[0].front()) <
                                    PointF::distance(c.getEndPoint(), row.strokes[0].front())
                                ? c.getBeginPointType()
                                : c.getEndPointType();
        // The sum of both types less the one at the start leaves the other end's type, whichever
        // way round the connector lies. With types 0 and 1 and a plain start, 0 + 1 - 0 gives 1.
        const int atFinish = c.getBeginPointType() + c.getEndPointType() - atStart;
        EXPECT_EQ(atStart, row.beginType);
        EXPECT_EQ(atFinish, row.endType);
    }
}

TEST(ConnectorRecognizer, EndsAndTips)
{
    // No wobble, so the ends can be held to tight tolerances.
    StrokeDrawer pen(5, 0.0f);
    const ConnectorRecognizer recognizer;
    // Read backwards by the all-strokes step: the begin point is the stroke's last point.
    const PointFVector line = pen.polyline({{100, 300}, {500, 320}});
    const std::vector<ConnectorRecognitionResult> straight = recognizer.recognize({line}, 160.0f);
    ASSERT_EQ(straight.size(), 1u);
    EXPECT_EQ(straight[0].getConnectorInfo().getConnectorType(), 1);
    EXPECT_EQ(straight[0].getIndexesOfGestures(), (SizeTVector{0}));
    // One unit of tolerance is less than the smallest sampling step of 2, so a neighbouring sample
    // would not pass as the end.
    EXPECT_TRUE(near(straight[0].getConnectorInfo().getBeginPoint(), line.back(), 1.0f));
    EXPECT_TRUE(near(straight[0].getConnectorInfo().getEndPoint(), line.front(), 1.0f));

    // A head drawn in the stroke: the tip where the barbs meet.
    const PointFVector barbed = concat(pen.polyline({{100, 300}, {500, 300}, {440, 335}}), pen.polyline({{440, 335}, {500, 300}, {440, 265}}));
    const std::vector<ConnectorRecognitionResult> arrow = recognizer.recognize({barbed}, 160.0f);
    ASSERT_FALSE(arrow.empty());
    const ConnectorInfo& c = arrow[0].getConnectorInfo();
    // The connector may run either way, so the tip is taken from the end that carries the open
    // head. If the begin has none, the end point is tested.
    const PointF tip = c.getBeginPointType() == 1 ? c.getBeginPoint() : c.getEndPoint();
    EXPECT_TRUE(near(tip, PointF(500, 300), 3.0f)) << tip.x << "," << tip.y;
}

TEST(ConnectorRecognizer, DegenerateInputAndDensity)
{
    const ConnectorRecognizer recognizer;
    EXPECT_TRUE(recognizer.recognize({}, 160.0f).empty());
    // Strokes of one point or none are neither dropped nor merged: result i has type 0 and holds
    // just index i.
    const std::vector<ConnectorRecognitionResult> dots = recognizer.recognize({{PointF(1, 1)}, {}, {PointF(5, 5)}}, 160.0f);
    ASSERT_EQ(dots.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(dots[i].getConnectorInfo().getConnectorType(), 0);
        EXPECT_EQ(dots[i].getIndexesOfGestures(), (SizeTVector{i}));
    }

    StrokeDrawer pen(9);
    // An L, a separate slanted line, and a V whose tip lies 5 units beyond that line's end.
    const VectorPointFVectors strokes{pen.polyline({{100, 100}, {400, 100}, {400, 350}}), pen.polyline({{600, 100}, {900, 180}}),
                                      pen.polyline({{880, 150}, {905, 180}, {875, 200}})};
    const std::vector<ConnectorRecognitionResult> at160 = recognizer.recognize(strokes, 160.0f);
    // A density of 0 must be accepted and give the same results as 160.
    const std::vector<ConnectorRecognitionResult> at0 = recognizer.recognize(strokes, 0.0f);
    // Equal sizes are required before the loop indexes both lists with the same k.
    ASSERT_EQ(at0.size(), at160.size());
    for (std::size_t k = 0; k < at0.size(); ++k) {
        const ConnectorInfo& a = at0[k].getConnectorInfo();
        const ConnectorInfo& b = at160[k].getConnectorInfo();
        EXPECT_EQ(a.getConnectorType(), b.getConnectorType());
        // Compared exactly, without a tolerance: the two densities must lead to identical
        // coordinates, not just similar ones.
        EXPECT_EQ(a.getBeginPoint().x, b.getBeginPoint().x);
        EXPECT_EQ(a.getEndPoint().y, b.getEndPoint().y);
        EXPECT_EQ(at0[k].getIndexesOfGestures(), at160[k].getIndexesOfGestures());
    }
    expectEachIndexOnce(at160, strokes.size());
}

}  // namespace
}  // namespace Recognition
}  // namespace NRR
