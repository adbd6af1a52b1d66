// Arrows drawn with several strokes, through the recognizer at 160 ppi: a generator draws shafts and
// heads of varied openings, sizes and directions, with the head as one V stroke or as two strokes and
// with a hand's jitter, and each kind must come back as its arrow type over all of its strokes.
#include <algorithm>
#include <cmath>
#include <iostream>
#include <random>
#include <sstream>

#include <gtest/gtest.h>

#include "shape/analyzers/tests/curve_models.h"
#include "shape/recognition/shape_recognizer.h"

namespace NRR {
namespace Recognition {
namespace {

using T = ShapeType;

// Each result becomes one bracketed group with its candidate types, point counts and relevances
// first and the stroke indexes it covers last. An empty result list gives an empty string.
std::string describe(const std::vector<RecognitionResult>& results)
{
    std::ostringstream out;
    for (const RecognitionResult& r : results) {
        out << "[";
        for (const ShapeInfo& s : r.getShapeInfos()) {
            out << shapeTypeName(s.getShapeType()) << "(" << s.getRecognizedPoints().size() << ", "
                << s.getRelevance() << ") ";
        }
        out << "| strokes";
        for (std::size_t i : r.getIndexesOfGestures()) {
            out << " " << i;
        }
        out << "] ";
    }
    return out.str();
}

// Draws arrows in random sizes, directions and head openings.
class ArrowDrawer {
public:
    // The seed alone fixes the sequence, so a sample that fails comes back at the same number in
    // the next run of the same build.
    explicit ArrowDrawer(unsigned seed) : random(seed) {}

    // Each call advances the shared engine. Adding, dropping or reordering a draw anywhere in this
    // class therefore changes every later sample.
    float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); }
    bool coin() { return uniform(0.0f, 1.0f) < 0.5f; }

    // A vertex moved by up to the jitter in each coordinate.
    PointF jittered(const PointF& p, float jitter) { return p + PointF(uniform(-jitter, jitter), uniform(-jitter, jitter)); }

    // The head at the tip pointing along dir (unit): one V stroke or two wing strokes from the tip.
    void addHead(VectorPointFVectors& strokes, const PointF& tip, const PointF& dir, float opening, float wing,
                 bool oneStroke)
    {
        // The direction points out of the tip, so the wings run along its negative. With direction
        // (1, 0), wing 60 and an opening of 90 degrees (passed in radians), the ends lie about
        // 42.4 behind the tip and 42.4 to either side.
        const PointF back = dir * -wing;
        const PointF a = tip + PointF::rotate(back, PointF(0, 0), opening / 2.0);
        const PointF b = tip + PointF::rotate(back, PointF(0, 0), -opening / 2.0);
        const PointF t = jittered(tip, 1.5f);
        if (oneStroke) {
            strokes.push_back(testhelpers::polylineStroke({jittered(a, 2.0f), t, jittered(b, 2.0f)}, 0.5f));
        } else {
            strokes.push_back(testhelpers::polylineStroke({t, jittered(a, 2.0f)}, 0.5f));
            // The second wing starts from its own jittered tip, so the two strokes can begin up to
            // 3 apart in each coordinate instead of sharing a point.
            strokes.push_back(testhelpers::polylineStroke({jittered(tip, 1.5f), jittered(b, 2.0f)}, 0.5f));
        }
    }

    // Shaft and head(s); heads = 1 or 2.
    VectorPointFVectors lineArrow(int heads, float& openingDegrees, bool& oneStroke)
    {
        const float length = uniform(200.0f, 400.0f);
        const double angle = uniform(0.0f, 6.2831855f);
        const PointF dir(static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle)));
        // Tail and tip lie symmetrically about (400, 400), so turning the arrow never moves its
        // middle.
        const PointF tail = PointF(400, 400) - dir * (length / 2.0f);
        const PointF tip = PointF(400, 400) + dir * (length / 2.0f);
        // Opening and stroke style go back to the caller, which prints them for a sample that is
        // missed.
        openingDegrees = uniform(30.0f, 100.0f);
        oneStroke = coin();
        // A wing is at most 0.3 of the shaft, so the heads of a double arrow leave at least 0.4 of
        // it free between them.
        const float wing = uniform(0.15f, 0.3f) * length;
        const float opening = openingDegrees * 3.1415927f / 180.0f;
        VectorPointFVectors strokes{testhelpers::polylineStroke({jittered(tail, 1.5f), jittered(tip, 1.5f)}, 0.5f)};
        addHead(strokes, tip, dir, opening, wing, oneStroke);
        if (heads == 2) {
            // The tail's head points the opposite way and shares opening, wing length and stroke
            // style, but gets its own jitter.
            addHead(strokes, tail, dir * -1.0f, opening, wing, oneStroke);
        }
        return strokes;
    }

    // Two parallel shaft edges and a head wider than their band at one end (or both).
    VectorPointFVectors blockArrow(int heads, float& openingDegrees, bool& oneStroke)
    {
        const float band = uniform(30.0f, 60.0f);
        const double angle = uniform(0.0f, 6.2831855f);
        const PointF dir(static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle)));
        // The direction turned by 90 degrees, still of unit length, so half a band along it
        // reaches a shaft edge.
        const PointF side(-dir.y, dir.x);
        openingDegrees = uniform(60.0f, 100.0f);
        oneStroke = coin();
        const float opening = openingDegrees * 3.1415927f / 180.0f;
        // Before jitter, each barb stands out 20 to 40 beyond its shaft edge, whatever the band.
        const float halfHead = band / 2.0f + uniform(20.0f, 40.0f);
        // Half the head is a right triangle with half the opening at the tip. For a half width of
        // 50 and an opening of 90 degrees, the depth is 50 and the wing below about 70.7.
        const float depth = halfHead / std::tan(opening / 2.0f);
        // Adding one depth per head keeps the shaft edges themselves 150 to 300 long, since they
        // stop where a head begins.
        const float length = uniform(150.0f, 300.0f) + depth * static_cast<float>(heads);
        const PointF tip = PointF(400, 400) + dir * (length / 2.0f);
        const PointF back = PointF(400, 400) - dir * (length / 2.0f);
        const PointF front = tip - dir * depth;
        // With one head the edges run to the back end, and no stroke joins them there.
        const PointF rear = heads == 2 ? back + dir * depth : back;
        VectorPointFVectors strokes{
            testhelpers::polylineStroke({jittered(rear + side * (band / 2.0f), 1.5f), jittered(front + side * (band / 2.0f), 1.5f)}, 0.5f),
            testhelpers::polylineStroke({jittered(rear - side * (band / 2.0f), 1.5f), jittered(front - side * (band / 2.0f), 1.5f)}, 0.5f)};
        // The slanted side of the same triangle, which puts the wing ends level with the front
        // ends of the shaft edges.
        const float wing = halfHead / std::sin(opening / 2.0f);
        addHead(strokes, tip, dir, opening, wing, oneStroke);
        if (heads == 2) {
            addHead(strokes, back, dir * -1.0f, opening, wing, oneStroke);
        }
        return strokes;
    }

private:
    std::mt19937 random;
};

bool allFinite(const ShapeInfo& shape)
{
    for (const PointF& p : shape.getRecognizedPoints()) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            return false;
        }
    }
    return true;
}

TEST(ArrowsThroughTheRecognizer, GeneratedArrowsOfEachKind)
{
    const RecognitionContext context(160.0f);
    struct Kind {
        const char* name;
        bool block;
        int heads;
        T type;
        std::size_t points;
        float relevance;
    };
    // Point count and relevance are compared only for samples that come back as the expected type.
    const Kind kinds[] = {
        {"arrow", false, 1, T::Arrow, 4, 0.95f},
        {"double arrow", false, 2, T::DoubleArrow, 6, 1.0f},
        {"block arrow", true, 1, T::LeftArrow_Fusion, 7, 1.0f},
        {"double block arrow", true, 2, T::LeftRightArrow_Fusion, 10, 1.0f},
    };
    const int samples = 100;
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        // A new drawer with the same seed for each kind keeps its samples independent of the kinds
        // tested before it.
        ArrowDrawer drawer(17);
        int recognised = 0;
        for (int n = 0; n < samples; ++n) {
            float opening = 0.0f;
            bool oneStroke = false;
            const VectorPointFVectors strokes =
                kind.block ? drawer.blockArrow(kind.heads, opening, oneStroke) : drawer.lineArrow(kind.heads, opening, oneStroke);
            const std::vector<RecognitionResult> results = ShapeRecognizerV2().recognize(strokes, context);
            // Every candidate of every result must have finite points, even in a sample that then
            // counts as missed.
            for (const RecognitionResult& r : results) {
                for (const ShapeInfo& s : r.getShapeInfos()) {
                    EXPECT_TRUE(allFinite(s)) << shapeTypeName(s.getShapeType());
                }
            }
            SizeTVector all;
            for (std::size_t k = 0; k < strokes.size(); ++k) {
                all.push_back(k);
            }
            // Sorting makes the comparison independent of the order in which the result lists its
            // strokes.
            SizeTVector used = results.empty() ? SizeTVector() : results[0].getIndexesOfGestures();
            std::sort(used.begin(), used.end());
            // A second result or a stroke left over counts as a miss. The size test comes first,
            // so an empty list is never indexed.
            const bool ok = results.size() == 1 && used == all &&
                            results[0].getShapeInfos().front().getShapeType() == kind.type;
            if (ok) {
                const ShapeInfo& s = results[0].getShapeInfos().front();
                EXPECT_EQ(s.getRecognizedPoints().size(), kind.points);
                EXPECT_FLOAT_EQ(s.getRelevance(), kind.relevance);
                ++recognised;
            } else {
                // A miss is only printed here. The test fails on it only when more than 10 of the
                // 100 samples of a kind are missed.
                std::cout << kind.name << " #" << n << " opening " << opening << (oneStroke ? " V" : " two") << ": "
                          << describe(results) << "\n";
            }
        }
        std::cout << kind.name << ": " << recognised << " of " << samples << " recognised\n";
        // Hands vary; the generator's ranges are ones a user draws, so nearly all must be found.
        EXPECT_GE(recognised, samples * 9 / 10);
    }
}

}  // namespace
}  // namespace Recognition
}  // namespace NRR
