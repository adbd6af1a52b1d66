// The generators, all in float on the rectangle's signed extents.
#include "canonical_outlines.h"

#include <algorithm>
#include <initializer_list>

namespace NRR {
namespace Recognition {

namespace {

// The rectangle's edges exactly as passed, with signed width and height and the centre.
struct Frame {
    // Extents keep their sign: left 10 and right 4 give w = -6 and cx = 7.
    explicit Frame(const RectF& rect)
        : l(rect.leftTop.x), t(rect.leftTop.y), r(rect.rightBottom.x), b(rect.rightBottom.y), w(r - l), h(b - t),
          cx((l + r) * 0.5f), cy((t + b) * 0.5f)
    {
    }
    // Members are initialised in this order, so the four edges must stay ahead of the values
    // computed from them.
    float l, t, r, b, w, h, cx, cy;
};

// Appends without clearing, so the list has to arrive empty for the indices of the figure's points
// to hold.
void emit(PointFVector& out, std::initializer_list<PointF> points)
{
    out.reserve(points.size());
    out.insert(out.end(), points.begin(), points.end());
}

}  // namespace

void canonicalRect(PointFVector& out, const RectF& rect)
{
    const Frame f(rect);
    emit(out, {{f.l, f.t}, {f.r, f.t}, {f.r, f.b}, {f.l, f.b}});
}

void canonicalLeftBracket(PointFVector& out, const RectF& rect)
{
    const Frame f(rect);
    // An open path: it starts and ends on the right, with the spine on the left.
    emit(out, {{f.r, f.t}, {f.l, f.t}, {f.l, f.b}, {f.r, f.b}});
}

void canonicalStar4(PointFVector& out, const RectF& rect)
{
    const Frame f(rect);
    // The inner vertices lie a twelfth of the size from the centre: a width of 120 puts them 10 to
    // either side, while the tips touch the middles of the edges.
    const float dx = f.w / 12.0f;
    const float dy = f.h / 12.0f;
    emit(out, {{f.l, f.cy}, {f.cx - dx, f.cy - dy}, {f.cx, f.t}, {f.cx + dx, f.cy - dy}, {f.r, f.cy},
               {f.cx + dx, f.cy + dy}, {f.cx, f.b}, {f.cx - dx, f.cy + dy}});
}

void canonicalCross(PointFVector& out, const RectF& rect)
{
    const Frame f(rect);
    // Cuts a quarter off each side, so a width of 100 leaves the upright arm between 25 and 75.
    const float p = f.w / 4.0f;
    const float q = f.h / 4.0f;
    emit(out, {{f.l + p, f.t}, {f.r - p, f.t}, {f.r - p, f.t + q}, {f.r, f.t + q}, {f.r, f.b - q}, {f.r - p, f.b - q},
               {f.r - p, f.b}, {f.l + p, f.b}, {f.l + p, f.b - q}, {f.l, f.b - q}, {f.l, f.t + q}, {f.l + p, f.t + q}});
}

void canonicalLShape(PointFVector& out, const RectF& rect)
{
    const Frame f(rect);
    // One thickness serves both legs: 100 by 40 gives 20.
    const float s = std::min(f.h / 2.0f, f.w / 2.0f);
    emit(out, {{f.l, f.t}, {f.l + s, f.t}, {f.l + s, f.b - s}, {f.r, f.b - s}, {f.r, f.b}, {f.l, f.b}});
}

void canonicalChevron(PointFVector& out, const RectF& rect)
{
    const Frame f(rect);
    // The same inset places the notch on the left and the shoulders on the right, so the notch is
    // as deep as the tip is long.
    const float s = std::min(f.h / 2.0f, f.w / 2.0f);
    emit(out, {{f.l + s, f.cy}, {f.l, f.t}, {f.r - s, f.t}, {f.r, f.cy}, {f.r - s, f.b}, {f.l, f.b}});
}

void canonicalParallelogram(PointFVector& out, const RectF& rect)
{
    const Frame f(rect);
    // The slant is limited by the shorter side: 100 by 40 shifts the top by 10, not 25.
    const float s = std::min(f.h / 4.0f, f.w / 4.0f);
    emit(out, {{f.l + s, f.t}, {f.r, f.t}, {f.r - s, f.b}, {f.l, f.b}});
}

void canonicalTrapezium(PointFVector& out, const RectF& rect)
{
    const Frame f(rect);
    const float s = std::min(f.h / 4.0f, f.w / 4.0f);
    emit(out, {{f.l, f.b}, {f.l + s, f.t}, {f.r - s, f.t}, {f.r, f.b}});
}

// The same four corners as canonicalTrapezium from the same start, but in the opposite direction,
// so the base comes first.
void canonicalIsoscelesTrapezium(PointFVector& out, const RectF& rect)
{
    const Frame f(rect);
    const float s = std::min(f.h / 4.0f, f.w / 4.0f);
    emit(out, {{f.l, f.b}, {f.r, f.b}, {f.r - s, f.t}, {f.l + s, f.t}});
}

void canonicalRightTrapezium(PointFVector& out, const RectF& rect)
{
    const Frame f(rect);
    // Only the right side is inset; the left one stays upright and holds both right angles.
    const float s = std::min(f.h / 4.0f, f.w / 4.0f);
    emit(out, {{f.l, f.b}, {f.l, f.t}, {f.r - s, f.t}, {f.r, f.b}});
}

void canonicalTriangle(PointFVector& out, const RectF& rect)
{
    const Frame f(rect);
    emit(out, {{f.l, f.b}, {f.r, f.b}, {f.cx, f.t}});
}

void canonicalRightTriangle(PointFVector& out, const RectF& rect)
{
    const Frame f(rect);
    // The right angle is at the first point, the left bottom.
    emit(out, {{f.l, f.b}, {f.r, f.b}, {f.l, f.t}});
}

void canonicalAngle(PointFVector& out, const RectF& rect)
{
    const Frame f(rect);
    // An open path whose vertex is the middle point; the other two are the ends of its arms.
    emit(out, {{f.r, f.t}, {f.l, f.b}, {f.r, f.b}});
}

void canonicalDiamond(PointFVector& out, const RectF& rect)
{
    const Frame f(rect);
    emit(out, {{f.l, f.cy}, {f.cx, f.t}, {f.r, f.cy}, {f.cx, f.b}});
}

void canonicalHexagon(PointFVector& out, const RectF& rect)
{
    const Frame f(rect);
    // Taking at most a quarter of the width at each end leaves the top at least half as wide as
    // the figure: 80 by 100 gives an inset of 20 and a top of 40.
    const float s = std::min(f.h / 2.0f, f.w / 4.0f);
    emit(out, {{f.l, f.cy}, {f.l + s, f.t}, {f.r - s, f.t}, {f.r, f.cy}, {f.r - s, f.b}, {f.l + s, f.b}});
}

void canonicalCube(PointFVector& out, const RectF& rect)
{
    const Frame f(rect);
    // The front face fills the lower left three quarters. For 100 by 80 its top right corner is 25
    // left of and 20 below the fifth point, and that offset gives the depth.
    const float frontTop = f.t + f.h / 4.0f;
    const float frontRight = f.r - f.w / 4.0f;
    emit(out, {{f.l, frontTop}, {frontRight, frontTop}, {frontRight, f.b}, {f.l, f.b}, {f.r, f.t}});
}

void canonicalTick(PointFVector& out, const RectF& rect)
{
    const Frame f(rect);
    emit(out, {{f.l, f.t}, {f.cx, f.b}, {f.r, f.t}});
}

void canonicalLine(PointFVector& out, const RectF& rect)
{
    const Frame f(rect);
    emit(out, {{f.l, f.t}, {f.r, f.b}});
}

}  // namespace Recognition
}  // namespace NRR
