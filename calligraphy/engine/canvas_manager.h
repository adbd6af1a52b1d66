// The canvas of the whole writing with undo and redo: the point list of every stroke written so
// far, the last sixteen strokes taken off by undo, and the beautified outline of what remains after
// each undo or redo. One instance serves the process, reached through the Cb wrappers below.
#ifndef CALLIGRAPHY_ENGINE_CANVAS_MANAGER_H
#define CALLIGRAPHY_ENGINE_CANVAS_MANAGER_H

#include <cstdint>
#include <memory>

class CCanvasManager {
 public:
  static constexpr int kRedoCapacity = 16;

  CCanvasManager() = default;
  ~CCanvasManager() { Clear(); }
  CCanvasManager(const CCanvasManager&) = delete;
  CCanvasManager& operator=(const CCanvasManager&) = delete;

  // Replaces the canvas with a copy of count pairs and starts a new history.
  void FillStroke(const uint16_t* pairs, int count);
  // Appends a copy of count pairs and starts a new history.
  void AppendStroke(const uint16_t* pairs, int count);
  // Copies the canvas list (count pairs) to out.
  void GetCurrentPointData(uint16_t* out, int* count) const;
  int IsUndoValid() const { return count_ > 0 ? 1 : 0; }
  int IsRedoValid() const { return redoCount_ > 0 ? 1 : 0; }
  // Takes the last stroke off the canvas into the redo entries and beautifies what remains into
  // out (nothing is drawn, and *outBytes stays 0, when nothing remains).
  void Undo(uint16_t* out, int* outBytes);
  // Puts the newest redo entry back and beautifies the whole canvas into out.
  void Redo(uint16_t* out, int* outBytes);
  // Releases the canvas list and every redo entry.
  void Clear();
  void ClearRedoList();

 private:
  struct Entry {
    std::unique_ptr<uint16_t[]> pairs;
    int count = 0;
  };

  std::unique_ptr<uint16_t[]> points_;  // strokes closed by (0xFFFF, 0)
  int count_ = 0;                       // pairs in use; the buffer may be longer after an undo
  Entry redo_[kRedoCapacity];           // oldest first
  int redoCount_ = 0;
};

extern CCanvasManager g_CanvasManager;

uint16_t CbFillStroke(uint16_t* pairs, int count);
uint16_t CbAppendStroke(uint16_t* pairs, int count);
uint16_t CbGetCurrentPointData(uint16_t* out, int* count);
int CbIsUndoValid();
int CbIsRedoValid();
uint16_t CbUndoOperation(uint16_t* out, int* outBytes);
uint16_t CbRedoOperation(uint16_t* out, int* outBytes);
uint16_t CbClear();

#endif  // CALLIGRAPHY_ENGINE_CANVAS_MANAGER_H
