// The classifier's own copies of the caller's strokes, under ids given out 0, 1, 2 ... in order of
// addition and never reused until a reset.
#ifndef DOCUMENT_CORE_STROKE_STORAGE_H
#define DOCUMENT_CORE_STROKE_STORAGE_H

#include <map>

#include "document/core/stroke.h"

namespace Core {

class StrokeStorage {
 public:
  using Map = std::map<int, DLA::Stroke>;

  // Stores a copy under the next id and returns that id.
  int addStroke(const DLA::Stroke& stroke);
  // Removes the stroke with that id; an unknown id changes nothing. The next id stays.
  void deleteStroke(int id) { strokes_.erase(id); }
  // Removes all strokes and starts ids at 0 again.
  void reset();
  // The stored stroke with that id, which must be stored.
  const DLA::Stroke& getStroke(int id) const { return strokes_.at(id); }

  // (id, stroke) entries in ascending id order.
  Map::const_iterator begin() const { return strokes_.begin(); }
  Map::const_iterator end() const { return strokes_.end(); }
  std::size_t size() const { return strokes_.size(); }

 private:
  int nextId_ = 0;
  Map strokes_;
};

}  // namespace Core

#endif  // DOCUMENT_CORE_STROKE_STORAGE_H
