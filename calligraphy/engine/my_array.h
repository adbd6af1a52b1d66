// `MyArray`, the auto-growing array of both calligraphy engines: an element pointer and a
// capacity, growing on an index at or beyond the capacity to twice that index. The contour
// engine keeps its point, float-point and index arrays in it. Storage comes from the engine's
// scratch heap, so that a stroke's arrays reuse the pages of the strokes before it; new storage
// holds zeros, as value-initialised array new would give.
#ifndef CALLIGRAPHY_ENGINE_MY_ARRAY_H
#define CALLIGRAPHY_ENGINE_MY_ARRAY_H

#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "engine/scratch_heap.h"

// Zeroed storage for n plain records (n > 0) from the scratch heap, and its return.
template <typename T>
T* NewScratchArray(size_t n) {
  static_assert(std::is_trivially_copyable<T>::value && std::is_trivially_default_constructible<T>::value,
                "scratch arrays hold plain records");
  if (n > size_t(-1) / sizeof(T)) throw std::bad_alloc();
  void* p = TakeScratchBlock(n * sizeof(T));
  std::memset(p, 0, n * sizeof(T));
  return static_cast<T*>(p);
}
template <typename T>
void DeleteScratchArray(T* data, size_t n) noexcept {
  if (data != nullptr) GiveScratchBlock(data, n * sizeof(T));
}

template <typename T>
struct MyArray {
  T* data = nullptr;
  unsigned capacity = 0;  // in elements

  MyArray() = default;
  MyArray(const MyArray&) = delete;
  MyArray& operator=(const MyArray&) = delete;
  MyArray(MyArray&& other) noexcept : data(other.data), capacity(other.capacity) {
    other.data = nullptr;
    other.capacity = 0;
  }
  MyArray& operator=(MyArray&& other) noexcept {
    std::swap(data, other.data);
    std::swap(capacity, other.capacity);
    return *this;
  }
  ~MyArray() { DeleteScratchArray(data, capacity); }

  // The element at index, growing the storage first when index >= capacity: the new capacity is
  // twice the index (never less than index + 1), the old elements are copied over.
  T& operator[](unsigned index) {
    if (index >= capacity) grow(index);
    return data[index];
  }

  // The same access under the name the float-point arrays' callers use.
  T& at(unsigned index) { return (*this)[index]; }

  // Releases the storage; the array is empty afterwards.
  void release() {
    DeleteScratchArray(data, capacity);
    data = nullptr;
    capacity = 0;
  }

 private:
  void grow(unsigned index) {
    // Twice the index in 64 bits, so an index of 2^31 or more cannot wrap to a small capacity;
    // a capacity that no longer fits the field fails like any other failed allocation.
    unsigned long long wanted = 2ull * index;
    if (wanted < index + 1ull) wanted = index + 1ull;
    if (wanted > static_cast<unsigned long long>(static_cast<unsigned>(-1))) throw std::bad_alloc();
    T* grown = NewScratchArray<T>(static_cast<size_t>(wanted));
    for (unsigned i = 0; i < capacity; ++i) grown[i] = data[i];
    DeleteScratchArray(data, capacity);
    data = grown;
    capacity = static_cast<unsigned>(wanted);
  }
};

#endif  // CALLIGRAPHY_ENGINE_MY_ARRAY_H
