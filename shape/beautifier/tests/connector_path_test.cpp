// Tracing connector bodies through hand-made parts models, and the polyline validation.
#include <gtest/gtest.h>

#include "connector_path.h"
#include "connector_models.h"

namespace NRR {
namespace Recognition {
namespace {

using testhelpers::arcPiece;
using testhelpers::piecesModel;
using testhelpers::straightPiece;

bool near(const PointF& a, const PointF& b, float tolerance = 1e-3f) { return PointF::distance(a, b) <= tolerance; }

TEST(ConnectorPath, StraightBentAndStopped)
{
    struct Row {
        const char* name;
        std::vector<testhelpers::Piece> pieces;
        int type;
        PointF begin;
        PointF end;
        std::size_t bends;
        unsigned first;
        unsigned last;
    };
    const Row rows[] = {
        {"one straight part", {straightPiece(PointF(10, 20), PointF(300, 40))}, 1, PointF(10, 20), PointF(300, 40), 0, 0, 0},
        {"an L", {straightPiece(PointF(0, 0), PointF(200, 0)), straightPiece(PointF(200, 0), PointF(200, 150))}, 2,
         PointF(0, 0), PointF(200, 150), 1, 0, 1},
        // The candidate's line crosses the attached one at 50 of its 120 units: a T-junction.
        {"a T-junction", {straightPiece(PointF(0, 0), PointF(300, 0)), straightPiece(PointF(300, -50), PointF(300, 70))}, 1,
         PointF(0, 0), PointF(300, 0), 0, 0, 0},
        // Two barbs at the end: either could continue the chain, so neither does.
        {"barbs at the end",
         {straightPiece(PointF(0, 0), PointF(300, 0)), straightPiece(PointF(300, 0), PointF(260, 30)),
          straightPiece(PointF(300, 0), PointF(260, -30))},
         1, PointF(0, 0), PointF(300, 0), 0, 0, 0},
        // A short last segment nearly in line is no bend: the end moves onto the corner.
        {"a short in-line tail",
         {straightPiece(PointF(0, 0), PointF(200, 0)), straightPiece(PointF(200, 0), PointF(200, 150)),
          straightPiece(PointF(200, 150), PointF(201, 160))},
         2, PointF(0, 0), PointF(200, 150), 1, 0, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RecognitionAlgorithms::ShapePartsInfo model = piecesModel(row.pieces);
        unsigned first = 99;
        unsigned last = 99;
        const ConnectorInfo c = traceConnectorPath(model, first, last, false);
        EXPECT_EQ(c.getConnectorType(), row.type);
        EXPECT_TRUE(near(c.getBeginPoint(), row.begin)) << c.getBeginPoint().x << "," << c.getBeginPoint().y;
        EXPECT_TRUE(near(c.getEndPoint(), row.end)) << c.getEndPoint().x << "," << c.getEndPoint().y;
        EXPECT_EQ(c.getBendPoints().size(), row.bends);
        EXPECT_EQ(first, row.first);
        EXPECT_EQ(last, row.last);
    }
}

TEST(ConnectorPath, NothingToTrace)
{
    unsigned first = 7;
    unsigned last = 8;
    RecognitionAlgorithms::ShapePartsInfo empty;
    EXPECT_EQ(traceConnectorPath(empty, first, last, false).getConnectorType(), 0);
    RecognitionAlgorithms::ShapePartsInfo tiny = piecesModel({straightPiece(PointF(5, 5), PointF(5.05f, 5))});
    EXPECT_EQ(traceConnectorPath(tiny, first, last, false).getConnectorType(), 0);
    EXPECT_EQ(first, 7u);
    EXPECT_EQ(last, 8u);
}

TEST(ConnectorPath, ChainOverTheClosingPoint)
{
    // In a closed model the chain runs from the last part into part 0: the parts are rotated so that
    // the chain starts at part 0.
    RecognitionAlgorithms::ShapePartsInfo model =
        piecesModel({straightPiece(PointF(400, 0), PointF(400, 100)), straightPiece(PointF(380, 140), PointF(420, 140)),
                     straightPiece(PointF(1000, 1000), PointF(1010, 1000)), straightPiece(PointF(0, 0), PointF(400, 0))},
                    true);
    unsigned first = 0;
    unsigned last = 0;
    const ConnectorInfo c = traceConnectorPath(model, first, last, false);
    EXPECT_EQ(c.getConnectorType(), 2);
    EXPECT_EQ(first, 0u);
    EXPECT_EQ(last, 1u);
    EXPECT_TRUE(near(model.getParts()[0].chord.p2, PointF(400, 0)));
    EXPECT_TRUE(near(model.getParts()[1].chord.p2, PointF(400, 100)));
}

TEST(ConnectorPath, CurvedChains)
{
    // Two quarter circles bending one way: one smooth curve.
    RecognitionAlgorithms::ShapePartsInfo bow =
        piecesModel({arcPiece(PointF(200, 0), 150, 180, -90), arcPiece(PointF(200, 0), 150, 90, -90)});
    unsigned first = 0;
    unsigned last = 0;
    const ConnectorInfo curve = traceConnectorPath(bow, first, last, false);
    EXPECT_EQ(curve.getConnectorType(), 3);
    EXPECT_EQ(curve.getBendPoints().size(), 2u);
    EXPECT_TRUE(near(curve.getBeginPoint(), PointF(50, 0), 0.01f));
    // The fit ends at the last point before the last part's final index, one 3-unit sample short.
    EXPECT_TRUE(near(curve.getEndPoint(), PointF(350, 0), 3.5f));

    // An S: the fitted curve's control points on both sides of its chord keep the polyline (a later
    // pass may still read the parts, so the bulge of the arcs is not held against it).
    RecognitionAlgorithms::ShapePartsInfo s =
        piecesModel({arcPiece(PointF(200, 0), 150, 180, -90), arcPiece(PointF(200, 300), 150, 270, 60)});
    const ConnectorInfo polyline = traceConnectorPath(s, first, last, true);
    EXPECT_EQ(polyline.getConnectorType(), 2);
    EXPECT_EQ(polyline.getBendPoints().size(), 1u);

    // Nearly a full circle in one part: no curve fits between its close ends, and alone the arc
    // bulges far beyond its chord.
    RecognitionAlgorithms::ShapePartsInfo loop = piecesModel({arcPiece(PointF(0, 0), 80, 0, 300)});
    EXPECT_EQ(traceConnectorPath(loop, first, last, false).getConnectorType(), 0);
    EXPECT_EQ(traceConnectorPath(loop, first, last, true).getConnectorType(), 0);
}

TEST(ConnectorPath, Validation)
{
    struct Row {
        const char* name;
        PointFVector path;  // begin, bends, end
        bool kept;
    };
    const Row rows[] = {
        {"a staircase of 4 bends", {{0, 0}, {100, 0}, {100, 100}, {200, 100}, {200, 200}, {300, 200}}, true},
        {"a staircase of 5 bends", {{0, 0}, {100, 0}, {100, 100}, {200, 100}, {200, 200}, {300, 200}, {300, 300}}, false},
        {"first and third segments cross", {{0, 0}, {100, 0}, {100, 100}, {50, -50}}, false},
        {"a zig-zag turning back on itself", {{0, 0}, {100, 0}, {10, 5}, {10, 80}}, false},
        {"one bend", {{0, 0}, {100, 0}, {100, 100}}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ConnectorInfo c(2, row.path.front(), row.path.back(), 0, 0, PointFVector(row.path.begin() + 1, row.path.end() - 1));
        validateConnectorPath(c);
        EXPECT_EQ(c.getConnectorType(), row.kept ? 2 : 0);
    }
    // Curves and straight connectors are left alone.
    ConnectorInfo curve(3, PointF(0, 0), PointF(100, 0), 0, 1, {PointF(30, 50), PointF(70, 50)});
    validateConnectorPath(curve);
    EXPECT_EQ(curve.getConnectorType(), 3);
    ConnectorInfo straight(PointF(0, 0), PointF(100, 0));
    validateConnectorPath(straight);
    EXPECT_EQ(straight.getConnectorType(), 1);
}

}  // namespace
}  // namespace Recognition
}  // namespace NRR
