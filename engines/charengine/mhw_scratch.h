// The classifiers' view of a work area's scratch buffer: where it starts once aligned for 64-bit
// values, and pieces carved from it in order, never past its end.
#ifndef ENGINES_CHARENGINE_MHW_SCRATCH_H
#define ENGINES_CHARENGINE_MHW_SCRATCH_H

#include <cstdint>

#include "charengine/mhw_records.h"

namespace mhw {

class Scratch {
 public:
  // False when the area has no usable scratch (null, not 4-byte aligned or empty). A start that is
  // only 4-byte aligned moves up by 4 bytes.
  bool open(const MHW_GLOBAL_PARAMETER_SET* area) {
    base_ = area->scratch;
    size_ = area->scratchSize;
    used_ = 0;
    if (base_ == nullptr || reinterpret_cast<uintptr_t>(base_) % 4 != 0 || size_ < 1) return false;
    if (reinterpret_cast<uintptr_t>(base_) % 8 != 0) {
      base_ += 4;
      size_ -= 4;
    }
    return true;
  }

  unsigned char* base() const { return base_; }
  int64_t size() const { return size_; }
  // Carving starts after the first `bytes` bytes.
  void skip(int64_t bytes) { used_ = bytes; }

  // The next `count` items of T, starting at a multiple of `alignment`; null when they do not fit.
  template <typename T>
  T* take(int64_t count, int64_t alignment = 8) {
    const int64_t start = (used_ + alignment - 1) / alignment * alignment;
    if (count < 0 || start + count * static_cast<int64_t>(sizeof(T)) > size_) return nullptr;
    used_ = start + count * static_cast<int64_t>(sizeof(T));
    return reinterpret_cast<T*>(base_ + start);
  }

 private:
  unsigned char* base_ = nullptr;
  int64_t size_ = 0;
  int64_t used_ = 0;
};

}  // namespace mhw

#endif  // ENGINES_CHARENGINE_MHW_SCRATCH_H
