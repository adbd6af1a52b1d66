// The engine's shader cache: one instance of each shader class per GL thread, with a reference count,
// shared by every GL object on that thread. The templates GetShader and ReleaseShader are the
// plug-ins' own code (they know the shader classes); the engine keeps the entries and the lock.
#ifndef PLATFORM_PENENGINE_SHADER_MANAGER_H
#define PLATFORM_PENENGINE_SHADER_MANAGER_H

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace Quill {

class ShaderManager {
 public:
  struct Key {
    std::string typeName;
    uintptr_t thread;
    bool operator<(const Key& o) const {
      return typeName < o.typeName || (typeName == o.typeName && thread < o.thread);
    }
  };
  struct Entry {
    void* shader;
    int count;
  };

  static ShaderManager* GetInstance();

  // Null when no entry has the key.
  Entry* FindShader(const Key& key);
  Entry* AddShader(void* shader, const Key& key);
  void RemoveShader(const Key& key);
  size_t GetShaderCount();

  template <class T>
  T* GetShader();
  template <class T>
  void ReleaseShader(T* shader);

  std::recursive_mutex& GetCriticalSection() { return mutex_; }

 private:
  std::recursive_mutex mutex_;
  std::map<Key, Entry> entries_;
};

// Holds the manager's lock for a scope.
class AutoCriticalSection {
 public:
  explicit AutoCriticalSection(ShaderManager* manager) : lock_(manager->GetCriticalSection()) {}

 private:
  std::lock_guard<std::recursive_mutex> lock_;
};

}  // namespace Quill

#endif  // PLATFORM_PENENGINE_SHADER_MANAGER_H
