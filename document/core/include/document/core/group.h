// The read-only view through which callers walk the layout result: a tree of labelled groups of
// stroke ids. A view owns nothing; the classifier's result tree owns the nodes it shows.
// A type of the facade's interface (dla/dla_classifier.h), kept in core/ because the core builds on it.
#ifndef DOCUMENT_CORE_GROUP_H
#define DOCUMENT_CORE_GROUP_H

namespace Core {
class GroupImpl;
}

namespace DLA {

class Group {
 public:
  enum GroupType {
    GT_TEXT = 0,
    GT_NON_TEXT = 1,  // the strokes that are not text
  };

  Group() {}
  explicit Group(Core::GroupImpl* impl) : impl_(impl) {}
  ~Group() {}

  int getChildCount() const;
  // The child's view, owned by the tree; null when i is out of range.
  const Group* getChild(int i) const;
  int getStrokeCount() const;
  // Stroke id i of the group, or -1 when i is out of range.
  int getStroke(int i) const;
  GroupType getLabel() const;

 private:
  Core::GroupImpl* impl_ = nullptr;
};

}  // namespace DLA

#endif  // DOCUMENT_CORE_GROUP_H
