// The records the contour engine's stages share: the brush polygon, the swept border, the
// per-stroke result record, the creator's settings, and the engine's two container templates.
#ifndef CALLIGRAPHY_CONTOUR_CONTOUR_RECORDS_H
#define CALLIGRAPHY_CONTOUR_CONTOUR_RECORDS_H

#include <cstdint>

#include "contour/geometry.h"
#include "engine/my_array.h"

// A growable vector: full vectors grow by 64 while small, then double. Storage as MyArray's.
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
      T* storage = NewScratchArray<T>(size_t(grown));
      for (int32_t i = 0; i < count; ++i) storage[i] = data[i];
      DeleteScratchArray(data, size_t(capacity));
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
    DeleteScratchArray(data, size_t(capacity));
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
  T* grown = NewScratchArray<T>(n);
  for (unsigned i = 0; i < array.capacity; ++i) grown[i] = array.data[i];
  DeleteScratchArray(array.data, array.capacity);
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

  Outpoint() = default;
  Outpoint(const Outpoint&) = delete;
  Outpoint& operator=(const Outpoint&) = delete;
  ~Outpoint() { releaseMem(); }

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
class CBorderCorrector;

// The contour creator: one handwritten stroke in, the closed brush outline out as cubic control
// points (each loop ended by a marker point). Configuration only; the pipeline's scratch comes from
// the engine pool (from the heap where the pool cannot hold it) and every byte goes back before
// GetContour returns.
class CContourCreator {
 public:
  enum E_HeadTailModel_Style { CIRCLE_HEAD_TAIL = 0, PLANE_HEAD_TAIL = 1 };
  // 101..105, mapped from contour style ids 34..38.
  using REAL_TIME_FONT_STYLE = int;

  CContourCreator(Polygon* brush, CWidthCalulator* widthCalculator, E_HeadTailModel_Style headTail,
                  REAL_TIME_FONT_STYLE fontStyle);
  void SetParameters(int a, float b, int fitErrorBound);
  void SetPixelDensity(int density);

  // The outline of the stroke points[0..n-1] (x and y read) into out, which must be empty.
  void GetContour(ssTagPOINT* points, int n, float variation, Outpoint& out, bool unused);
  // 1 with the dot outline written when the points fit in a square of 0.05 pixel densities.
  int DealWithDot(ssTagPOINT* points, int n, MyArray<ssTagPOINTf>& outline, int* outlineCount,
                  E_HeadTailModel_Style headTail, float width);
  // Rounds the loop points half away from zero, drops consecutive repeats and renumbers the break
  // indices. 0 when the pool refused its scratch (break indices then unchanged).
  int RemoveDuplicatePoints(MyArray<ssTagPOINT>& destination, MyArray<ssTagPOINTf>& source, int& count,
                            MyArray<int>& breakIndices, int* breakCount);
  // Renumbers break indices after the point at removedIndex went; drops an index that follows
  // its predecessor or repeats it. 0 when the pool refused its scratch.
  int UpdateSegmentArray(MyArray<int>& breakIndices, int* breakCount, int removedIndex);

  // Fits every loop of out's integer loop points into outputPoints (at most 1022 fitted points).
  // When they do not all fit, the loops are fitted again with the fit's error bound doubled, as
  // often as needed (up to 16 times), so that a long stroke keeps a simplified outline
  // instead of losing its loops to the cap; what then still does not fit is left out.
  void getOutputBezier(Outpoint* out, bool smoothOnly);
  // Sizes outputPoints to 1024 and leaves outputCount at 0: an interpolating output is not drawn.
  // Returns the number of loop points that are not markers.
  int getOutputBezierInterpolation(Outpoint* out);
  // The alternative output stage: every loop piece through the B-spline fit; the fitted points
  // (each loop ended by a marker) replace loopPointsInt. GetContour does not use it.
  void getOutputByBsplineBasedOnFitting(Outpoint* out);
  // Fits one loop piece: divided into head, tail and body parts, each fitted alone; at most
  // capacity points go to out.
  void FitBezier4OneSegment_circleHeadTail(ssTagPOINT* out, int* outCount, MyArray<ssTagPOINT>& piece, int n,
                                           float width, int pixelDensity, float errorBound, bool closed,
                                           Outpoint* outpoint, bool smoothOnly, int capacity);
  void FitBezier4OneSegment_planeHeadTail(ssTagPOINT* out, int* outCount, MyArray<ssTagPOINT>& piece, int n,
                                          float width, int pixelDensity, float errorBound, bool closed,
                                          Outpoint* outpoint, bool smoothOnly, int capacity);
  // The piece as parts: body parts between (-2048) markers, head and tail parts between (-4096)
  // markers. out is sized to hold every part.
  void DivideLoopWithCircleHeadTail(MyArray<ssTagPOINT>& out, int* outCount, MyArray<ssTagPOINT>& piece, int n,
                                    float width, int pixelDensity, bool closed, Outpoint* outpoint);
  void DivideLoopWithPlaneHeadTail(MyArray<ssTagPOINT>& out, int* outCount, MyArray<ssTagPOINT>& piece, int n,
                                   float width, int pixelDensity, bool closed, Outpoint* outpoint);
  // The piece with its round (or flat) head and tail parts wrapped in (-4096) markers. A list
  // that would pass 4096 points gives the piece back unchanged.
  void DetectCircleHeadTail(MyArray<ssTagPOINT>& out, int* outCount, const ssTagPOINT* points, int n, float width,
                            int pixelDensity, bool closed, Outpoint* outpoint);
  void DetectPlaneHeadTail(MyArray<ssTagPOINT>& out, int* outCount, const ssTagPOINT* points, int n, float width,
                           int pixelDensity, bool closed, Outpoint* outpoint);
  // Appends the body parts of points[0..n-1] split at sharp corners and rounded at blunt ones,
  // each closed by a (-2048) marker.
  void DivideLoop(MyArray<ssTagPOINT>& out, int* outCount, const ssTagPOINT* points, int n, float width,
                  Outpoint* outpoint);

  static CBorderCorrector g_BorderCorrector;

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
