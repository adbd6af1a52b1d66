// The canvas manager. Undo and redo hand the canvas list itself to the beautify call, which may
// scale a little word's points in place: the stored canvas then holds the scaled points, as the
// caller's own list would after a beautify call.
#include "canvas_manager.h"

#include <algorithm>

#include "calligraphy/engine/beautify.h"
#include "calligraphy/engine/engine_block.h"

CCanvasManager g_CanvasManager;

namespace {

std::unique_ptr<uint16_t[]> copyPairs(const uint16_t* pairs, int count) {
  std::unique_ptr<uint16_t[]> out(new uint16_t[2 * static_cast<size_t>(count)]);
  std::copy(pairs, pairs + 2 * static_cast<size_t>(count), out.get());
  return out;
}

bool isStrokeEnd(const uint16_t* pair) { return pair[0] == 0xFFFF && pair[1] == 0; }

}  // namespace

void CCanvasManager::FillStroke(const uint16_t* pairs, int count) {
  if (count < 0) count = 0;
  points_ = copyPairs(pairs, count);
  count_ = count;
  ClearRedoList();
}

void CCanvasManager::AppendStroke(const uint16_t* pairs, int count) {
  if (count < 0) count = 0;
  std::unique_ptr<uint16_t[]> joined(new uint16_t[2 * (static_cast<size_t>(count_) + count)]);
  std::copy(points_.get(), points_.get() + 2 * static_cast<size_t>(count_), joined.get());
  std::copy(pairs, pairs + 2 * static_cast<size_t>(count), joined.get() + 2 * static_cast<size_t>(count_));
  points_ = std::move(joined);
  count_ += count;
  ClearRedoList();
}

void CCanvasManager::GetCurrentPointData(uint16_t* out, int* count) const {
  std::copy(points_.get(), points_.get() + 2 * static_cast<size_t>(count_), out);
  *count = count_;
}

void CCanvasManager::Undo(uint16_t* out, int* outBytes) {
  *outBytes = 0;
  if (count_ <= 0) return;
  // The last stroke runs from after the last stroke end before the final pair through the final
  // pair. A canvas whose final pair is no stroke end (a list filled without one) gives up its
  // unfinished points after the last stroke end as that stroke.
  int start = 0;
  for (int i = count_ - 2; i > 0; --i) {
    if (isStrokeEnd(points_.get() + 2 * i)) {
      start = i + 1;
      break;
    }
  }
  const int n = count_ - start;
  if (redoCount_ == kRedoCapacity) {
    // The oldest undone stroke is forgotten.
    std::move(redo_ + 1, redo_ + kRedoCapacity, redo_);
    --redoCount_;
  }
  redo_[redoCount_].pairs = copyPairs(points_.get() + 2 * start, n);
  redo_[redoCount_].count = n;
  ++redoCount_;
  if (n < count_) {
    CbBeautifyHwr(points_.get(), static_cast<uint16_t>(count_ - n), GetGlobalRam(), out, outBytes);
  }
  count_ -= n;
}

void CCanvasManager::Redo(uint16_t* out, int* outBytes) {
  *outBytes = 0;
  if (redoCount_ == 0) return;
  Entry& newest = redo_[redoCount_ - 1];
  const int total = count_ + newest.count;
  std::unique_ptr<uint16_t[]> joined(new uint16_t[2 * static_cast<size_t>(total)]);
  std::copy(points_.get(), points_.get() + 2 * static_cast<size_t>(count_), joined.get());
  std::copy(newest.pairs.get(), newest.pairs.get() + 2 * static_cast<size_t>(newest.count),
            joined.get() + 2 * static_cast<size_t>(count_));
  CbBeautifyHwr(joined.get(), static_cast<uint16_t>(total), GetGlobalRam(), out, outBytes);
  newest = Entry();
  --redoCount_;
  points_ = std::move(joined);
  count_ = total;
}

void CCanvasManager::Clear() {
  points_.reset();
  count_ = 0;
  ClearRedoList();
}

void CCanvasManager::ClearRedoList() {
  for (Entry& e : redo_) e = Entry();
  redoCount_ = 0;
}

uint16_t CbFillStroke(uint16_t* pairs, int count) {
  g_CanvasManager.FillStroke(pairs, count);
  return 0;
}

uint16_t CbAppendStroke(uint16_t* pairs, int count) {
  g_CanvasManager.AppendStroke(pairs, count);
  return 0;
}

uint16_t CbGetCurrentPointData(uint16_t* out, int* count) {
  g_CanvasManager.GetCurrentPointData(out, count);
  return 0;
}

int CbIsUndoValid() { return g_CanvasManager.IsUndoValid(); }

int CbIsRedoValid() { return g_CanvasManager.IsRedoValid(); }

uint16_t CbUndoOperation(uint16_t* out, int* outBytes) {
  g_CanvasManager.Undo(out, outBytes);
  return 0;
}

uint16_t CbRedoOperation(uint16_t* out, int* outBytes) {
  g_CanvasManager.Redo(out, outBytes);
  return 0;
}

uint16_t CbClear() {
  g_CanvasManager.Clear();
  return 0;
}
