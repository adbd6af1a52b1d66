// Filling a stroke from caller arrays.
#include "document/core/stroke.h"

namespace DLA {

// Copies caller arrays into a stroke; addXY sets the point count that the other setters use as
// their copy length.
void Stroke::addXY(const float* x, const float* y, unsigned n) {
  clear();
  x_.assign(x, x + n);
  y_.assign(y, y + n);
}

void Stroke::addTimeStamp(const std::int64_t* t) { tStamp_.assign(t, t + count()); }

void Stroke::addPressuare(const float* p) { p_.assign(p, p + count()); }

void Stroke::addTilt(const float* t) { tilt_.assign(t, t + count()); }

void Stroke::clear() {
  // Swapping with an empty temporary releases the capacity, which vector::clear() would keep.
  std::vector<float>().swap(x_);
  std::vector<float>().swap(y_);
  std::vector<std::int64_t>().swap(tStamp_);
  std::vector<float>().swap(p_);
  std::vector<float>().swap(tilt_);
}

}  // namespace DLA
