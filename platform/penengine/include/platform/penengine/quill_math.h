// The engine's small vector and matrix templates; their operations are header code, compiled into
// whoever uses them.
#ifndef PLATFORM_PENENGINE_QUILL_MATH_H
#define PLATFORM_PENENGINE_QUILL_MATH_H

#include <cmath>

namespace Quill {

template <class T>
struct Vector2 {
  T x = 0;
  T y = 0;

  Vector2() = default;
  Vector2(T ax, T ay) : x(ax), y(ay) {}

  // The unit vector; a zero vector gives non-finite components.
  Vector2 normalize() const {
    const T k = T(1) / std::sqrt(x * x + y * y);
    return Vector2(x * k, y * k);
  }
  void normalizeSelf() { *this = normalize(); }
  T length() const { return std::sqrt(x * x + y * y); }
  T dot(const Vector2& o) const { return x * o.x + y * o.y; }

  Vector2 operator+(const Vector2& o) const { return Vector2(x + o.x, y + o.y); }
  Vector2 operator-(const Vector2& o) const { return Vector2(x - o.x, y - o.y); }
  Vector2 operator*(T k) const { return Vector2(x * k, y * k); }
  Vector2 operator/(T k) const { return Vector2(x / k, y / k); }
  bool operator==(const Vector2& o) const { return x == o.x && y == o.y; }
};

template <class T>
struct Vector4 {
  T x = 0;
  T y = 0;
  T z = 0;
  T w = 0;

  Vector4() = default;
  Vector4(T ax, T ay, T az, T aw) : x(ax), y(ay), z(az), w(aw) {}
  Vector4(const Vector4&) = default;
  Vector4& operator=(const Vector4& o) {
    x = o.x;
    y = o.y;
    z = o.z;
    w = o.w;
    return *this;
  }
};

// 16 elements, column-major as GL expects: element (row r, column c) is m[c * 4 + r].
template <class T>
struct Matrix4 {
  T m[16] = {};

  Matrix4() = default;
  Matrix4(const Matrix4& o) { *this = o; }
  Matrix4& operator=(const Matrix4& o) {
    if (&o != this)
      for (int i = 0; i < 16; ++i) m[i] = o.m[i];
    return *this;
  }
  void identitySelf() {
    for (T& v : m) v = 0;
    m[0] = m[5] = m[10] = m[15] = 1;
  }
  T& at(int row, int column) { return m[column * 4 + row]; }
  T at(int row, int column) const { return m[column * 4 + row]; }
  Matrix4 operator*(const Matrix4& o) const {
    Matrix4 r;
    for (int row = 0; row < 4; ++row)
      for (int column = 0; column < 4; ++column) {
        T sum = 0;
        for (int k = 0; k < 4; ++k) sum += at(row, k) * o.at(k, column);
        r.at(row, column) = sum;
      }
    return r;
  }
};

}  // namespace Quill

#endif  // PLATFORM_PENENGINE_QUILL_MATH_H
