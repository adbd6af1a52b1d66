// Hand-drawn flowchart pages through the scene recognizer and the beautifier, as an application runs
// them: how often beautifying changes a shape's proportions (the width-to-height ratio of the box it is
// aligned by) by more than 10 %, overall and by recognized type, and how the drawn kinds were read.
//
// A page holds 3 to 8 shapes (boxes, diamonds, terminators, circles, input/output parallelograms,
// ellipses, squares) on a loose grid of three columns, each joined to the one before it by a
// connector, and up to 8 connectors in all; an arrowhead is drawn in the shaft's stroke or apart.
//
//   inkshape_flowchart_pages [--pages N] [--seed S] [--flags F] [--list] [--dump P]
//
// --flags are the beautifier's process flags (default 255, everything); --list prints every changed
// shape; --dump prints the strokes of page P, one line of "x,y" pairs per stroke, and nothing else.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "shape/beautifier/scene.h"
#include "shape/beautifier/scene_beautifier.h"
#include "shape/beautifier/scene_object_impl.h"
#include "shape/beautifier/scene_recognizer.h"
#include "shape/geometry/recognition_context.h"
#include "shape/geometry/shape_info.h"
#include "hand_drawn.h"

namespace {

using NRR::PointF;
using NRR::PointFVector;
using NRR::RectF;
using NRR::Beautifier::Scene;
using NRR::Recognition::ShapeInfo;
using NRR::Recognition::ShapeType;
using inkshape_tools::Random;

// Generates seeded pages of hand-drawn shapes and connectors, sends each through recognition and
// beautifying, and tallies how far the proportions move. makePage lays out grid cells, gives each
// a kind and a size, then turns ideal outlines and connector paths into strokes with the helpers
// of hand_drawn.h. main recognizes those strokes into a scene, notes the bounds of its shapes,
// beautifies the same scene and compares bounds index by index. One Random goes by reference
// through the whole making of a page, so the order of draws decides the page: an added or moved
// draw changes what follows it.
enum class Kind { Box, Diamond, Terminator, Circle, Data, Ellipse, Square };

// These words become the row keys of the drawn-kind table in main; they sit in a map, so the rows
// print alphabetically.
const char* kindName(Kind kind)
{
    switch (kind) {
    case Kind::Box: return "box";
    case Kind::Diamond: return "diamond";
    case Kind::Terminator: return "terminator";
    case Kind::Circle: return "circle";
    case Kind::Data: return "data";
    case Kind::Ellipse: return "ellipse";
    case Kind::Square: return "square";
    }
    // Reached only by a value outside the enum, since the switch returns for each kind.
    return "?";
}

// The ideal box, before wobble, tilt and jitter. main matches recognized objects against its
// centre.
struct DrawnShape {
    Kind kind;
    PointF centre;
    float width;
    float height;
};

// The strokes hold one outline per shape, in the order of shapes, followed by the connectors'
// strokes.
struct Page {
    std::vector<DrawnShape> shapes;
    NRR::Beautifier::SceneStrokeVector strokes;
};

// The thresholds are cumulative, so a kind's share is the gap to the threshold before it: 30 %
// boxes, 18 % diamonds, 15 % terminators and so on. A draw of 0.50 is past 0.48 and below 0.63,
// which gives a terminator.
Kind pickKind(Random& random)
{
    const float u = random.uniform(0.0f, 1.0f);
    if (u < 0.30f) return Kind::Box;
    if (u < 0.48f) return Kind::Diamond;
    if (u < 0.63f) return Kind::Terminator;
    if (u < 0.78f) return Kind::Circle;
    if (u < 0.88f) return Kind::Data;
    if (u < 0.94f) return Kind::Ellipse;
    return Kind::Square;
}

// Where width and height are drawn inside the braces, the language evaluates them left to right,
// so width takes the earlier draw.
DrawnShape makeShape(Kind kind, const PointF& centre, Random& random)
{
    switch (kind) {
    case Kind::Box: return {kind, centre, random.uniform(120, 200), random.uniform(60, 100)};
    case Kind::Diamond: return {kind, centre, random.uniform(110, 170), random.uniform(80, 130)};
    case Kind::Terminator: {
        // The height is drawn first because the width is a multiple of it: 60 high with a factor
        // of 2.5 gives 150 wide. That keeps a terminator at least about twice as wide as high.
        const float h = random.uniform(50, 80);
        return {kind, centre, h * random.uniform(2.0f, 3.5f), h};
    }
    case Kind::Circle: {
        const float d = random.uniform(50, 90);
        return {kind, centre, d, d};
    }
    case Kind::Data: return {kind, centre, random.uniform(130, 190), random.uniform(60, 90)};
    case Kind::Ellipse: return {kind, centre, random.uniform(120, 180), random.uniform(70, 110)};
    case Kind::Square: {
        const float s = random.uniform(70, 110);
        return {kind, centre, s, s};
    }
    }
    return {kind, centre, 100, 100};
}

// Only boxes, squares and parallelograms take a draw here, for corner radius or skew; giving
// another kind one would shift the rest of the page.
PointFVector idealOutline(const DrawnShape& s, Random& random)
{
    switch (s.kind) {
    case Kind::Box:
    case Kind::Square: return inkshape_tools::boxOutline(s.centre, s.width, s.height, random.uniform(2, 7));
    case Kind::Diamond: return inkshape_tools::diamondOutline(s.centre, s.width, s.height);
    case Kind::Terminator: return inkshape_tools::stadiumOutline(s.centre, s.width, s.height);
    case Kind::Circle:
    case Kind::Ellipse: return inkshape_tools::ellipseOutline(s.centre, s.width, s.height);
    case Kind::Data: return inkshape_tools::parallelogramOutline(s.centre, s.width, s.height, random.uniform(15, 30));
    }
    return {};
}

// The connector from a to b, starting and stopping a few pixels off their boxes, with its arrowhead
// at b: either drawn on from the shaft's end (tip, one barb, the other barb, back to the tip) or as a
// separate V.
void addConnector(const DrawnShape& a, const DrawnShape& b, const inkshape_tools::HandStyle& style, Random& random,
                  NRR::Beautifier::SceneStrokeVector& strokes)
{
    // The larger centre distance picks the facing sides. Stacked neighbours lie about 230 apart
    // vertically and at most about 40 sideways, so they join bottom to top.
    const bool vertical = std::fabs(b.centre.y - a.centre.y) > std::fabs(b.centre.x - a.centre.x);
    PointF from;
    PointF to;
    if (vertical) {
        // The sign points from a to b, so the start lies beyond a's near edge and the end stops
        // short of b's. With a at y 130 and 80 high and a gap of 8, the shaft starts at 178; with
        // b at 360, 100 high and a gap of 6, it ends at 304.
        const float sign = b.centre.y > a.centre.y ? 1.0f : -1.0f;
        const float x = (a.centre.x + b.centre.x) / 2 + random.uniform(-6, 6);
        from = PointF(x, a.centre.y + sign * (a.height / 2 + random.uniform(4, 14)));
        to = PointF(x + random.uniform(-5, 5), b.centre.y - sign * (b.height / 2 + random.uniform(3, 10)));
    } else {
        const float sign = b.centre.x > a.centre.x ? 1.0f : -1.0f;
        const float y = (a.centre.y + b.centre.y) / 2 + random.uniform(-6, 6);
        from = PointF(a.centre.x + sign * (a.width / 2 + random.uniform(4, 14)), y);
        to = PointF(b.centre.x - sign * (b.width / 2 + random.uniform(3, 10)), y + random.uniform(-5, 5));
    }
    PointF d = to - from;
    const float length = d.length();
    // Wide neighbours can leave hardly any room: centres 300 apart with both shapes 270 wide leave
    // 30, and gaps of 8 and 6 cut that to 16, so nothing is drawn. The check also keeps the
    // division below away from zero.
    if (length < 30) {
        return;
    }
    d = d / length;
    const float size = random.uniform(10, 16);
    const float spread = random.uniform(0.42f, 0.6f);  // half the head's angle, radians
    // Turns the shaft's direction by the spread, to the side the sign names, and steps back from
    // the tip. For direction (1, 0), spread 0.5 and size 10 the barbs lie about 8.8 behind the tip
    // and 4.8 to either side.
    const auto barb = [&](float sign) {
        const float c = std::cos(spread);
        const float s = std::sin(spread) * sign;
        return to - PointF(d.x * c - d.y * s, d.y * c + d.x * s) * size;
    };
    // The joined form is one stroke and the separate form two, so the number of strokes on a page
    // varies even for equal connector counts.
    if (random.chance(0.5f)) {
        strokes.emplace_back(inkshape_tools::drawOpen({from, to, barb(1), barb(-1), to}, style, random));
    } else {
        strokes.emplace_back(inkshape_tools::drawOpen({from, to}, style, random));
        strokes.emplace_back(inkshape_tools::drawOpen({barb(1), to, barb(-1)}, style, random));
    }
}

// Works in passes: cells, shapes, outlines, then connectors. Connectors need the finished sizes of
// both their shapes, so the shapes must be complete first.
Page makePage(Random& random)
{
    const inkshape_tools::HandStyle style;
    Page page;
    // The cast truncates, so a draw of 4.7 gives 3 + 4 = 7 shapes.
    const int count = 3 + static_cast<int>(random.uniform(0, 6));
    // Grid cells 300 wide and 230 high; each shape goes below the one before it, now and then beside it.
    std::set<std::pair<int, int>> taken;
    // The first shape sits in the middle column of the top row. The vector keeps the visiting
    // order, which the connectors follow, while the set answers whether a cell is occupied.
    std::vector<std::pair<int, int>> cells{{1, 0}};
    taken.insert(cells.front());
    while (static_cast<int>(cells.size()) < count) {
        const std::pair<int, int> last = cells.back();
        std::pair<int, int> next{last.first, last.second + 1};
        if (random.chance(0.3f)) {
            // From an outer column the only sideways move is back to the middle; from the middle
            // either side is possible.
            const int side = last.first == 0 ? 1 : last.first == 2 ? 1 : (random.chance(0.5f) ? 0 : 2);
            next = {side, last.second};
        }
        // A sideways step can lead back to an occupied cell: after (1, 0) and (0, 0) the next one
        // sideways is (1, 0) again, so the path goes down to (0, 1) instead.
        if (taken.count(next)) {
            next = {last.first, last.second + 1};
        }
        while (taken.count(next)) {
            ++next.second;
        }
        taken.insert(next);
        cells.push_back(next);
    }
    for (const auto& cell : cells) {
        // Column 2, row 1 is centred on (750, 360), give or take 20 each way. The offsets keep
        // centres in different cells at least about 190 apart, which the matching in main leans
        // on.
        const PointF centre(150.0f + 300.0f * cell.first + random.uniform(-20, 20),
                            130.0f + 230.0f * cell.second + random.uniform(-20, 20));
        // shapes[i] belongs to cells[i]; the search for extra connectors below uses the same index
        // for both.
        page.shapes.push_back(makeShape(pickKind(random), centre, random));
    }
    for (const DrawnShape& s : page.shapes) {
        page.strokes.emplace_back(inkshape_tools::drawClosed(idealOutline(s, random), style, random));
    }
    // Counts the pairs handed to addConnector, including a pair too close together for it to draw
    // anything.
    int connectors = 0;
    for (std::size_t i = 1; i < page.shapes.size(); ++i) {
        addConnector(page.shapes[i - 1], page.shapes[i], style, random, page.strokes);
        ++connectors;
    }
    // A few more between grid neighbours that are not yet joined (a loop back, a side branch).
    for (std::size_t i = 0; i < cells.size() && connectors < 8; ++i) {
        // Starts at i + 2 because cells i and i + 1 are already joined. Later cells can still
        // touch: in (1, 0), (0, 0), (0, 1), (1, 1) the first and the last are neighbours.
        for (std::size_t j = i + 2; j < cells.size() && connectors < 8; ++j) {
            const int dx = std::abs(cells[i].first - cells[j].first);
            const int dy = std::abs(cells[i].second - cells[j].second);
            // A sum of 1 means the cells share a side; diagonal neighbours give 2 and are left
            // out.
            if (dx + dy == 1 && random.chance(0.5f)) {
                addConnector(page.shapes[i], page.shapes[j], style, random, page.strokes);
                ++connectors;
            }
        }
    }
    return page;
}

// Width over height in floating point, so a box without height yields infinity or NaN; the test in
// main allows for that.
float aspect(const RectF& r) { return (r.right() - r.left()) / (r.bottom() - r.top()); }

struct Tally {
    int shapes = 0;
    int changed = 0;
};

// The defaults apply to whatever the command line leaves out. A negative dump means the normal
// report.
struct Options {
    int pages = 100;
    unsigned long long seed = 1;
    unsigned flags = NRR::Beautifier::SceneBeautifier::PROCESS_ALL;
    bool list = false;
    int dump = -1;
};

// Returns false for an unknown argument, for an option whose value is absent and for a page count
// that is not positive. Text that is no number reads as 0, so "--pages abc" is refused by the last
// check.
bool parse(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--pages") == 0 && hasValue) {
            options.pages = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--seed") == 0 && hasValue) {
            options.seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (std::strcmp(argv[i], "--flags") == 0 && hasValue) {
            options.flags = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        } else if (std::strcmp(argv[i], "--dump") == 0 && hasValue) {
            options.dump = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--list") == 0) {
            options.list = true;
        } else {
            return false;
        }
    }
    return options.pages > 0;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: %s [--pages N] [--seed S] [--flags F] [--list] [--dump P]\n", argv[0]);
        return 2;
    }
    if (options.dump >= 0) {
        // The same seed formula as in the loop below, so a page dumps exactly as it was measured.
        // The two must change together.
        Random random(options.seed * 1000003ull + static_cast<unsigned long long>(options.dump));
        for (const NRR::Beautifier::SceneStroke& stroke : makePage(random).strokes) {
            for (const PointF& p : stroke.points) {
                std::printf("%.1f,%.1f ", p.x, p.y);
            }
            std::printf("\n");
        }
        return 0;
    }
    const NRR::Beautifier::SceneRecognizer recognizer;
    const NRR::Beautifier::SceneBeautifier beautifier;
    const NRR::Recognition::RecognitionContext context(160.0f);
    Tally all;
    std::map<std::string, Tally> byType;
    std::map<std::string, std::map<std::string, int>> readAs;  // drawn kind -> recognized type -> count
    int drawn = 0;
    for (int p = 0; p < options.pages; ++p) {
        // Each page gets its own generator, so page 40 is the same however many pages run. Seed 1
        // covers 1000003 upwards and seed 2 starts at 2000006, so the ranges stay apart below
        // 1000003 pages.
        Random random(options.seed * 1000003ull + static_cast<unsigned long long>(p));
        const Page page = makePage(random);
        drawn += static_cast<int>(page.shapes.size());
        Scene scene;
        recognizer.recognize(scene, page.strokes, context);
        // The bounds are copied with their child index before process changes the scene;
        // afterwards the old proportions could not be read back.
        std::vector<std::pair<std::size_t, RectF>> before;
        for (std::size_t i = 0; i < scene.getChildCount(); ++i) {
            if (NRR::Beautifier::SceneObjectShapeImpl* shape = NRR::Beautifier::toShapeImpl(*scene.getChildImpl(i))) {
                before.emplace_back(i, shape->getAlignBounds());
            }
        }
        beautifier.process(scene, options.flags);
        for (const auto& entry : before) {
            // Looks the shape up again by index, so the comparison rests on process keeping the
            // children in their places.
            NRR::Beautifier::SceneObjectShapeImpl* shape = NRR::Beautifier::toShapeImpl(*scene.getChildImpl(entry.first));
            const std::string type = ShapeInfo::nameByType(shape->getShapeInfo().getShapeType());
            const RectF after = shape->getAlignBounds();
            // The change is relative to the old ratio: 150 by 100 becoming 150 by 130 goes from
            // 1.5 to about 1.15, a change of 0.23.
            const float change = std::fabs(aspect(after) / aspect(entry.second) - 1.0f);
            // Negated rather than written as a greater-than, so that a NaN, as from boxes without
            // height before and after, counts as changed.
            const bool changed = !(change <= 0.10f);
            ++all.shapes;
            ++byType[type].shapes;
            all.changed += changed ? 1 : 0;
            byType[type].changed += changed ? 1 : 0;
            if (changed && options.list) {
                std::printf("page %d object %zu %s: aspect %.3f -> %.3f\n", p, entry.first, type.c_str(),
                            aspect(entry.second), aspect(after));
            }
            // The drawn shape it came from: the one whose centre is nearest to the box's, within 40.
            const PointF c((entry.second.left() + entry.second.right()) / 2, (entry.second.top() + entry.second.bottom()) / 2);
            const DrawnShape* source = nullptr;
            // Starting at the limit makes one comparison do for both nearest and near enough.
            // Centres are much further apart than 40, so at most one drawn shape can qualify. The
            // box from before beautifying is used, since that step may move it.
            float best = 40.0f;
            for (const DrawnShape& s : page.shapes) {
                const float d = (s.centre - c).length();
                if (d < best) {
                    best = d;
                    source = &s;
                }
            }
            // Counts recognized objects, not drawn shapes: an object with no drawn centre close by
            // goes under "(none)", and a drawn shape that no object matches adds nothing.
            ++readAs[source ? kindName(source->kind) : "(none)"][type];
        }
    }
    std::printf("pages %d, seed %llu, flags %u: %d shapes drawn, %d shape objects recognized\n", options.pages,
                options.seed, options.flags, drawn, all.shapes);
    // The floor of 1 avoids dividing by zero when no shape was recognized. The rows by type need
    // none, as a type enters the map only together with its first shape.
    std::printf("proportions changed by more than 10 %%: %d of %d shapes, %.1f %%\n", all.changed, all.shapes,
                100.0 * all.changed / std::max(1, all.shapes));
    std::printf("%-24s %7s %8s\n", "recognized type", "shapes", "changed");
    for (const auto& entry : byType) {
        std::printf("%-24s %7d %7.1f %%\n", entry.first.c_str(), entry.second.shapes,
                    100.0 * entry.second.changed / entry.second.shapes);
    }
    std::printf("drawn kind -> recognized type (count)\n");
    for (const auto& entry : readAs) {
        std::printf("  %-11s", entry.first.c_str());
        for (const auto& type : entry.second) {
            std::printf(" %s %d", type.first.c_str(), type.second);
        }
        std::printf("\n");
    }
    return 0;
}
