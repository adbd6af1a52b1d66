// Seeded hand-drawn ink: ideal outlines and the hand that strays from them.
#include "hand_drawn.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "shape/geometry/rect.h"

namespace inkshape_tools {

using NRR::PointF;
using NRR::PointFVector;

namespace {

// Turns ideal outlines into pen strokes that repeat exactly for an equal generator state. The
// outline builders return points without repeating the first one, and drawClosed treats them as a
// loop, bends and tilts it, then walks it by arc length in uneven pen steps. drawOpen walks its
// path the same way but without the bending. Both end in finishStroke, which adds jitter and
// hooks. Each draw advances the shared Random, so the order of calls is part of the result.
const double Pi = 3.14159265358979323846;

// Arc length at each point of the path; for a closed path one more entry, the whole perimeter.
std::vector<double> arcLengths(const PointFVector& path, bool closed)
{
    // A square of side 10 gives 0, 10, 20, 30, 40 when closed and stops at 30 when open. The path
    // needs at least two points, so that pointAt finds a segment.
    std::vector<double> lengths{0.0};
    const std::size_t n = path.size();
    const std::size_t edges = closed ? n : n - 1;
    for (std::size_t i = 0; i < edges; ++i) {
        const PointF d = path[(i + 1) % n] - path[i];
        lengths.push_back(lengths.back() + std::sqrt(double(d.x) * d.x + double(d.y) * d.y));
    }
    return lengths;
}

// The point at arc length s along the path (s within [0, total]).
PointF pointAt(const PointFVector& path, const std::vector<double>& lengths, double s)
{
    // Finds the first entry beyond s and steps back one to the segment holding it. On the closed
    // square of side 10, s = 25 gives segment 2 and t = 0.5.
    const auto it = std::upper_bound(lengths.begin(), lengths.end(), s);
    std::size_t i = it == lengths.begin() ? 0 : static_cast<std::size_t>(it - lengths.begin()) - 1;
    // At s equal to the total the search runs off the end; the clamp picks the last segment with t
    // = 1, which on a closed path is the first point again.
    i = std::min(i, lengths.size() - 2);
    const double span = lengths[i + 1] - lengths[i];
    // Coincident points make a segment of no length, and t = 0 then avoids the division.
    const float t = span > 0 ? static_cast<float>((s - lengths[i]) / span) : 0.0f;
    const PointF& a = path[i % path.size()];
    const PointF& b = path[(i + 1) % path.size()];
    return a + (b - a) * t;
}

// Coincident points have no direction, so a fixed one stands in instead of a division by zero.
PointF unit(const PointF& v)
{
    const float l = v.length();
    return l > 0 ? v / l : PointF(1, 0);
}

// Samples arc lengths from `from` to `to` at the pen's uneven steps.
std::vector<double> penSteps(double from, double to, const HandStyle& style, Random& random)
{
    // Both ends are kept exactly, so the last step may be shorter than minStep: steps of 4 from 0
    // to 10 give 0, 4, 8, 10. The step range must be positive for the loop to end.
    std::vector<double> steps{from};
    for (double s = from + random.uniform(style.minStep, style.maxStep); s < to;
         s += random.uniform(style.minStep, style.maxStep)) {
        steps.push_back(s);
    }
    steps.push_back(to);
    return steps;
}

// Jitter on every point, and a short hook where the pen lands or lifts now and then.
PointFVector finishStroke(PointFVector stroke, const HandStyle& style, Random& random)
{
    for (PointF& p : stroke) {
        p.x += random.uniform(-style.jitter, style.jitter);
        p.y += random.uniform(-style.jitter, style.jitter);
    }
    // The hooks read the third point from either end, so shorter strokes get jitter only.
    if (stroke.size() < 3) {
        return stroke;
    }
    const auto hook = [&random](const PointF& end, const PointF& inward) {
        const PointF side(-inward.y, inward.x);
        const float length = random.uniform(3.0f, 6.0f);
        // Goes back from the end and sideways in equal parts; 0.7 is close to 1/√2, so the tip
        // lies about `length` away. With inward (1, 0) and length 5 the offset is (-3.5, ±3.5).
        const PointF tip = end + (side * (random.chance(0.5f) ? 1.0f : -1.0f) - inward) * (length * 0.7f);
        return PointFVector{tip, tip + (end - tip) * (1.0f / 3.0f), tip + (end - tip) * (2.0f / 3.0f)};
    };
    if (random.chance(style.hookChance)) {
        const PointFVector h = hook(stroke.front(), unit(stroke[2] - stroke[0]));
        stroke.insert(stroke.begin(), h.begin(), h.end());
    }
    if (random.chance(style.hookChance)) {
        PointFVector h = hook(stroke.back(), unit(stroke[stroke.size() - 3] - stroke.back()));
        // The hook is built from tip to stroke, but a lifting pen leaves the stroke towards the
        // tip, so the order is turned round.
        std::reverse(h.begin(), h.end());
        stroke.insert(stroke.end(), h.begin(), h.end());
    }
    return stroke;
}

}  // namespace

// Steps a counter and scrambles its bits. Unsigned overflow wraps by definition, so equal states
// give equal sequences on any platform.
std::uint64_t Random::next()
{
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

float Random::uniform(float lo, float hi)
{
    // The top 53 bits are as many as a double holds exactly, and the factor is 2 to the power of
    // -53, which puts u in [0, 1). With u = 0.25, the range 2 to 6 gives 3.
    const double u = static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
    return lo + static_cast<float>(u) * (hi - lo);
}

PointFVector boxOutline(const PointF& centre, float width, float height, float cornerRadius)
{
    // The radius is held to half the shorter side, or the corner centres would cross over: a 100
    // by 60 box asked for 40 gets 30.
    const float r = std::min(cornerRadius, 0.5f * std::min(width, height));
    const float hx = width / 2 - r;
    const float hy = height / 2 - r;
    PointFVector outline;
    // Corners clockwise on screen (y down) from the top right; each a quarter circle, joined by sides.
    const PointF corners[4] = {{hx, -hy}, {hx, hy}, {-hx, hy}, {-hx, -hy}};
    for (int c = 0; c < 4; ++c) {
        // Each corner starts a quarter turn after the one before, the first pointing straight up,
        // so an arc ends where the next side begins.
        const double a0 = -Pi / 2 + c * Pi / 2;
        for (int k = 0; k <= 8; ++k) {
            const double a = a0 + (Pi / 2) * k / 8;
            outline.emplace_back(centre.x + corners[c].x + r * static_cast<float>(std::cos(a)),
                                 centre.y + corners[c].y + r * static_cast<float>(std::sin(a)));
        }
    }
    return outline;
}

PointFVector diamondOutline(const PointF& centre, float width, float height)
{
    return {{centre.x, centre.y - height / 2}, {centre.x + width / 2, centre.y},
            {centre.x, centre.y + height / 2}, {centre.x - width / 2, centre.y}};
}

// The skew is taken out of the horizontal sides, so the bounding box keeps its width: 100 wide
// with a skew of 20 has sides 80 long.
PointFVector parallelogramOutline(const PointF& centre, float width, float height, float skew)
{
    const float w = width / 2;
    const float h = height / 2;
    return {{centre.x - w + skew, centre.y - h}, {centre.x + w, centre.y - h}, {centre.x + w - skew, centre.y + h},
            {centre.x - w, centre.y + h}};
}

PointFVector ellipseOutline(const PointF& centre, float width, float height)
{
    PointFVector outline;
    const int n = 360;
    for (int k = 0; k < n; ++k) {
        const double a = 2 * Pi * k / n;
        outline.emplace_back(centre.x + width / 2 * static_cast<float>(std::cos(a)),
                             centre.y + height / 2 * static_cast<float>(std::sin(a)));
    }
    return outline;
}

PointFVector stadiumOutline(const PointF& centre, float width, float height)
{
    const float r = height / 2;
    // A 200 by 60 stadium has its end centres 70 from the middle. One narrower than it is high
    // falls back to a circle as wide as the height.
    const float half = std::max(0.0f, width / 2 - r);
    PointFVector outline;
    // The right end from the top down, then the left end from the bottom up; the sides join them.
    for (int end = 0; end < 2; ++end) {
        const float cx = end == 0 ? centre.x + half : centre.x - half;
        for (int k = 0; k <= 90; ++k) {
            const double a = -Pi / 2 + end * Pi + Pi * k / 90;
            outline.emplace_back(cx + r * static_cast<float>(std::cos(a)), centre.y + r * static_cast<float>(std::sin(a)));
        }
    }
    return outline;
}

PointFVector drawClosed(const PointFVector& ideal, const HandStyle& style, Random& random)
{
    // Resample the ideal outline at about a pixel, so that the wobble bends straight sides too.
    const std::vector<double> idealLengths = arcLengths(ideal, true);
    const double perimeter = idealLengths.back();
    PointFVector outline;
    // At least 16 samples, so that even a tiny outline has distinct neighbours for the tangents
    // below.
    const int n = std::max(16, static_cast<int>(perimeter));
    for (int k = 0; k < n; ++k) {
        outline.push_back(pointAt(ideal, idealLengths, perimeter * k / n));
    }
    const NRR::RectF box = NRR::RectF::boundingRect(outline);
    const float extent = std::min(box.getWidth(), box.getHeight());
    const PointF centre((box.left() + box.right()) / 2, (box.top() + box.bottom()) / 2);

    // Slow waves across the outline: whole numbers of periods, so the outline stays closed.
    const float a1 = style.wobble * extent * random.uniform(0.5f, 1.0f);
    const float a2 = 0.4f * a1;
    const int k1 = 1 + static_cast<int>(random.uniform(0.0f, 2.0f));
    const int k2 = 3 + static_cast<int>(random.uniform(0.0f, 3.0f));
    const float p1 = random.uniform(0.0f, 6.2831855f);
    const float p2 = random.uniform(0.0f, 6.2831855f);
    const float tilt = random.uniform(-style.tiltDegrees, style.tiltDegrees) * 0.017453292f;
    const float c = std::cos(tilt);
    const float s = std::sin(tilt);
    PointFVector hand(outline.size());
    for (int k = 0; k < n; ++k) {
        // Takes the direction from the neighbours on both sides, wrapping at the ends; adding n
        // before subtracting 1 keeps the index from going negative.
        const PointF tangent = unit(outline[(k + 1) % n] - outline[(k + n - 1) % n]);
        const PointF normal(-tangent.y, tangent.x);
        const float u = 6.2831855f * static_cast<float>(k) / static_cast<float>(n);
        // The waves push the point along the normal, and the centre is subtracted so that the tilt
        // turns the shape about its own middle.
        const PointF p = outline[k] + normal * (a1 * std::sin(k1 * u + p1) + a2 * std::sin(k2 * u + p2)) - centre;
        hand[k] = centre + PointF(p.x * c - p.y * s, p.x * s + p.y * c);
    }
    if (random.chance(0.5f)) {
        std::reverse(hand.begin(), hand.end());
    }

    // Measured anew, because the waves have changed the lengths of the ideal outline.
    const std::vector<double> lengths = arcLengths(hand, true);
    const double total = lengths.back();
    const double start = random.uniform(0.0f, 1.0f) * total;
    // A negative draw leaves a gap and a positive one retraces the start: on a loop of 400, -0.03
    // draws 388 and 0.05 draws 420.
    const double end = start + total * (1.0 + random.uniform(-style.closeGap, style.closeOverlap));
    PointFVector stroke;
    for (double at : penSteps(start, end, style, random)) {
        // The walk runs past the end of the loop, and the remainder brings it back: 688 on a loop
        // of 400 reads the point at 288.
        stroke.push_back(pointAt(hand, lengths, std::fmod(at, total)));
    }
    return finishStroke(stroke, style, random);
}

// Only the sampled points are kept, so a corner of the path that falls between two steps is cut
// slightly, as with a quick pen.
PointFVector drawOpen(const PointFVector& path, const HandStyle& style, Random& random)
{
    const std::vector<double> lengths = arcLengths(path, false);
    PointFVector stroke;
    for (double at : penSteps(0.0, lengths.back(), style, random)) {
        stroke.push_back(pointAt(path, lengths, at));
    }
    return finishStroke(stroke, style, random);
}

}  // namespace inkshape_tools
