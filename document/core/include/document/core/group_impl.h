// One node of the layout result tree: a label, the ids of its strokes and its children, which it
// owns. It embeds the view that callers receive, so a view lives exactly as long as its node.
#ifndef DOCUMENT_CORE_GROUP_IMPL_H
#define DOCUMENT_CORE_GROUP_IMPL_H

#include <memory>
#include <vector>

#include "document/core/group.h"

namespace Core {

class GroupImpl {
 public:
  GroupImpl() : wrapper_(this) {}
  GroupImpl(const GroupImpl&) = delete;
  GroupImpl& operator=(const GroupImpl&) = delete;

  DLA::Group* getWrapper() { return &wrapper_; }

  int getChildCount() const { return static_cast<int>(children_.size()); }
  // The view of child i, or null when i is negative or not below the child count.
  const DLA::Group* getChild(int i) const;
  int getStrokeCount() const { return static_cast<int>(strokeIds_.size()); }
  // Stroke id i, or -1 when i is out of range.
  int getStroke(int i) const;

  DLA::Group::GroupType getLabel() const { return label_; }
  // The argument is ignored.
  DLA::Group::GroupType getLabel(DLA::Group::GroupType) const { return label_; }
  void setLabel(DLA::Group::GroupType label) { label_ = label; }

  void addStrokeId(int id) { strokeIds_.push_back(id); }
  // A null child is ignored.
  void addChild(const std::shared_ptr<GroupImpl>& child);
  // Empties the stroke ids and releases all children; the label stays.
  void clear();

 private:
  DLA::Group wrapper_;
  std::vector<int> strokeIds_;
  std::vector<std::shared_ptr<GroupImpl>> children_;
  // New groups, and the root that nothing labels, read as text until labelled.
  DLA::Group::GroupType label_ = DLA::Group::GT_TEXT;
};

}  // namespace Core

#endif  // DOCUMENT_CORE_GROUP_IMPL_H
