// Outline rasterisation and outside flood fill of the shape mask.
#include "shape/geometry/shape_points_mapping.h"

#include <cmath>
#include <cstdlib>
#include <array>
#include <cstddef>

namespace NRR {
namespace RecognitionAlgorithms {

namespace {

const unsigned LastCell = ShapePointsMapping::GridSize - 1;

// u rounded half away from zero and taken as an unsigned cell, at most 55. Conversions of NaN or of
// values beyond the integer range are undefined, so those are decided before any conversion.
unsigned cellCoordinate(float u)
{
    if (std::isnan(u)) {
        return 0;
    }
    if (u >= static_cast<float>(LastCell)) {
        return LastCell;
    }
    if (u < 0.0f) {
        // A negative cell wraps to a huge unsigned value and is clamped to the last cell; only
        // (-0.5, 0) rounds to 0.
        return u > -0.5f ? 0 : LastCell;
    }
    const unsigned c = static_cast<unsigned>(u + 0.5f);
    return c > LastCell ? LastCell : c;
}

}  // namespace

bool ShapePointsMapping::hasBounds() const { return bounds.right() > bounds.left() && bounds.bottom() > bounds.top(); }

void ShapePointsMapping::resetBounds()
{
    bounds = RectF();
    mask.reset();
}

unsigned ShapePointsMapping::columnCell(float x) const
{
    return cellCoordinate((x - bounds.left()) * static_cast<float>(GridSize) / (bounds.right() - bounds.left()));
}

unsigned ShapePointsMapping::rowCell(float y) const
{
    return cellCoordinate((y - bounds.top()) * static_cast<float>(GridSize) / (bounds.bottom() - bounds.top()));
}

void ShapePointsMapping::cellOf(const PointF& p, unsigned& column, unsigned& row) const
{
    column = columnCell(p.x);
    row = rowCell(p.y);
}

bool ShapePointsMapping::columnOf(float x, unsigned& column) const
{
    if (!hasBounds() || !(bounds.left() <= x && x <= bounds.right())) {
        return false;
    }
    column = columnCell(x);
    return true;
}

bool ShapePointsMapping::rowOf(float y, unsigned& row) const
{
    if (!hasBounds() || !(bounds.top() <= y && y <= bounds.bottom())) {
        return false;
    }
    row = rowCell(y);
    return true;
}

bool ShapePointsMapping::contains(const PointF& p) const
{
    unsigned column = 0;
    unsigned row = 0;
    return columnOf(p.x, column) && rowOf(p.y, row) && isClearCell(column, row);
}

void ShapePointsMapping::rasterizeSegment(unsigned c0, unsigned r0, unsigned c1, unsigned r1, bool value)
{
    const int dc = std::abs(static_cast<int>(c0) - static_cast<int>(c1));
    const int dr = std::abs(static_cast<int>(r0) - static_cast<int>(r1));
    const bool steep = dr >= dc;
    int s = steep ? static_cast<int>(r0) : static_cast<int>(c0);
    int o = steep ? static_cast<int>(c0) : static_cast<int>(r0);
    int t = steep ? static_cast<int>(r1) : static_cast<int>(c1);
    int far = steep ? static_cast<int>(c1) : static_cast<int>(r1);
    if (t < s) {
        std::swap(s, t);
        std::swap(o, far);
    }
    const float slope = t == s ? 0.0f : static_cast<float>(far - o) / static_cast<float>(t - s);
    float acc = 0.0f;
    for (int k = 0; k <= t - s; ++k) {
        const int offset = static_cast<int>(acc + (slope < 0.0f ? -0.5f : 0.5f));
        const int stepping = s + k;
        const int other = o + offset;
        const int column = steep ? other : stepping;
        const int row = steep ? stepping : other;
        setCell(static_cast<unsigned>(column) * GridSize + static_cast<unsigned>(row), value);
        acc += slope;
    }
}

void ShapePointsMapping::drawPolygon(const PointFVector& polygon, bool value)
{
    const std::size_t n = polygon.size();
    for (std::size_t i = 0; i < n; ++i) {
        unsigned c0, r0, c1, r1;
        cellOf(polygon[i], c0, r0);
        cellOf(polygon[(i + 1) % n], c1, r1);
        rasterizeSegment(c0, r0, c1, r1, value);
    }
}

void ShapePointsMapping::build(const PointFVector& polygon, const RectF& rect)
{
    if (!hasBounds()) {
        RectF area = rect.isValid() ? rect : RectF::boundingRect(polygon);
        const float mx = rect.getWidth() * 3.0f / static_cast<float>(GridSize);
        const float my = rect.getHeight() * 3.0f / static_cast<float>(GridSize);
        bounds = RectF(area.left() - mx, area.top() - my, area.right() + mx, area.bottom() + my);
    }
    for (unsigned k = 0; k < GridSize; ++k) {
        setCell(k, true);                                // column 0
        setCell(LastCell * GridSize + k, true);          // column 55
        setCell(k * GridSize, true);                     // row 0
        setCell(k * GridSize + LastCell, true);          // row 55
    }
    drawPolygon(polygon, true);
    // The outside fill: every clear cell reachable from the cell inside the top-left corner. A cell is
    // set when it is first reached, so each enters the stack at most once and the fixed stack cannot
    // overflow; the order of the walk does not change which cells it reaches.
    std::array<unsigned, CellCount> stack;
    std::size_t depth = 0;
    const auto reach = [&](unsigned index) {
        if (index < CellCount && !mask[index]) {
            mask[index] = true;
            stack[depth++] = index;
        }
    };
    reach(GridSize + 1);
    while (depth > 0) {
        const unsigned index = stack[--depth];
        reach(index + 1);
        reach(index - 1);
        reach(index + GridSize);
        reach(index - GridSize);
    }
    drawPolygon(polygon, false);
}

}  // namespace RecognitionAlgorithms
}  // namespace NRR
