// Arrowheads at the end of a straight connector from (0, 0) to (300, 0), made of hand-made parts.
#include <gtest/gtest.h>

#include "arrowhead_analysis.h"
#include "connector_models.h"

namespace NRR {
namespace Recognition {
namespace {

using testhelpers::arcPiece;
using testhelpers::piecesModel;
using testhelpers::Piece;
using testhelpers::straightPiece;

bool near(const PointF& a, const PointF& b, float tolerance = 1e-3f) { return PointF::distance(a, b) <= tolerance; }

TEST(ArrowheadAnalysis, HeadsAtTheEnd)
{
    struct Row {
        const char* name;
        std::vector<Piece> head;
        int connectorType;  // 0: the connector was rejected
        int pointType;
        PointF end;
    };
    const Row rows[] = {
        {"no parts", {}, 1, 0, PointF(300, 0)},
        {"one straight part", {straightPiece(PointF(300, 0), PointF(270, 20))}, 0, 0, PointF(0, 0)},
        // Its middle 10 from the end, its chord crossing the line 10 from it, its ends on both sides.
        {"one arc curled around the end", {arcPiece(PointF(290, 0), 20, 90, -180)}, 1, 1, PointF(310, 0)},
        {"two barbs meeting beyond the end",
         {straightPiece(PointF(303, 0), PointF(273, 20)), straightPiece(PointF(303, 0), PointF(273, -20))}, 1, 1,
         PointF(303, 0)},
        {"two barbs on one side",
         {straightPiece(PointF(300, 0), PointF(270, 20)), straightPiece(PointF(300, 0), PointF(280, 30))}, 0, 0, PointF(0, 0)},
        {"a triangle",
         {straightPiece(PointF(280, 25), PointF(280, -25)), straightPiece(PointF(280, -25), PointF(320, 0)),
          straightPiece(PointF(320, 0), PointF(280, 25))},
         1, 2, PointF(320, 0)},
        {"a base closed by an arc", {straightPiece(PointF(280, 25), PointF(280, -25)), arcPiece(PointF(280, 0), 25, 90, -180)},
         1, 2, PointF(305, 0)},
        // The shortest of four is ignored; the triangle remains.
        {"a triangle and a short stray",
         {straightPiece(PointF(280, 25), PointF(280, -25)), straightPiece(PointF(280, -25), PointF(320, 0)),
          straightPiece(PointF(320, 0), PointF(280, 25)), straightPiece(PointF(300, 5), PointF(303, 5))},
         1, 2, PointF(320, 0)},
        {"six parts",
         {straightPiece(PointF(280, 25), PointF(280, -25)), straightPiece(PointF(280, -25), PointF(320, 0)),
          straightPiece(PointF(320, 0), PointF(280, 25)), straightPiece(PointF(300, 5), PointF(303, 5)),
          straightPiece(PointF(300, -5), PointF(303, -5)), straightPiece(PointF(290, 5), PointF(293, 5))},
         0, 0, PointF(0, 0)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const RecognitionAlgorithms::ShapePartsInfo model = piecesModel(row.head);
        ConnectorInfo c(PointF(0, 0), PointF(300, 0));
        analyzeArrowheads(model, {}, model.hasParts() ? model.getParts() : RecognitionAlgorithms::ShapePartVector(), c);
        EXPECT_EQ(c.getConnectorType(), row.connectorType);
        EXPECT_EQ(c.getEndPointType(), row.pointType);
        EXPECT_TRUE(near(c.getEndPoint(), row.end, 1e-2f)) << c.getEndPoint().x << "," << c.getEndPoint().y;
        EXPECT_EQ(c.getBeginPointType(), 0);
    }
}

TEST(ArrowheadAnalysis, BeginEndAndFailures)
{
    // Barbs at the begin end of a bent connector measure against the first bend.
    const RecognitionAlgorithms::ShapePartsInfo barbs =
        piecesModel({straightPiece(PointF(-3, 0), PointF(27, 20)), straightPiece(PointF(-3, 0), PointF(27, -20))});
    ConnectorInfo bent(2, PointF(0, 0), PointF(200, 300), 0, 0, {PointF(200, 0)});
    analyzeArrowheads(barbs, barbs.getParts(), {}, bent);
    EXPECT_EQ(bent.getConnectorType(), 2);
    EXPECT_EQ(bent.getBeginPointType(), 1);
    EXPECT_TRUE(near(bent.getBeginPoint(), PointF(-3, 0)));

    // A failed begin end rejects the connector whatever the end end holds.
    const RecognitionAlgorithms::ShapePartsInfo stray = piecesModel({straightPiece(PointF(0, 0), PointF(30, 20))});
    ConnectorInfo c(PointF(0, 0), PointF(300, 0));
    analyzeArrowheads(stray, stray.getParts(), {}, c);
    EXPECT_EQ(c.getConnectorType(), 0);

    // A failed single-end analysis writes point type 0 and the point it had.
    ConnectorInfo single(PointF(0, 0), PointF(300, 0), 0, 2);
    EXPECT_FALSE(analyzeArrowhead(stray, false, single));
    EXPECT_EQ(single.getEndPointType(), 0);
    EXPECT_TRUE(near(single.getEndPoint(), PointF(300, 0)));
    EXPECT_EQ(single.getConnectorType(), 1);
}

}  // namespace
}  // namespace Recognition
}  // namespace NRR
