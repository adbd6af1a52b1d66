// The linearizer: which strokes become stroke models, which are too complex, and which are negligible
// within their cluster.
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include "shape/recognition/analysis_units.h"
#include "primitives_linearizer.h"

namespace NRR {
namespace Recognition {
namespace {

// Records the models it is handed.
class RecordingProcessor : public IShapePartsProcessor {
public:
    void process(ShapePartsAnalysis& analysis, const RecognitionContext&) override
    {
        for (const StrokeAnalysisUnit& unit : analysis.units) {
            strokes.push_back(unit.parts.getStrokeIndexes().front());
            partCounts.push_back(unit.parts.getParts().size());
        }
        clusterNumber = analysis.clusterNumber;
    }
    std::string describe() const override { return "RecordingProcessor ()"; }

    std::vector<unsigned> strokes;
    std::vector<std::size_t> partCounts;
    int clusterNumber = 0;
};

RawStrokes rawStrokes(const VectorPointFVectors& strokes)
{
    RawStrokes raw;
    for (std::size_t i = 0; i < strokes.size(); ++i) {
        raw.push_back(boost::make_shared<RecognitionAlgorithms::RawStroke>(strokes[i], static_cast<int>(i)));
    }
    return raw;
}

// legs straight legs of 150 pixels, turning by 120 degrees at every vertex: one straight part each.
PointFVector zigZag(int legs)
{
    PointFVector points{PointF(0, 0)};
    for (int leg = 1; leg <= legs; ++leg) {
        const PointF corner(static_cast<float>(leg) * 86.6f, leg % 2 == 0 ? 0.0f : 150.0f);
        const PointF previous = points.back();
        for (int k = 1; k <= 15; ++k) {
            points.push_back(previous + (corner - previous) * (static_cast<float>(k) / 15.0f));
        }
    }
    return points;
}

PointFVector line(PointF a, PointF b, int count)
{
    PointFVector points;
    for (int k = 0; k < count; ++k) {
        points.push_back(a + (b - a) * (static_cast<float>(k) / (count - 1)));
    }
    return points;
}

TEST(PrimitivesLinearizer, ModelsUnknownsAndNegligibleStrokes)
{
    const RecognitionContext context(0.0f);  // 160 pixels per inch
    struct Row {
        const char* name;
        VectorPointFVectors strokes;
        std::vector<unsigned> analysed;  // stroke indexes handed on, in order
        std::vector<std::size_t> unknown;  // stroke indexes reported Unknown
    };
    const Row rows[] = {
        {"one single-point stroke", {{PointF(5, 5)}}, {}, {}},
        {"25 parts are analysed", {zigZag(25)}, {0}, {}},
        {"26 parts are not", {zigZag(26)}, {}, {0}},
        // A 10-pixel tick beside a 301.5-pixel line: below 0.1 of the mean length (15.6), 0.15 of the
        // cluster's size (45) and 0.12 inch (19.2 pixels), so it is dropped.
        {"negligible tick", {line(PointF(0, 0), PointF(300, 30), 40), line(PointF(150, 20), PointF(158, 26), 4)}, {0}, {}},
        // Beside a horizontal line the cluster's size comes from the tick alone (a flat rectangle
        // takes no part in the union), so the tick stays.
        {"flat neighbour", {line(PointF(0, 0), PointF(300, 0), 40), line(PointF(150, 20), PointF(158, 26), 4)}, {0, 1}, {}},
        // Alone, the same tick is the mean length itself and stays.
        {"a lone tick stays", {line(PointF(150, 20), PointF(158, 26), 4)}, {0}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto recorder = boost::make_shared<RecordingProcessor>();
        Preprocessing::PrimitivesLinearizer linearizer(recorder);
        const RecognitionResultsPtr results = linearizer.linearize(rawStrokes(row.strokes), context, 3);
        ASSERT_TRUE(results);
        EXPECT_EQ(recorder->strokes, row.analysed);
        if (!row.analysed.empty()) {
            EXPECT_EQ(recorder->clusterNumber, 3);
        }
        ASSERT_EQ(results->size(), row.unknown.size());
        for (std::size_t k = 0; k < row.unknown.size(); ++k) {
            EXPECT_EQ((*results)[k].getIndexesOfGestures(), SizeTVector{row.unknown[k]});
            EXPECT_EQ((*results)[k].getShapeInfos()[0].getShapeType(), ShapeType::Unknown);
        }
    }

    // The zig-zag really is one part per leg.
    auto recorder = boost::make_shared<RecordingProcessor>();
    Preprocessing::PrimitivesLinearizer(recorder).linearize(rawStrokes({zigZag(25)}), context, 1);
    EXPECT_EQ(recorder->partCounts, std::vector<std::size_t>{25});
}

}  // namespace
}  // namespace Recognition
}  // namespace NRR
