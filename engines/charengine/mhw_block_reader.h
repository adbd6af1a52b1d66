// Walks a little-endian model block section by section, never past the bytes it may read. Offsets are
// 64-bit so that counts multiplied out of a corrupt header cannot wrap.
#ifndef ENGINES_CHARENGINE_MHW_BLOCK_READER_H
#define ENGINES_CHARENGINE_MHW_BLOCK_READER_H

#include <cstdint>
#include <cstring>

namespace mhw {

class BlockReader {
 public:
  BlockReader(const unsigned char* base, uint64_t size, uint64_t start) : base_(base), size_(size), pos_(start) {}

  // Advances to the next multiple of 4 from the block start.
  void pad() { pos_ = (pos_ + 3) & ~uint64_t{3}; }
  uint64_t position() const { return pos_; }
  uint64_t remaining() const { return pos_ <= size_ ? size_ - pos_ : 0; }

  // Takes `count` items of type T: a pointer to them in place, or null when they do not fit.
  template <typename T>
  const T* take(uint64_t count) {
    const uint64_t bytes = count * sizeof(T);
    if (count > size_ || bytes > remaining()) return nullptr;
    const T* p = reinterpret_cast<const T*>(base_ + pos_);
    pos_ += bytes;
    return p;
  }

  // Reads one value; false when it does not fit.
  template <typename T>
  bool read(T* value) {
    const T* p = take<T>(1);
    if (p == nullptr) return false;
    std::memcpy(value, p, sizeof(T));
    return true;
  }

 private:
  const unsigned char* base_;
  uint64_t size_;
  uint64_t pos_;
};

}  // namespace mhw

#endif  // ENGINES_CHARENGINE_MHW_BLOCK_READER_H
