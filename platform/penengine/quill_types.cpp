// Rectangle helpers, the engine string and the per-thread error code.
#include "platform/penengine/quill_types.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace Quill {

void SetRect(RectF* rect, float left, float top, float right, float bottom) { *rect = {left, top, right, bottom}; }

// A rectangle of no size at the point, meant as the seed for JoinRect().
void MakeRect(RectF* rect, float x, float y) { *rect = {x, y, x, y}; }

// A negative amount shrinks the rectangle and can turn it inside out; nothing is clamped.
void IncreaseRect(RectF* rect, float amount) {
  rect->left -= amount;
  rect->top -= amount;
  rect->right += amount;
  rect->bottom += amount;
}

// The rectangle must already hold something real: joining (5, 5) to a zeroed one gives {0, 0, 5,
// 5}, origin included.
void JoinRect(RectF* rect, float x, float y) {
  rect->left = std::min(rect->left, x);
  rect->top = std::min(rect->top, y);
  rect->right = std::max(rect->right, x);
  rect->bottom = std::max(rect->bottom, y);
}

// Two opposite corners are enough, since the other two repeat their coordinates.
void JoinRect(RectF* rect, const RectF& other) {
  JoinRect(rect, other.left, other.top);
  JoinRect(rect, other.right, other.bottom);
}

// Strict comparisons: rectangles that just share an edge, such as {0, 0, 10, 10} and {10, 0, 20,
// 10}, do not intersect.
bool IsIntersect(const RectF& a, const RectF& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

namespace {
// One value per thread, so an error set on one thread is not seen on another.
thread_local int t_lastError = 0;
}

void Error::SetError(int code) { t_lastError = code; }
int Error::GetError() { return t_lastError; }

String::String() = default;

String::~String() { delete[] characters_; }

bool String::Construct() { return Construct(nullptr, 0); }

// A failed call leaves the old text in place. Null characters are accepted with length 0.
bool String::Construct(const uint16_t* characters, int length) {
  if (length < 0 || (characters == nullptr && length > 0)) {
    Error::SetError(7);
    return false;
  }
  // One unit more than the length, for the terminating zero.
  auto* copy = new (std::nothrow) uint16_t[static_cast<size_t>(length) + 1];
  if (copy == nullptr) {
    Error::SetError(2);
    return false;
  }
  if (length > 0) std::memcpy(copy, characters, sizeof(uint16_t) * static_cast<size_t>(length));
  copy[length] = 0;
  // Freed after the copy is made, so characters may point into this string's own buffer.
  delete[] characters_;
  characters_ = copy;
  length_ = length;
  return true;
}

}  // namespace Quill
