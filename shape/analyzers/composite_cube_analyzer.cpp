// The cube from several strokes: segments first, then the curved parts as their chords (flat ones) or
// as three lines along the arc (rounder ones).
#include "shape/analyzers/composite_cube_analyzer.h"

#include <cmath>

#include <boost/make_shared.hpp>

#include "shape/analyzers/cube_fit.h"
#include "shape/geometry/recognition_item.h"
#include "shape/geometry/shape_info.h"

namespace NRR {
namespace Recognition {
namespace SmartLines {

using RecognitionAlgorithms::ShapePart;
using RecognitionAlgorithms::ShapePartsInfo;

// The straight segments get the first try alone. Chords and arc pieces join them only if that
// fails, but a part that is too round rejects the window before either try.
RecognitionItemPtr CompositeCubeAnalyzer::analyze(const std::vector<ShapePartsInfo>& window, const RecognitionContext&)
{
    if (window.size() < 2) {
        return RecognitionItemPtr();
    }
    std::vector<Line> lines;
    std::vector<Line> fallback;
    const PointF infinite = PointF::infinitePoint();
    for (const ShapePartsInfo& unit : window) {
        for (const ShapePart& part : unit.getParts()) {
            const Line& segment = part.segment;
            // A segment with an infinite or repeated end point is no usable line, so the part is
            // treated as an arc instead.
            if (!PointF::compare(segment.p1, infinite) && !PointF::compare(segment.p2, infinite) &&
                !PointF::compare(segment.p1, segment.p2)) {
                lines.push_back(segment);
                continue;
            }
            // 3.5 radians is about 200 degrees, more than a hand-drawn cube edge may turn.
            if (std::fabs(part.arc.getSweepAngle()) > 3.5f) {
                return RecognitionItemPtr();
            }
            const PointF m = (part.chord.p1 + part.chord.p2) * 0.5f;
            const PointF d = m - part.arc.getMiddlePoint();
            const PointF c = part.chord.p2 - part.chord.p1;
            // Both values are squared lengths, so the limits mean about 0.245 and exactly 0.6 of
            // the chord. For a chord of 100, an arc middle 20 away gives 400 < 600 and keeps the
            // chord, 30 away gives 900 and is sampled, and 60 away gives 3600 and rejects the
            // window.
            const float bulge = d.x * d.x + d.y * d.y;
            const float chord = c.x * c.x + c.y * c.y;
            if (bulge < 0.06f * chord) {
                fallback.push_back(part.chord);
            } else if (bulge >= 0.36f * chord) {
                return RecognitionItemPtr();
            } else {
                PointFVector samples;
                part.arc.samplePoints(samples, 4);
                // Neighbouring samples are joined, so the pieces form a connected polyline along
                // the arc.
                for (std::size_t k = 1; k < samples.size(); ++k) {
                    fallback.emplace_back(samples[k - 1], samples[k]);
                }
            }
        }
    }
    PointFVector points;
    if (!fitCube(lines, points)) {
        if (fallback.empty()) {
            return RecognitionItemPtr();
        }
        // The segments stay in front and the replacements for the curved parts follow them.
        lines.insert(lines.end(), fallback.begin(), fallback.end());
        if (!fitCube(lines, points)) {
            return RecognitionItemPtr();
        }
    }
    const RecognitionItemPtr item = boost::make_shared<RecognitionItem>();
    item->getShapeInfos().push_back(ShapeInfo(ShapeType::Cube, points, ShapeInfo::DefaultRelevance));
    return item;
}

}  // namespace SmartLines
}  // namespace Recognition
}  // namespace NRR
