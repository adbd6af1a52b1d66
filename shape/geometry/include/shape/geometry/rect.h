// NRR::Rect, the axis-aligned rectangle of bounds and canonical outlines (NRR::RectF above all). Every
// constructor puts the corners in order, so left <= right and top <= bottom (y grows downwards).
#ifndef SHAPE_GEOMETRY_RECT_H
#define SHAPE_GEOMETRY_RECT_H

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <vector>

#include "shape/geometry/point.h"

namespace NRR {

template <typename T>
class Rect {
public:
    using PointType = Point<T>;
    using CompareType = Rect<typename detail::CompareCoordinate<T>::type>;

    Rect() : leftTop(), rightBottom() {}
    Rect(const PointType& lt, const PointType& rb) : leftTop(lt), rightBottom(rb) { normalize(); }
    Rect(T left, T top, T right, T bottom) : leftTop(left, top), rightBottom(right, bottom) { normalize(); }
    // A float rectangle converts to its tolerant twin (the argument type of compare), nothing else.
    template <typename U, typename = std::enable_if_t<std::is_same<T, Float>::value &&
                                                      std::is_same<U, float>::value>>
    Rect(const Rect<U>& other) : leftTop(other.leftTop), rightBottom(other.rightBottom) {}  // NOLINT

    T left() const { return leftTop.x; }
    T top() const { return leftTop.y; }
    T right() const { return rightBottom.x; }
    T bottom() const { return rightBottom.y; }

    // Puts the corners in order; true when they already were.
    bool normalize()
    {
        if (left() <= right() && top() <= bottom()) {
            return true;
        }
        const T l = std::min(left(), right());
        const T t = std::min(top(), bottom());
        const T r = std::max(left(), right());
        const T b = std::max(top(), bottom());
        leftTop = PointType(l, t);
        rightBottom = PointType(r, b);
        return false;
    }

    static Rect makeRect(const PointType& a, const PointType& b) { return Rect(a, b); }
    static Rect makeRect(T x1, T y1, T x2, T y2) { return Rect(x1, y1, x2, y2); }

    const PointType& getLeftTop() const { return leftTop; }
    const PointType& getRightBottom() const { return rightBottom; }
    T getWidth() const { return std::fabs(right() - left()); }
    T getHeight() const { return std::fabs(bottom() - top()); }

    // Strict: a rectangle of zero width or height is not valid.
    bool isValid() const { return right() > left() && bottom() > top(); }

    bool containsPoint(const PointType& p) const
    {
        return left() <= p.x && p.x <= right() && top() <= p.y && p.y <= bottom();
    }

    // Strict: rectangles that only share an edge do not overlap.
    bool areOverlap(const Rect& s) const
    {
        return left() < s.right() && right() > s.left() && top() < s.bottom() && bottom() > s.top();
    }

    static bool compare(const CompareType& r, const CompareType& s)
    {
        return PointType::compare(r.leftTop, s.leftTop) && PointType::compare(r.rightBottom, s.rightBottom);
    }

    // The union of the two bounds; invalid rectangles take part like any other.
    static Rect mergeBounds(const Rect& r, const Rect& s)
    {
        return Rect(std::min(r.left(), s.left()), std::min(r.top(), s.top()), std::max(r.right(), s.right()),
                    std::max(r.bottom(), s.bottom()));
    }

    // Grown by the margin on every side; the all-zero rectangle when a negative margin collapses it.
    Rect extendBounds(T margin) const
    {
        const T l = left() - margin;
        const T t = top() - margin;
        const T r = right() + margin;
        const T b = bottom() + margin;
        if (r <= l || b <= t) {
            return Rect();
        }
        return Rect(l, t, r, b);
    }

    // Bounds of the points; the all-zero rectangle for none.
    static Rect boundingRect(const std::vector<PointType>& points)
    {
        if (points.empty()) {
            return Rect();
        }
        T l = points[0].x;
        T t = points[0].y;
        T r = points[0].x;
        T b = points[0].y;
        for (const PointType& p : points) {
            l = std::min(l, p.x);
            t = std::min(t, p.y);
            r = std::max(r, p.x);
            b = std::max(b, p.y);
        }
        return Rect(l, t, r, b);
    }

    PointType leftTop;
    PointType rightBottom;
};

using RectF = Rect<float>;

}  // namespace NRR

#endif  // SHAPE_GEOMETRY_RECT_H
