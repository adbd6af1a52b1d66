// Stroke ids and the stored copies.
#include "document/core/stroke_storage.h"

namespace Core {

int StrokeStorage::addStroke(const DLA::Stroke& stroke) {
  const int id = nextId_++;
  strokes_[id] = stroke;
  return id;
}

void StrokeStorage::reset() {
  strokes_.clear();
  nextId_ = 0;
}

}  // namespace Core
