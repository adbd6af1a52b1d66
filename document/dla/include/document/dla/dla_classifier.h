// The layout classifier as callers use it: made from a model file or model bytes, it stores strokes,
// analyses them and hands out the result tree.
#ifndef DOCUMENT_DLA_DLA_CLASSIFIER_H
#define DOCUMENT_DLA_DLA_CLASSIFIER_H

#include <string>

#include "document/core/group.h"
#include "document/core/stroke.h"

namespace Core {
class DLAClassifierImpl;
}

namespace DLA {

class DLAClassifier {
 public:
  enum ResultCode { EC_SUCCESS = 0, EC_FAIL = -1 };

  // A new classifier that the caller owns, or null when the path is not a regular file that can be
  // opened (a FIFO, device or directory is refused without blocking) or does not hold two readable
  // networks.
  static DLAClassifier* init(const std::string& path);
  // The same from bytes, read in place during the call; null for no bytes.
  static DLAClassifier* init(const signed char* data, unsigned length);

  explicit DLAClassifier(Core::DLAClassifierImpl* impl) : impl_(impl) {}
  DLAClassifier(const DLAClassifier&) = delete;
  DLAClassifier& operator=(const DLAClassifier&) = delete;
  // Deletes the strokes and the whole result tree: every group view becomes invalid.
  virtual ~DLAClassifier();

  // The new stroke's id: 0, 1, 2 ... in order of addition until a full reset.
  int addStroke(const Stroke& stroke);
  // Deletes the stroke with that id if stored; always 0.
  int removeStroke(int id);
  // EC_SUCCESS or EC_FAIL; appends the new groups after those of earlier analyses. Simplifying a
  // stroke whose points zigzag costs the square of its point count: seconds for 100,000 points.
  int analyze(bool flag);
  // The root group's view, valid as long as the classifier.
  Group* getResult();
  // Releases the result tree; all: also deletes every stroke and restarts ids at 0.
  void reset(bool all);

 private:
  Core::DLAClassifierImpl* impl_;
};

}  // namespace DLA

#endif  // DOCUMENT_DLA_DLA_CLASSIFIER_H
