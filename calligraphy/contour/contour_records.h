// The records the contour engine's stages share: the brush polygon, the swept border, the
// per-stroke result record, the creator's settings, and the engine's two container templates.
#ifndef CALLIGRAPHY_CONTOUR_CONTOUR_RECORDS_H
#define CALLIGRAPHY_CONTOUR_CONTOUR_RECORDS_H

#include <cstdint>

#include "contour/geometry.h"
#include "engine/my_array.h"

// A growable vector: full vectors grow by 64 while small, then double.
template <typename T>
struct myVector {
  T* data = nullptr;
  int32_t count = 0;
  int32_t capacity = 0;

  myVector() = default;
  myVector(const myVector&) = delete;
  myVector& operator=(const myVector&) = delete;
  ~myVector() { clear(); }

  // Stores value at index, moving the elements from index on up by one.
  void insert_before(int index, const T& value) {
    if (count >= capacity) {
      const int32_t grown = count < 64 ? count + 64 : 2 * count;
      T* storage = new T[grown];
      for (int32_t i = 0; i < count; ++i) storage[i] = data[i];
      delete[] data;
      data = storage;
      capacity = grown;
    }
    for (int32_t i = count; i > index; --i) data[i] = data[i - 1];
    data[index] = value;
    ++count;
  }
  void push_back(const T& value) { insert_before(count, value); }
  // Frees the storage; the vector is empty afterwards.
  void clear() {
    delete[] data;
    data = nullptr;
    count = 0;
    capacity = 0;
  }
};

// A doubly linked list of heap nodes.
template <typename T>
struct myList {
  struct Node {
    T value;
    Node* next;
    Node* prev;
  };
  Node* head = nullptr;
  Node* tail = nullptr;
  int32_t count = 0;

  myList() = default;
  myList(const myList&) = delete;
  myList& operator=(const myList&) = delete;
  ~myList() { clear(); }

  void push_front(const T& value) {
    Node* node = new Node{value, head, nullptr};
    if (head != nullptr) head->prev = node;
    else tail = node;
    head = node;
    ++count;
  }
  // Frees the last node; nothing on an empty list.
  void pop_back() {
    if (count < 1) return;
    Node* node = tail;
    tail = node->prev;
    if (tail != nullptr) tail->next = nullptr;
    else head = nullptr;
    delete node;
    --count;
  }
  void clear() {
    while (count > 0) pop_back();
  }
};

// Makes an array hold at least n elements: one that is too small gets new storage of exactly n
// elements, the old elements copied over; otherwise its storage stays.
template <typename T>
void EnsureArrayRoom(MyArray<T>& array, unsigned n) {
  if (array.capacity >= n) return;
  T* grown = new T[n]();
  for (unsigned i = 0; i < array.capacity; ++i) grown[i] = array.data[i];
  delete[] array.data;
  array.data = grown;
  array.capacity = n;
}

// The brush outline: vertices around the outline, scaled per point by the sweep.
struct Polygon {
  int count;  // vertices used, at most 32
  ssTagPOINTf center;
  ssTagPOINTf vertices[32];
};

// The two sides of a swept stroke. A flag (0 ordinary, 1 or 2 a virtual inner-corner point)
// belongs to the segment that starts at its point.
struct Border {
  MyArray<ssTagPOINTf> side1Points;  // start to end, then the end cap
  MyArray<ssTagPOINTf> side2Points;  // end back to start, then the start cap
  int side1Count = 0;
  int side2Count = 0;
  MyArray<int> side1Flags;
  MyArray<int> side2Flags;
};

// Result and work record of one contour call, owned by the caller and empty at its start. Each
// array frees its own storage, so destruction is left to the members.
struct Outpoint {
  MyArray<ssTagPOINTf> side1Points;
  MyArray<ssTagPOINTf> side2Points;
  MyArray<ssTagPOINT> inputPoints;
  MyArray<ssTagPOINT> keptPoints;
  MyArray<ssTagPOINTf> selfCrossPoints;
  MyArray<ssTagPOINTf> wholeBorder;
  MyArray<ssTagPOINTf> loopPoints;     // loops, each followed by a marker point
  MyArray<ssTagPOINT> loopPointsInt;
  MyArray<ssTagPOINTf> repairedBorder;
  MyArray<ssTagPOINT> outputPoints;    // cubic control points, each loop ended by a marker
  MyArray<int> side1Flags;
  MyArray<int> side2Flags;
  MyArray<int> breakIndices;           // per loop, ended by -1
  MyArray<int> innerSegments;
  MyArray<ssTagPOINTf> crossPoints;
  int repairedBorderCount = 0;
  int side1Count = 0;
  int side2Count = 0;
  int inputCount = 0;
  int keptCount = 0;
  int wholeBorderCount = 0;
  int selfCrossCount = 0;
  int loopPointCount = 0;
  int loopCount = 0;
  int outputCount = 0;
  int breakIndexCount = 0;
  int innerSegmentCount = 0;
  int crossPointCount = 0;

  // Frees the storage of all fifteen arrays (the counters stay).
  void releaseMem() {
    side1Points.release();
    side2Points.release();
    inputPoints.release();
    keptPoints.release();
    selfCrossPoints.release();
    wholeBorder.release();
    loopPoints.release();
    loopPointsInt.release();
    repairedBorder.release();
    outputPoints.release();
    side1Flags.release();
    side2Flags.release();
    breakIndices.release();
    innerSegments.release();
    crossPoints.release();
  }
};

class CWidthCalulator;

// The contour creator's settings; its operations come with the outline pipeline.
class CContourCreator {
 public:
  enum E_HeadTailModel_Style { CIRCLE_HEAD_TAIL = 0, PLANE_HEAD_TAIL = 1 };
  // 101..105, mapped from contour style ids 34..38.
  using REAL_TIME_FONT_STYLE = int;

  Polygon* mBrush = nullptr;  // not owned
  E_HeadTailModel_Style mHeadTailStyle = CIRCLE_HEAD_TAIL;
  REAL_TIME_FONT_STYLE mFontStyle = 101;
  CWidthCalulator* mWidthCalculator = nullptr;  // not owned
  int mPointCount = 0;     // stroke points kept by the last contour
  int mParamA = 0;         // stored, never read
  int mFitErrorBound = 0;  // error bound of every Bezier fit
  float mParamB = 0.0f;    // stored, never read
  int mPixelDensity = 0;
};

#endif  // CALLIGRAPHY_CONTOUR_CONTOUR_RECORDS_H
