// The result tree's nodes and the caller's view of them.
#include "document/core/group_impl.h"

namespace Core {

// Gives bounds-checked access to a tree node's children and stroke ids, and forwards the public
// view's calls to the node behind it.
const DLA::Group* GroupImpl::getChild(int i) const {
  if (i < 0 || i >= getChildCount()) return nullptr;
  return children_[static_cast<std::size_t>(i)]->getWrapper();
}

int GroupImpl::getStroke(int i) const {
  if (i < 0 || i >= getStrokeCount()) return -1;
  return strokeIds_[static_cast<std::size_t>(i)];
}

void GroupImpl::addChild(const std::shared_ptr<GroupImpl>& child) {
  // analyze() passes null here before its first text group exists.
  if (child) children_.push_back(child);
}

void GroupImpl::clear() {
  // Releasing a child that nobody else shares destroys its embedded view too, so pointers from
  // getChild end here.
  strokeIds_.clear();
  children_.clear();
}

}  // namespace Core

namespace DLA {

int Group::getChildCount() const { return impl_->getChildCount(); }
const Group* Group::getChild(int i) const { return impl_->getChild(i); }
int Group::getStrokeCount() const { return impl_->getStrokeCount(); }
int Group::getStroke(int i) const { return impl_->getStroke(i); }
Group::GroupType Group::getLabel() const { return impl_->getLabel(); }

}  // namespace DLA
