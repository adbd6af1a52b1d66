// `MyArray`, the auto-growing array of both calligraphy engines: an element pointer and a
// capacity, growing on an index at or beyond the capacity to twice that index. The contour
// engine keeps its point, float-point and index arrays in it.
#ifndef CALLIGRAPHY_ENGINE_MY_ARRAY_H
#define CALLIGRAPHY_ENGINE_MY_ARRAY_H

#include <cstddef>
#include <new>
#include <utility>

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
  ~MyArray() { delete[] data; }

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
    delete[] data;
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
    T* grown = new T[static_cast<size_t>(wanted)]();
    for (unsigned i = 0; i < capacity; ++i) grown[i] = data[i];
    delete[] data;
    data = grown;
    capacity = static_cast<unsigned>(wanted);
  }
};

#endif  // CALLIGRAPHY_ENGINE_MY_ARRAY_H
