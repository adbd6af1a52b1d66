// Small value types of the pen engine stand-in: rectangles, points, the engine string and the
// thread's last error code, as the brush plug-ins use them.
#ifndef PLATFORM_PENENGINE_QUILL_TYPES_H
#define PLATFORM_PENENGINE_QUILL_TYPES_H

#include <cstdint>

namespace Quill {

struct PointF {
  float x;
  float y;
};

struct RectF {
  float left;
  float top;
  float right;
  float bottom;
};

void SetRect(RectF* rect, float left, float top, float right, float bottom);
// The rectangle of the single point (x, y).
void MakeRect(RectF* rect, float x, float y);
// Grows the rectangle by `amount` on every side.
void IncreaseRect(RectF* rect, float amount);
// Grows the rectangle so that it includes the point (x, y).
void JoinRect(RectF* rect, float x, float y);
// Grows the rectangle so that it includes the other one.
void JoinRect(RectF* rect, const RectF& other);
// True when the two rectangles share an area; an empty rectangle meets nothing.
bool IsIntersect(const RectF& a, const RectF& b);

// The calling thread's last error code (0 none; 2 out of memory, 6 missing object, 7 bad argument).
class Error {
 public:
  static void SetError(int code);
  static int GetError();
};

// A UTF-16 string owned by the engine.
class String {
 public:
  String();
  virtual ~String();
  String(const String&) = delete;
  String& operator=(const String&) = delete;

  // An empty string.
  bool Construct();
  // A copy of `length` characters; false (error 7) for a negative length or null characters with a
  // positive length.
  bool Construct(const uint16_t* characters, int length);
  int GetLength() const { return length_; }
  const uint16_t* GetPointer() const { return characters_; }

 private:
  uint16_t* characters_ = nullptr;
  int length_ = -1;  // -1 until constructed
};

}  // namespace Quill

#endif  // PLATFORM_PENENGINE_QUILL_TYPES_H
