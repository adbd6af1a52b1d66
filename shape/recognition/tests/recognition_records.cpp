// The record format: whitespace-separated words, a keyword at the start of each line.
//   scribble <kind> <seed> <count> <size...>             (a generated drawing, in place of the next three)
//   drawing
//   context <ppi> <mode> <count> <disabled type ids...>
//   stroke <n> <x0> <y0> ... <x(n-1)> <y(n-1)>          (once per stroke)
//   group <k> <stroke indexes...> shapes <m>             (once per result group)
//   shape <type> <relevance> <geometry name> <closed> <complex> <first> <second> <angle>
//         points (<n> <x y...> | stroke <k>) outline (<pieces> (<n> <x y...>)... | points)
//                                                       (one line per candidate; "stroke k": the points of
//                                                       request stroke k, "points": the defining points)
// A golden file follows each request with "answer", the group and shape lines, and "end".
#include "shape/recognition/tests/recognition_records.h"

#include "shape/geometry/tests/scribble_strokes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace inkshape_test {

using namespace NRR::Recognition;
using NRR::PointF;
using NRR::PointFVector;

namespace {

// The outline at this many points a piece: enough to show geometry that a class keeps beside its
// defining points.
const unsigned OutlinePoints = 9;

void putFloat(std::string& out, float v)
{
    char text[32];
    if (std::isnan(v)) {
        std::snprintf(text, sizeof text, " nan");
    } else {
        std::snprintf(text, sizeof text, " %.9g", static_cast<double>(v));
    }
    out += text;
}

void putInt(std::string& out, long long v) { out += " " + std::to_string(v); }

void putPoints(std::string& out, const PointFVector& points)
{
    putInt(out, static_cast<long long>(points.size()));
    for (const PointF& p : points) {
        putFloat(out, p.x);
        putFloat(out, p.y);
    }
}

bool sameBits(const PointFVector& a, const PointFVector& b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(PointF)) == 0);
}

bool getFloat(std::istream& in, float& v)
{
    std::string word;
    if (!(in >> word)) {
        return false;
    }
    // strtof reads "nan", "inf" and "-inf" as well as numbers.
    char* end = nullptr;
    v = std::strtof(word.c_str(), &end);
    return end != nullptr && *end == '\0' && end != word.c_str();
}

}  // namespace

RecognitionContext Drawing::context() const
{
    ShapeTypeSet enabled;
    for (ShapeType t : allShapeTypes()) {
        if (disabled.count(t) == 0) {
            enabled.insert(t);
        }
    }
    return RecognitionContext(ppi, enabled, mode);
}

Drawing drawingOf(const NRR::VectorPointFVectors& strokes, const RecognitionContext& context)
{
    Drawing d;
    d.ppi = context.getPPI();
    d.mode = context.getRecognitionMode();
    const ShapeTypeSet enabled = context.getEnabledShapeTypes();
    for (ShapeType t : allShapeTypes()) {
        if (t != ShapeType::Unknown && enabled.count(t) == 0) {
            d.disabled.insert(t);
        }
    }
    d.strokes = strokes;
    return d;
}

std::string writeDrawing(const Drawing& drawing)
{
    std::string out = "drawing\ncontext";
    putFloat(out, drawing.ppi);
    putInt(out, drawing.mode);
    putInt(out, static_cast<long long>(drawing.disabled.size()));
    for (ShapeType t : drawing.disabled) {
        putInt(out, shapeTypeId(t));
    }
    out += "\n";
    for (const PointFVector& stroke : drawing.strokes) {
        out += "stroke";
        putPoints(out, stroke);
        out += "\n";
    }
    return out;
}

bool scribbleDrawing(const std::string& line, Drawing& drawing)
{
    std::istringstream words(line);
    std::string keyword, kind;
    std::uint64_t seed = 0;
    int count = 0, a = 0, b = 0, c = 0;
    if (!(words >> keyword >> kind >> seed >> count) || keyword != "scribble" || count < 0) {
        return false;
    }
    drawing = Drawing();
    drawing.ppi = 160.0f;
    drawing.disabled = defaultDisabledShapeTypes();
    if (kind == "zigzag" && (words >> a >> b >> c) && a > 0 && b > 0 && c > 0) {
        drawing.strokes.push_back(zigzagScribble(seed, count, a, b, c));
    } else if (kind == "points" && (words >> a) && a > 0) {
        drawing.strokes.push_back(randomPointScribble(seed, count, a));
    } else {
        return false;
    }
    return true;
}

bool readRequest(std::istream& in, Drawing& drawing, std::string& header)
{
    std::string line;
    while (std::getline(in, line) && (line.empty() || line[0] == '#')) {
    }
    if (!in) {
        return false;
    }
    header = line;
    if (line.compare(0, 9, "scribble ") == 0) {
        return scribbleDrawing(line, drawing);
    }
    if (line != "drawing") {
        return false;
    }
    drawing = Drawing();
    std::string word;
    std::size_t count = 0;
    if (!std::getline(in, line)) {
        return false;
    }
    std::istringstream context(line);
    if (!(context >> word) || word != "context" || !getFloat(context, drawing.ppi) || !(context >> drawing.mode) ||
        !(context >> count)) {
        return false;
    }
    for (std::size_t k = 0; k < count; ++k) {
        int id = 0;
        if (!(context >> id)) {
            return false;
        }
        drawing.disabled.insert(shapeTypeFromId(id));
    }
    while (in.peek() == 's') {
        if (!std::getline(in, line)) {
            return false;
        }
        std::istringstream stroke(line);
        if (!(stroke >> word) || word != "stroke" || !(stroke >> count)) {
            return false;
        }
        PointFVector points(count);
        for (PointF& p : points) {
            if (!getFloat(stroke, p.x) || !getFloat(stroke, p.y)) {
                return false;
            }
        }
        drawing.strokes.push_back(points);
    }
    return true;
}

bool readAnswer(std::istream& in, std::string& results)
{
    std::string line;
    if (!std::getline(in, line) || line != "answer") {
        return false;
    }
    results.clear();
    while (std::getline(in, line)) {
        if (line == "end") {
            return true;
        }
        results += line + "\n";
    }
    return false;
}

std::string writeAnswer(const std::string& results) { return "answer\n" + results + "end\n"; }

std::string writeResults(const std::vector<RecognitionResult>& results, const NRR::VectorPointFVectors& strokes)
{
    std::string out;
    for (const RecognitionResult& r : results) {
        out += "group";
        putInt(out, static_cast<long long>(r.getIndexesOfGestures().size()));
        for (std::size_t i : r.getIndexesOfGestures()) {
            putInt(out, static_cast<long long>(i));
        }
        out += " shapes";
        putInt(out, static_cast<long long>(r.getShapeInfos().size()));
        out += "\n";
        for (const ShapeInfo& s : r.getShapeInfos()) {
            out += "shape";
            putInt(out, shapeTypeId(s.getShapeType()));
            putFloat(out, s.getRelevance());
            const ShapePropertiesPtr& g = s.properties();
            if (!g) {
                out += " none\n";
                continue;
            }
            out += " " + g->name();
            putInt(out, g->isClosedShape() ? 1 : 0);
            putInt(out, g->isComplexShape() ? 1 : 0);
            putInt(out, g->getFirstIndex());
            putInt(out, g->getSecondIndex());
            putFloat(out, g->angle());
            // Point lists that repeat a request stroke or the defining points are named, not repeated:
            // an Unknown candidate is its stroke as prepared, and a long scribble has thousands.
            const PointFVector& points = g->getPoints();
            out += " points";
            const auto stroke = std::find_if(strokes.begin(), strokes.end(),
                                             [&](const PointFVector& s) { return sameBits(s, points); });
            if (stroke != strokes.end() && !points.empty()) {
                out += " stroke";
                putInt(out, stroke - strokes.begin());
            } else {
                putPoints(out, points);
            }
            const NRR::VectorPointFVectors outline = g->generatePoints(OutlinePoints);
            out += " outline";
            if (outline.size() == 1 && sameBits(outline[0], points)) {
                out += " points";
            } else {
                putInt(out, static_cast<long long>(outline.size()));
                for (const PointFVector& piece : outline) {
                    putPoints(out, piece);
                }
            }
            out += "\n";
        }
    }
    return out;
}

}  // namespace inkshape_test
