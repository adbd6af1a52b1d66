// The GL thread's list of live GL wrappers, rebuilt in creation order after a context loss.
#ifndef PLATFORM_PENENGINE_GL_RESOURCE_REGISTRY_H
#define PLATFORM_PENENGINE_GL_RESOURCE_REGISTRY_H

#include <vector>

namespace Quill {

class GLResource;

class GLResourceRegistry {
 public:
  void add(GLResource* resource) { items_.push_back(resource); }
  void remove(GLResource* resource);
  // Makes every wrapper's GL names again, oldest first.
  void recreateAll();
  size_t size() const { return items_.size(); }

  // The registry of the calling thread (set by the engine's GL thread), or null.
  static GLResourceRegistry* current();
  static void setCurrent(GLResourceRegistry* registry);

 private:
  std::vector<GLResource*> items_;
};

}  // namespace Quill

#endif  // PLATFORM_PENENGINE_GL_RESOURCE_REGISTRY_H
