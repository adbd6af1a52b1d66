// The registries of single-stroke and composite analyzers: registration by context, exclusions between
// recognised types, the curve registrations dropped after a first analysis, repeated models, and the
// windows the composite search tries.
#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include "shape/analyzers/analyzer_catalogue.h"
#include "shape/recognition/analysis_units.h"
#include "root_analyzer.h"
#include "root_composite_analyzer.h"
#include "recording_analyzers.h"

namespace NRR {
namespace Recognition {
namespace {

using testhelpers::RecordingCompositeAnalyzer;
using testhelpers::straightModel;
using T = ShapeType;

TEST(AnalyzerCatalogue, SlotsAndExclusionPairs)
{
    // The registration order fixes both lists: closed 1-9, 16, 18 and open 1, 6, 7, 9-15, 17.
    std::vector<int> closed;
    std::vector<int> open;
    for (std::size_t i = 0; i < singleStrokeAnalyzerSlots().size(); ++i) {
        if (singleStrokeAnalyzerSlots()[i].closedList) {
            closed.push_back(static_cast<int>(i + 1));
        }
        if (singleStrokeAnalyzerSlots()[i].openList) {
            open.push_back(static_cast<int>(i + 1));
        }
    }
    EXPECT_EQ(closed, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 16, 18}));
    EXPECT_EQ(open, (std::vector<int>{1, 6, 7, 9, 10, 11, 12, 13, 14, 15, 17}));

    // 111 symmetric pairs listed both ways plus 4 one-way pairs, no pair twice.
    const auto& pairs = typeExclusionPairs();
    EXPECT_EQ(pairs.size(), 111u * 2 + 4);
    const std::set<std::pair<T, T>> unique(pairs.begin(), pairs.end());
    EXPECT_EQ(unique.size(), pairs.size());
    const std::set<std::pair<T, T>> oneWay{{T::Angle, T::Tick}, {T::Arrow, T::Tick}, {T::DoubleArrow, T::Tick},
                                           {T::FlowchartStoredData, T::FlowchartTerminator}};
    for (const auto& pair : pairs) {
        const bool mirrored = unique.count({pair.second, pair.first}) != 0;
        EXPECT_EQ(mirrored, oneWay.count(pair) == 0) << shapeTypeId(pair.first) << " -> " << shapeTypeId(pair.second);
    }
}

// A root analyzer whose registry holds one recording analyzer per listed type (all in both lists).
struct Registry {
    explicit Registry(const RecognitionContext& context, const std::vector<T>& types) : root(context)
    {
        for (T type : types) {
            testhelpers::registerRecording(root, {}, type, true, true);
        }
    }
    RootAnalyzer root;
};

TEST(RootAnalyzer, RecognisedTypesDropTheirExclusions)
{
    const RecognitionContext context(160.0f, ShapeTypeVector(allShapeTypes().begin(), allShapeTypes().end()), 0);
    const std::vector<T> registered{T::Circle, T::Line, T::Arc, T::Angle, T::Tick, T::Moon, T::Wave, T::RectCallout,
                                    T::Chord, T::FlowchartTerminator, T::FlowchartStoredData};
    struct Row {
        T recognised;
        std::set<T> dropped;  // of the registered types, besides the recognised one
    };
    // From the exclusion table: what each recognised type takes with it.
    const Row rows[] = {
        {T::Circle, {T::Line, T::Arc, T::Angle, T::Tick, T::Moon, T::Wave}},
        {T::Line, {T::Circle, T::RectCallout}},
        {T::Angle, {T::Circle, T::Tick, T::RectCallout}},  // one-way: Angle drops Tick ...
        {T::Tick, {T::Circle, T::RectCallout}},            // ... but Tick does not drop Angle
        {T::FlowchartStoredData, {T::Moon, T::Chord, T::FlowchartTerminator, T::RectCallout}},
        {T::FlowchartTerminator, {T::Moon, T::Chord, T::Wave}},  // keeps FlowchartStoredData
        // Only one level: Arrow has no registration but still drops its values.
        {T::Arrow, {T::Circle, T::Angle, T::Tick, T::RectCallout}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(shapeTypeName(row.recognised));
        Registry registry(context, registered);
        registry.root.disableType(row.recognised);
        for (T type : registered) {
            const bool expectDropped = type == row.recognised || row.dropped.count(type) != 0;
            EXPECT_EQ(registry.root.isRegistered(type), !expectDropped) << shapeTypeName(type);
        }
    }
}

TEST(RootAnalyzer, AnalysisOrderExclusionsAndTheCurveRegistrations)
{
    const RecognitionContext context(160.0f, ShapeTypeVector(allShapeTypes().begin(), allShapeTypes().end()), 0);
    RootAnalyzer root(context);
    // In list order: Moon (nothing), the ellipse analyzer (Circle), then Wave, which Circle excludes.
    const auto moon = testhelpers::registerRecording(root, {}, T::Moon, true, false);
    const auto ellipse = testhelpers::registerRecording(root, {{T::Circle, 0.9f}}, T::Ellipse, true, true, {T::Circle});
    const auto wave = testhelpers::registerRecording(root, {{T::Wave, 0.5f}}, T::Wave, true, false);
    const auto line = testhelpers::registerRecording(root, {}, T::Line, false, true);

    StrokeAnalysisUnit unit(straightModel(0, true), context);
    const RecognitionItemPtr item = root.analyze(unit);
    ASSERT_TRUE(item);
    ASSERT_EQ(item->getShapeInfos().size(), 1u);
    EXPECT_EQ(item->getShapeInfos()[0].getShapeType(), T::Circle);
    EXPECT_EQ(*moon, 1);
    EXPECT_EQ(*ellipse, 1);
    EXPECT_EQ(*wave, 0);
    EXPECT_EQ(*line, 0);  // open list only

    // The same model again: nothing runs, nothing comes back.
    EXPECT_FALSE(root.analyze(unit));
    EXPECT_EQ(*moon, 1);

    // After the first analysis the curved closed shapes are gone for good; the others stay.
    for (T type : {T::OvalCallout, T::OvalCallout_Fusion, T::Ellipse, T::Circle, T::Heart, T::Pie}) {
        EXPECT_FALSE(root.isRegistered(type)) << shapeTypeName(type);
    }
    EXPECT_FALSE(root.isRegistered(T::Moon));  // excluded by Circle
    StrokeAnalysisUnit edited = unit;
    edited.parts = straightModel(1, true);
    EXPECT_FALSE(root.analyze(edited));  // a new model, but every analyzer that ran is switched off
    EXPECT_EQ(*ellipse, 1);
    EXPECT_EQ(*moon, 1);
}

TEST(RootAnalyzer, RegistrationFollowsTheContext)
{
    // Ellipse disabled, Circle enabled: the ellipse analyzer is registered under Circle only.
    const RecognitionContext noEllipse(160.0f, ShapeTypeVector{T::Circle}, 0);
    RootAnalyzer root(noEllipse);
    testhelpers::registerRecording(root, {{T::Circle, 0.9f}}, T::Ellipse, true, true, {T::Circle});
    EXPECT_FALSE(root.isRegistered(T::Ellipse));
    EXPECT_TRUE(root.isRegistered(T::Circle));
    StrokeAnalysisUnit unit(straightModel(0, true), noEllipse);
    EXPECT_TRUE(root.analyze(unit));

    // Line disabled: the line analyzer holds no registration and never runs.
    const RecognitionContext noLine(160.0f, ShapeTypeVector{T::Circle}, 0);
    RootAnalyzer second(noLine);
    const auto line = testhelpers::registerRecording(second, {{T::Line, 1.0f}}, T::Line, false, true);
    StrokeAnalysisUnit open(straightModel(0), noLine);
    EXPECT_FALSE(second.analyze(open));
    EXPECT_EQ(*line, 0);
}

TEST(RootCompositeAnalyzer, WindowsInOrder)
{
    struct Row {
        const char* name;
        unsigned models;
        int mode;
        std::vector<std::pair<unsigned, std::size_t>> windows;  // (first stroke, size) as tried
    };
    const Row rows[] = {
        {"three models, mode 0", 3, 0, {{0, 3}}},
        {"seven models, mode 0", 7, 0, {{0, 5}}},
        {"one model", 1, 1, {{0, 1}}},
        {"seven models, mode 1",
         7,
         1,
         {{0, 5}, {1, 5}, {2, 5}, {0, 4}, {1, 4}, {2, 4}, {3, 4}, {0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3},
          {0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const RecognitionContext context(160.0f, ShapeTypeVector(allShapeTypes().begin(), allShapeTypes().end()),
                                         row.mode);
        RootCompositeAnalyzer root(context);
        auto never = boost::make_shared<RecordingCompositeAnalyzer>(std::vector<std::pair<T, float>>{}, 99, 0);
        root.registerAnalyzer(T::Arrow, never);
        std::vector<RecognitionAlgorithms::ShapePartsInfo> models;
        for (unsigned i = 0; i < row.models; ++i) {
            models.push_back(straightModel(i));
        }
        RootCompositeAnalyzer::Window window;
        EXPECT_FALSE(root.analyze(models, window));
        EXPECT_EQ(never->seen, row.windows);
    }
}

TEST(RootCompositeAnalyzer, UnavailableCandidatesAreDropped)
{
    // Arrows disabled: the candidates of that type go, the available one stays, highest first.
    const RecognitionContext context(160.0f, ShapeTypeVector{T::Cube, T::Cylinder}, 1);
    RootCompositeAnalyzer root(context);
    root.registerAnalyzer(T::Arrow, boost::make_shared<RecordingCompositeAnalyzer>(
                                        std::vector<std::pair<T, float>>{{T::Arrow, 0.9f}, {T::Cube, 0.4f}, {T::Cylinder, 0.7f}}, 1, 2));
    std::vector<RecognitionAlgorithms::ShapePartsInfo> models{straightModel(0), straightModel(1), straightModel(2)};
    RootCompositeAnalyzer::Window window;
    const RecognitionItemPtr item = root.analyze(models, window);
    ASSERT_TRUE(item);
    ASSERT_EQ(item->getShapeInfos().size(), 2u);
    EXPECT_EQ(item->getShapeInfos()[0].getShapeType(), T::Cylinder);
    EXPECT_EQ(item->getShapeInfos()[1].getShapeType(), T::Cube);
    EXPECT_EQ(window, RootCompositeAnalyzer::Window(1, 3));

    // Only disabled candidates: nothing found.
    RootCompositeAnalyzer arrowsOnly(context);
    arrowsOnly.registerAnalyzer(T::Arrow, boost::make_shared<RecordingCompositeAnalyzer>(
                                              std::vector<std::pair<T, float>>{{T::Arrow, 0.9f}}, 0, 3));
    EXPECT_FALSE(arrowsOnly.analyze(models, window));
}

}  // namespace
}  // namespace Recognition
}  // namespace NRR
