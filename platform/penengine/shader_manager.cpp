// Storage of the shader cache.
#include "platform/penengine/shader_manager.h"

namespace Quill {

// Initialising a function-level static is thread-safe in C++, so first calls from several threads
// get the same object.
ShaderManager* ShaderManager::GetInstance() {
  static ShaderManager* instance = new ShaderManager();  // lives as long as the process
  return instance;
}

// Null for an unknown key. The lock covers the lookup alone; the entry behind the returned pointer
// is used outside it.
ShaderManager::Entry* ShaderManager::FindShader(const Key& key) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  auto it = entries_.find(key);
  return it == entries_.end() ? nullptr : &it->second;
}

// An existing entry for the key is overwritten, and its second member starts again at 0.
ShaderManager::Entry* ShaderManager::AddShader(void* shader, const Key& key) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  Entry& entry = entries_[key];
  entry = {shader, 0};
  return &entry;
}

// An unknown key is ignored.
void ShaderManager::RemoveShader(const Key& key) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  entries_.erase(key);
}

size_t ShaderManager::GetShaderCount() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  return entries_.size();
}

}  // namespace Quill
