// NRR::Point, the point of every stroke and shape (NRR::PointF above all), with the vector and angle
// operations the analyzers run in their innermost loops. Everything is inline and allocates nothing.
// Where an operation widens to double, the library's results depend on that rounding.
#ifndef SHAPE_GEOMETRY_POINT_H
#define SHAPE_GEOMETRY_POINT_H

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <limits>
#include <type_traits>
#include <vector>

#include "shape/geometry/float.h"

namespace NRR {

template <typename T>
class Point;

namespace detail {
// The coordinate type in which points of coordinate type T are compared tolerantly.
template <typename T> struct CompareCoordinate { using type = T; };
template <> struct CompareCoordinate<float> { using type = Float; };
}  // namespace detail

// Angle constants, in float as the library uses them.
const float HalfPiF = 1.5707964f;
const float PiF = 3.1415927f;
const float ThreeHalvesPiF = 4.712389f;
const float TwoPiF = 6.2831855f;

template <typename T>
class Point {
public:
    using CompareType = Point<typename detail::CompareCoordinate<T>::type>;

    Point() : x(), y() {}
    Point(T xValue, T yValue) : x(xValue), y(yValue) {}
    // A float point converts to its tolerant twin (the argument type of compare), nothing else.
    template <typename U, typename = std::enable_if_t<std::is_same<T, Float>::value &&
                                                      std::is_same<U, float>::value>>
    Point(const Point<U>& other) : x(other.x), y(other.y) {}  // NOLINT: implicit on purpose

    T getX() const { return x; }
    T getY() const { return y; }
    void setX(T value) { x = value; }
    void setY(T value) { y = value; }

    Point operator+(const Point& o) const { return Point(x + o.x, y + o.y); }
    Point operator-(const Point& o) const { return Point(x - o.x, y - o.y); }
    Point operator*(T k) const { return Point(x * k, y * k); }
    Point operator/(T k) const { return Point(x / k, y / k); }
    Point& operator+=(const Point& o) { x += o.x; y += o.y; return *this; }
    Point& operator-=(const Point& o) { x -= o.x; y -= o.y; return *this; }

    // The value for "no point at all": an invalid intersection, an unset centre, an absent end.
    static Point infinitePoint() { return Point(FLT_MAX, FLT_MAX); }

    // Both coordinates equal within the coordinate type's absolute tolerance.
    static bool compare(const CompareType& a, const CompareType& b)
    {
        return tolerantEqual(a.x, b.x) && tolerantEqual(a.y, b.y);
    }

    // False for NaN or infinite coordinates and for the infinite point (tolerantly).
    bool isValid() const
    {
        if (std::isnan(x) || std::isnan(y) || std::fabs(x) > FLT_MAX || std::fabs(y) > FLT_MAX) {
            return false;
        }
        return !compare(*this, infinitePoint());
    }

    // Within the radius of q, inclusive.
    bool isPointClose(const Point& q, T radius) const
    {
        const T dx = x - q.x;
        const T dy = y - q.y;
        return dx * dx + dy * dy <= radius * radius;
    }

    // The index in [first, last] of the point farthest from this one; the first of equal distances
    // wins, and `first` when all distances are 0. A range reaching past the vector is cut at its end,
    // so a caller's bad index cannot make this read outside the points.
    std::size_t getFarthestPointIndex(const std::vector<Point>& points, std::size_t first, std::size_t last) const
    {
        std::size_t best = first;
        if (points.empty()) {
            return best;
        }
        if (last >= points.size()) {
            last = points.size() - 1;
        }
        T bestDistance = 0;
        for (std::size_t i = first; i <= last; ++i) {
            const T dx = points[i].x - x;
            const T dy = points[i].y - y;
            const T d = dx * dx + dy * dy;
            if (d > bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
        return best;
    }

    // Euclidean distance: squares summed in T, the root taken in double.
    static T distance(const Point& a, const Point& b)
    {
        const T dy = a.y - b.y;
        const T dx = a.x - b.x;
        return static_cast<T>(std::sqrt(static_cast<double>(dy * dy + dx * dx)));
    }

    // Length of this point seen as a vector (root in T).
    T length() const { return std::sqrt(x * x + y * y); }

    // The unit vector of v; (1, 0) for a zero or NaN vector.
    static Point normalized(const Point& v)
    {
        const T l = v.length();
        if (l > 0) {
            return Point(v.x / l, v.y / l);
        }
        return Point(1, 0);
    }

    // Cosine of the angle between u and v: 1 when either is zero, -1 when the lengths give NaN.
    static T cosAngle(const Point& u, const Point& v)
    {
        const T l = u.length() * v.length();
        if (l == 0) {
            return 1;
        }
        if (l > 0) {
            return (u.x * v.x + u.y * v.y) / l;
        }
        return -1;
    }

    // Sine of the angle from u to v; 0 when either is zero or NaN.
    static T sinAngle(const Point& u, const Point& v)
    {
        const T l = u.length() * v.length();
        if (l > 0) {
            return (u.x * v.y - u.y * v.x) / l;
        }
        return 0;
    }

    // Angle from u to v in [0, 2*pi); 0 when either vector is zero.
    static T orientedAngle(const Point& u, const Point& v)
    {
        const T lu = u.length();
        const T lv = v.length();
        if (lu == 0 || lv == 0) {
            return 0;
        }
        const Point un(u.x / lu, u.y / lu);
        const Point vn(v.x / lv, v.y / lv);
        const T c = un.y * vn.y + un.x * vn.x;
        return angleFromCosine(c, un.x * vn.y - un.y * vn.x);
    }

    // The turning angle in [0, 2*pi) of a unit-vector pair with cosine c and cross product z; the rule
    // the reference angle of shapes shares.
    static T angleFromCosine(T c, T z)
    {
        if (c > 1) {
            return 0;
        }
        if (c < -1) {
            return (-c - 1) < FloatTolerance ? PiF : 0;
        }
        const T t = std::acos(c);
        if (t == 0 || std::fabs(t) < FloatTolerance) {
            return t;
        }
        return z > 0 ? t : TwoPiF - t;
    }

    // Cosine at the vertex between the rays to a and to b, in double; 1 when a or b is the vertex.
    static T cosAngleAt(const Point& a, const Point& vertex, const Point& b)
    {
        if (compare(a, vertex) || compare(vertex, b)) {
            return 1;
        }
        const double ux = static_cast<double>(a.x) - vertex.x;
        const double uy = static_cast<double>(a.y) - vertex.y;
        const double vx = static_cast<double>(b.x) - vertex.x;
        const double vy = static_cast<double>(b.y) - vertex.y;
        return static_cast<T>((ux * vx + uy * vy) / std::sqrt((ux * ux + uy * uy) * (vx * vx + vy * vy)));
    }

    // p turned about the centre by the angle (radians); a positive angle turns x towards y. Each
    // coordinate is rounded to T before the centre is added back.
    static Point rotate(const Point& p, const Point& centre, double angle)
    {
        return rotate(p, centre, std::sin(angle), std::cos(angle));
    }
    static Point rotate(const Point& p, const Point& centre, double s, double k)
    {
        const double dx = p.x - centre.x;
        const double dy = p.y - centre.y;
        return Point(static_cast<T>(dx * k - dy * s) + centre.x, static_cast<T>(dy * k + dx * s) + centre.y);
    }

    // Distance from p to the infinite line through a and b (in double); NaN when a equals b.
    static T distanceToLine(const Point& a, const Point& b, const Point& p)
    {
        if (compare(a, b)) {
            return std::numeric_limits<T>::quiet_NaN();
        }
        const double dx = static_cast<double>(p.x) - a.x;
        const double dy = static_cast<double>(p.y) - a.y;
        const double ex = static_cast<double>(b.x) - a.x;
        const double ey = static_cast<double>(b.y) - a.y;
        const double f = ey * dy + ex * dx;
        const double g = dy * dy + dx * dx - f * f / (ey * ey + ex * ex);
        // A tiny negative g comes from rounding, not from geometry.
        return static_cast<T>(std::sqrt(std::fabs(g)));
    }

    // Direction of to - from in [0, 2*pi); a near-vertical vector is exactly pi/2 or 3*pi/2.
    static T directionAngle(const Point& from, const Point& to)
    {
        const T dx = to.x - from.x;
        const T dy = to.y - from.y;
        if (std::fabs(dx) < FLT_EPSILON) {
            return dy > 0 ? HalfPiF : ThreeHalvesPiF;
        }
        T a = std::atan2(dy, dx);
        if (a < 0) {
            a += TwoPiF;
        }
        return a;
    }

    // Turns this direction into its unit normal that points from base towards the target's side;
    // a (near) zero direction stays as it is.
    void normalToward(const Point& base, const Point& target)
    {
        const T u = x;
        const T w = y;
        const T e = (target - base).length();
        const T h = length();
        if (h == 0 || std::fabs(h) < FloatTolerance) {
            return;
        }
        const Point first(base.x + e * -w, base.y + e * u);
        const Point second(base.x + e * w, base.y + e * -u);
        if ((first - target).length() <= (second - target).length()) {
            x = -w / h;
            y = u / h;
        } else {
            x = w / h;
            y = -u / h;
        }
    }

    T x;
    T y;
};

using PointF = Point<float>;

}  // namespace NRR

#endif  // SHAPE_GEOMETRY_POINT_H
