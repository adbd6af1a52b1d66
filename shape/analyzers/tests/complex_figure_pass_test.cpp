// The complex-figure pass: category codes and combination keys, and the driver's search and assembly
// on result lists built here, with fusion analyzers of the test registered through the driver's slots.
#include <algorithm>
#include <functional>
#include <map>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "shape/analyzers/complex_analyzer_catalogue.h"
#include "shape/recognition/complex_shape_analyzer.h"

namespace NRR {
namespace Recognition {
namespace ShapeAnalysis {
namespace {

using T = ShapeType;

ShapeInfo shapeOf(T type) { return ShapeInfo(type, PointFVector{PointF(0, 0), PointF(10, 10)}, 0.5f); }

RecognitionResult resultOf(std::vector<T> candidates, SizeTVector strokes)
{
    ShapeInfoVector shapes;
    for (T t : candidates) {
        shapes.push_back(shapeOf(t));
    }
    return RecognitionResult(shapes, strokes);
}

ShapeTypeVector typesOf(const ShapeInfoVector& shapes)
{
    ShapeTypeVector types;
    for (const ShapeInfo& s : shapes) {
        types.push_back(s.getShapeType());
    }
    return types;
}

// Accepts the keys of its lists, matches every group the predicate allows, and records each group
// it was asked about (as types) with the pixels per inch it had then.
class RecordingFusionAnalyzer : public ComplexShapeInfoAnalyzerBase {
public:
    RecordingFusionAnalyzer(T fused, const std::vector<ShapeTypeVector>& lists,
                            std::function<bool(const ShapeInfoVector&)> allow = nullptr)
        : fused(fused), keys(makeCombinationSet(lists)), allow(std::move(allow))
    {
        for (const ShapeTypeVector& list : lists) {
            required.insert(list.begin(), list.end());
        }
    }

    const CombinationSet& getAcceptedCombinations() override { return keys; }
    const std::set<ShapeType>& getRequiredShapeTypes() const override { return required; }
    bool match(const ShapeInfoVector& group) override
    {
        seen.push_back(typesOf(group));
        seenPPI.push_back(ppi);
        return !allow || allow(group);
    }
    ShapeInfo createShapeInfo(const ShapeInfoVector&) override { return shapeOf(fused); }

    T fused;
    CombinationSet keys;
    std::set<ShapeType> required;
    std::function<bool(const ShapeInfoVector&)> allow;
    std::vector<ShapeTypeVector> seen;
    std::vector<float> seenPPI;
};

using Recorder = boost::shared_ptr<RecordingFusionAnalyzer>;

// A slot that hands out the given analyzer, so the test can look at it afterwards.
ComplexAnalyzerSlot slotOf(T fused, const Recorder& analyzer)
{
    return ComplexAnalyzerSlot{fused, [analyzer]() -> ComplexAnalyzerPtr { return analyzer; }};
}

RecognitionContext allEnabled(float ppi = 160.0f)
{
    return RecognitionContext(ppi, ShapeTypeVector(allShapeTypes().begin(), allShapeTypes().end()), 0);
}

TEST(CombinationKeys, CodesAndKeys)
{
    EXPECT_NE(getCombinationKey(ShapeTypeVector{T::Circle, T::Circle}), getCombinationKey(ShapeTypeVector{T::Ellipse}));
    const CombinationKey moons = getCombinationKey(ShapeTypeVector{T::Moon, T::Moon, T::Moon});
    EXPECT_EQ(moons, 192000003567ULL);
    EXPECT_EQ(getCombinationKey(ShapeTypeVector{T::Chord, T::Arrow, T::Chord}), moons);
    for (const ComplexAnalyzerSlot& slot : complexAnalyzerSlots()) {
        const ComplexAnalyzerPtr analyzer = slot.create();
        EXPECT_EQ(analyzer->getAcceptedCombinations().count(moons), 0u) << shapeTypeName(slot.fusedType);
    }
    EXPECT_EQ(getShapeCategoryCode(T::Pentagon), 0u);
    EXPECT_EQ(getCombinationKey(ShapeInfoVector()), 0u);
    EXPECT_EQ(getCombinationKey(ShapeInfoVector{shapeOf(T::Line), shapeOf(T::Unknown), shapeOf(T::Arc)}),
              getCombinationKey(ShapeTypeVector{T::Arc, T::Line}));

    const ShapeInfoVector group{shapeOf(T::Line), shapeOf(T::Circle), shapeOf(T::Arc), shapeOf(T::Line)};
    const ShapeInfoVector sides = filterShapesByType(group, {T::Line, T::Arc});
    EXPECT_EQ(typesOf(sides), (ShapeTypeVector{T::Line, T::Arc, T::Line}));
    EXPECT_EQ(sides[1].properties().get(), group[2].properties().get());  // the geometry is shared
}

// Plan: every multiset of two to seven of the eighteen coded types (about 480000) is summed; a sum
// that equals an accepted key must come from exactly that key's members.
TEST(CombinationKeys, NoSmallGroupImitatesAnAcceptedCombination)
{
    std::map<CombinationKey, std::vector<ShapeTypeVector>> accepted;
    const ShapeTypeVector coded{T::FlowchartDelay, T::Cubic_Bezier_curve, T::Tick, T::Chord, T::Moon, T::Arrow,
                                T::Square, T::Rect, T::Triangle_RightAngled_Isosceles, T::Triangle_RightAngled,
                                T::Triangle_Isosceles, T::Triangle_Equilateral, T::Triangle, T::Circle, T::Ellipse,
                                T::Angle, T::Arc, T::Line};
    for (const ComplexAnalyzerSlot& slot : complexAnalyzerSlots()) {
        const ComplexAnalyzerPtr analyzer = slot.create();
        for (CombinationKey key : analyzer->getAcceptedCombinations()) {
            accepted[key];
        }
    }
    std::size_t hits = 0;
    ShapeTypeVector members;
    std::function<void(std::size_t, CombinationKey)> grow = [&](std::size_t from, CombinationKey sum) {
        if (members.size() >= 2) {
            const auto it = accepted.find(sum);
            if (it != accepted.end()) {
                it->second.push_back(members);
                ++hits;
            }
        }
        if (members.size() == 7) {
            return;
        }
        for (std::size_t k = from; k < coded.size(); ++k) {
            members.push_back(coded[k]);
            grow(k, sum + getShapeCategoryCode(coded[k]));
            members.pop_back();
        }
    };
    grow(0, 0);
    EXPECT_GT(hits, 0u);
    for (const auto& entry : accepted) {
        // Keys of lists naming an uncoded body equal a single pointer's code: no group of two has them.
        EXPECT_LE(entry.second.size(), 1u) << "key " << entry.first;
    }
}

TEST(ComplexFigurePass, ListsLeftAsTheyAre)
{
    const RecognitionContext context = allEnabled();
    auto analyzer = boost::make_shared<RecordingFusionAnalyzer>(T::Donut, std::vector<ShapeTypeVector>{{T::Circle, T::Circle}});
    const RootComplexShapeInfoAnalyzer driver(context, {slotOf(T::Donut, analyzer)});
    EXPECT_EQ(driver.getRequiredShapeTypes(), (std::set<ShapeType>{T::Circle}));

    EXPECT_FALSE(driver.analyze(RecognitionResultsPtr()));
    auto one = boost::make_shared<RecognitionResults>(RecognitionResults{resultOf({T::Circle}, {3})});
    EXPECT_EQ(driver.analyze(one), one);

    // One categorised result of two: the same list, but sorted by first stroke.
    auto two = boost::make_shared<RecognitionResults>(
        RecognitionResults{resultOf({T::Circle}, {4}), resultOf({T::Pentagon}, {1, 7})});
    EXPECT_EQ(driver.analyze(two), two);
    EXPECT_EQ((*two)[0].getIndexesOfGestures(), (SizeTVector{1, 7}));
    EXPECT_EQ((*two)[1].getIndexesOfGestures(), (SizeTVector{4}));

    // A result without stroke indexes has no first stroke to read: it sorts last.
    auto unindexed = boost::make_shared<RecognitionResults>(
        RecognitionResults{resultOf({T::Pentagon}, {}), resultOf({T::Circle}, {5}), resultOf({T::Moon}, {2})});
    EXPECT_EQ(driver.analyze(unindexed), unindexed);
    EXPECT_TRUE((*unindexed)[2].getIndexesOfGestures().empty());
    EXPECT_EQ((*unindexed)[0].getIndexesOfGestures(), (SizeTVector{2}));

    // Two circles that do not match: the same list object back, sorted.
    analyzer->allow = [](const ShapeInfoVector&) { return false; };
    auto refused = boost::make_shared<RecognitionResults>(
        RecognitionResults{resultOf({T::Circle}, {2}), resultOf({T::Circle}, {0})});
    EXPECT_EQ(driver.analyze(refused), refused);
    EXPECT_EQ((*refused)[0].getIndexesOfGestures(), (SizeTVector{0}));
    EXPECT_EQ(analyzer->seen.size(), 1u);
    EXPECT_EQ(analyzer->seenPPI, (std::vector<float>{160.0f}));
}

TEST(ComplexFigurePass, ComponentsRangesAndAssembly)
{
    const RecognitionContext context = allEnabled();
    struct Row {
        const char* name;
        std::vector<std::vector<ShapeTypeVector>> analyzerLists;  // one analyzer per entry, fusing to Donut
        RecognitionResults input;
        std::vector<std::pair<ShapeTypeVector, SizeTVector>> expected;  // candidate types, strokes
    };
    const Row rows[] = {
        {"a second-candidate ellipse is the component; unfused, all candidates come back",
         {{{T::Ellipse, T::Circle}}},
         {resultOf({T::Pentagon, T::Ellipse, T::Moon}, {0}), resultOf({T::Circle}, {1}), resultOf({T::Pentagon}, {2}),
          resultOf({T::Ellipse}, {3})},
         {{{T::Donut}, {0, 1}}, {{T::Ellipse}, {3}}, {{T::Pentagon}, {2}}}},
        {"A-B and A-B-C both match: the longer wins",
         {{{T::Line, T::Arc}}, {{T::Line, T::Arc, T::Tick}}},
         {resultOf({T::Line}, {0}), resultOf({T::Arc}, {1}), resultOf({T::Tick}, {2})},
         {{{T::Donut}, {0, 1, 2}}}},
        {"A-B and B-C match: A-B was found first, C stays",
         {{{T::Line, T::Arc}}},
         {resultOf({T::Line}, {0}), resultOf({T::Arc}, {1}), resultOf({T::Line}, {2})},
         {{{T::Donut}, {0, 1}}, {{T::Line}, {2}}}},
        {"stroke lists joined in component order; fused, unfused, pass-through",
         {{{T::Line, T::Arc}}},
         {resultOf({T::Pentagon}, {1}), resultOf({T::Arc}, {3}), resultOf({T::Tick}, {0}), resultOf({T::Line}, {2, 5})},
         {{{T::Donut}, {2, 5, 3}}, {{T::Tick}, {0}}, {{T::Pentagon}, {1}}}},
        {"equal first strokes keep their order",
         {{{T::Line, T::Arc}}},
         {resultOf({T::Arc}, {4}), resultOf({T::Tick}, {4, 0}), resultOf({T::Line}, {2})},
         {{{T::Donut}, {2, 4}}, {{T::Tick}, {4, 0}}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<ComplexAnalyzerSlot> slots;
        for (const auto& lists : row.analyzerLists) {
            slots.push_back(slotOf(T::Donut, boost::make_shared<RecordingFusionAnalyzer>(T::Donut, lists)));
        }
        const RootComplexShapeInfoAnalyzer driver(context, slots);
        auto input = boost::make_shared<RecognitionResults>(row.input);
        const RecognitionResultsPtr output = driver.analyze(input);
        ASSERT_TRUE(output);
        EXPECT_NE(output, input);
        ASSERT_EQ(output->size(), row.expected.size());
        for (std::size_t k = 0; k < row.expected.size(); ++k) {
            EXPECT_EQ(typesOf((*output)[k].getShapeInfos()), row.expected[k].first) << k;
            EXPECT_EQ((*output)[k].getIndexesOfGestures(), row.expected[k].second) << k;
        }
    }
}

TEST(ComplexFigurePass, SearchOrderRegistrationAndAvailability)
{
    // Every range ending at C is tried from the first start on: A-B-C is asked for before B-C.
    {
        const RecognitionContext context = allEnabled();
        auto pairs = boost::make_shared<RecordingFusionAnalyzer>(
            T::Donut, std::vector<ShapeTypeVector>{{T::Line, T::Arc}, {T::Arc, T::Tick}},
            [](const ShapeInfoVector&) { return false; });
        auto triple = boost::make_shared<RecordingFusionAnalyzer>(
            T::Donut, std::vector<ShapeTypeVector>{{T::Line, T::Arc, T::Tick}}, [](const ShapeInfoVector&) { return false; });
        const RootComplexShapeInfoAnalyzer driver(context, {slotOf(T::Donut, pairs), slotOf(T::Donut, triple)});
        auto input = boost::make_shared<RecognitionResults>(
            RecognitionResults{resultOf({T::Line}, {0}), resultOf({T::Arc}, {1}), resultOf({T::Tick}, {2})});
        EXPECT_EQ(driver.analyze(input), input);
        EXPECT_EQ(pairs->seen, (std::vector<ShapeTypeVector>{{T::Line, T::Arc}, {T::Arc, T::Tick}}));
        EXPECT_EQ(triple->seen, (std::vector<ShapeTypeVector>{{T::Line, T::Arc, T::Tick}}));
    }
    // Hexagram is off by default: its analyzer is not registered and needs no types.
    {
        const RecognitionContext context(160.0f);
        auto star = boost::make_shared<RecordingFusionAnalyzer>(T::Hexagram, std::vector<ShapeTypeVector>{{T::Triangle, T::Triangle}});
        const RootComplexShapeInfoAnalyzer driver(context, {slotOf(T::Hexagram, star)});
        EXPECT_TRUE(driver.getRequiredShapeTypes().empty());
        auto input = boost::make_shared<RecognitionResults>(
            RecognitionResults{resultOf({T::Triangle}, {0}), resultOf({T::Triangle}, {1})});
        EXPECT_EQ(driver.analyze(input), input);
        EXPECT_TRUE(star->seen.empty());
    }
    // Registered because it is enabled internally, but its figure may not be reported: the next
    // analyzer under the same key gets the group.
    {
        RecognitionContext context(0.0f);
        context.setInternallyEnabledShapeTypes({T::Hexagram});
        auto star = boost::make_shared<RecordingFusionAnalyzer>(T::Hexagram, std::vector<ShapeTypeVector>{{T::Triangle, T::Triangle}});
        auto ring = boost::make_shared<RecordingFusionAnalyzer>(T::Donut, std::vector<ShapeTypeVector>{{T::Triangle, T::Triangle}});
        const RootComplexShapeInfoAnalyzer driver(context, {slotOf(T::Hexagram, star), slotOf(T::Donut, ring)});
        auto input = boost::make_shared<RecognitionResults>(
            RecognitionResults{resultOf({T::Triangle}, {0}), resultOf({T::Triangle}, {1})});
        const RecognitionResultsPtr output = driver.analyze(input);
        ASSERT_EQ(output->size(), 1u);
        EXPECT_EQ(typesOf((*output)[0].getShapeInfos()), (ShapeTypeVector{T::Donut}));
        EXPECT_EQ(star->seen.size(), 1u);
        EXPECT_EQ(ring->seenPPI, (std::vector<float>{0.0f}));
    }
}

// Keys name their members only for up to seven shapes. One Arrow, twelve delays, two right-angled
// triangles and five ticks sum to the key of {Square, Triangle_Isosceles}; such a run is never tried.
TEST(ComplexFigurePass, RangesOfAtMostSevenComponents)
{
    const ShapeTypeVector callout{T::Square, T::Triangle_Isosceles};
    ShapeTypeVector twenty{T::Arrow};
    twenty.insert(twenty.end(), 12, T::FlowchartDelay);
    twenty.insert(twenty.end(), 2, T::Triangle_RightAngled);
    twenty.insert(twenty.end(), 5, T::Tick);
    ASSERT_EQ(getCombinationKey(twenty), getCombinationKey(callout));
    ASSERT_EQ(getCombinationKey(callout), 4352000074184ULL);

    const RecognitionContext context = allEnabled();
    auto anything = boost::make_shared<RecordingFusionAnalyzer>(T::RectCallout_Fusion, std::vector<ShapeTypeVector>{callout});
    auto sevenLines = boost::make_shared<RecordingFusionAnalyzer>(T::Donut, std::vector<ShapeTypeVector>{ShapeTypeVector(7, T::Line)});
    auto eightLines = boost::make_shared<RecordingFusionAnalyzer>(T::Donut, std::vector<ShapeTypeVector>{ShapeTypeVector(8, T::Line)});
    const RootComplexShapeInfoAnalyzer driver(
        context, {slotOf(T::RectCallout_Fusion, anything), slotOf(T::Donut, eightLines), slotOf(T::Donut, sevenLines)});

    auto run = boost::make_shared<RecognitionResults>();
    for (std::size_t k = 0; k < twenty.size(); ++k) {
        run->push_back(resultOf({twenty[k]}, {k}));
    }
    EXPECT_EQ(driver.analyze(run), run);
    EXPECT_TRUE(anything->seen.empty());

    // Eight lines: the seven-line runs are fused (the first found wins), eight at once never tried.
    auto lines = boost::make_shared<RecognitionResults>();
    for (std::size_t k = 0; k < 8; ++k) {
        lines->push_back(resultOf({T::Line}, {k}));
    }
    const RecognitionResultsPtr output = driver.analyze(lines);
    EXPECT_TRUE(eightLines->seen.empty());
    EXPECT_EQ(sevenLines->seen.size(), 2u);
    ASSERT_EQ(output->size(), 2u);
    EXPECT_EQ((*output)[0].getIndexesOfGestures(), (SizeTVector{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ((*output)[1].getIndexesOfGestures(), (SizeTVector{7}));
}

}  // namespace
}  // namespace ShapeAnalysis
}  // namespace Recognition
}  // namespace NRR
