// What every layout classifier implementation has: the stored strokes and the result tree under an
// embedded root, whose view therefore lives as long as the implementation.
#ifndef DOCUMENT_CORE_DLA_CLASSIFIER_IMPL_H
#define DOCUMENT_CORE_DLA_CLASSIFIER_IMPL_H

#include "document/core/group_impl.h"
#include "document/core/stroke.h"
#include "document/core/stroke_storage.h"

namespace Core {

enum ResultCode { EC_SUCCESS = 0, EC_FAIL = -1 };

class DLAClassifierImpl {
 public:
  virtual ~DLAClassifierImpl() = default;

  // Classifies the stored strokes and appends the resulting groups under the root.
  virtual int analyze(bool) = 0;

  int addStroke(const DLA::Stroke& stroke) { return storage_.addStroke(stroke); }
  int removeStroke(int id) {
    storage_.deleteStroke(id);
    return 0;
  }
  DLA::Group* getResult() { return root_.getWrapper(); }
  // all: also delete every stroke and restart ids at 0. Either way the whole result is released.
  void reset(bool all) {
    if (all) storage_.reset();
    root_.clear();
  }

 protected:
  GroupImpl root_;
  StrokeStorage storage_;
};

}  // namespace Core

#endif  // DOCUMENT_CORE_DLA_CLASSIFIER_IMPL_H
