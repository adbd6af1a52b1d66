// The plug-ins' use of the engine's shader cache: GetShader and ReleaseShader share one instance of a
// shader class per GL thread with a reference count; AcquireShader is how GL objects take a shader on
// the GL thread without letting a shader that cannot be built end that thread.
#ifndef PENBRUSH_FRAMEWORK_SHADER_CACHE_H
#define PENBRUSH_FRAMEWORK_SHADER_CACHE_H

#include <exception>
#include <typeinfo>

#include "platform/penengine/gl_queue.h"
#include "penbrush/framework/gl_release.h"
#include "platform/log/platform_log.h"
#include "penbrush/framework/log_tags.h"
#include "platform/penengine/shader_manager.h"

namespace Quill {

template <class T>
T* ShaderManager::GetShader() {
  AutoCriticalSection lock(this);
  const Key key{typeid(T).name(), Thread::self()};
  Entry* entry = FindShader(key);
  if (entry == nullptr) {
    T* shader = new T;  // compiles and binds; an exception leaves nothing in the cache
    entry = AddShader(shader, key);
  }
  ++entry->count;
  return static_cast<T*>(entry->shader);
}

template <class T>
void ShaderManager::ReleaseShader(T* shader) {
  if (shader == nullptr) return;
  AutoCriticalSection lock(this);
  const Key key{typeid(T).name(), Thread::self()};
  Entry* entry = FindShader(key);
  if (entry == nullptr) {
    platform_log::print(ANDROID_LOG_ERROR, kGLTag, "%s. Shader (%s) not in shader manager (not found).",
                        __PRETTY_FUNCTION__, typeid(T).name());
    return;
  }
  if (entry->shader != shader) {
    platform_log::print(ANDROID_LOG_ERROR, kGLTag, "%s. Shader (%s) not in shader manager (pointer mismatch).",
                        __PRETTY_FUNCTION__, typeid(T).name());
    return;
  }
  if (entry->count == 1) {
    delete shader;
    RemoveShader(key);
  } else {
    --entry->count;
  }
}

// Takes the shader into `member` unless it is already there. A shader that cannot be built (a
// uniform of the wrong type, no memory) is logged and leaves `member` null; drawing code skips passes
// whose shader is missing. Exceptions never leave, so a GL thread that does not catch them survives.
template <class T>
bool AcquireShader(T*& member) {
  if (member != nullptr) return true;
  try {
    member = ShaderManager::GetInstance()->GetShader<T>();
    return true;
  } catch (const std::exception& e) {
    platform_log::print(ANDROID_LOG_ERROR, kGLTag, "shader %s could not be built: %s", typeid(T).name(), e.what());
    member = nullptr;
    return false;
  }
}

// Gives the shader back and forgets it.
template <class T>
void GiveBackShader(T*& member) {
  ShaderManager::GetInstance()->ReleaseShader(member);
  member = nullptr;
}

// Releases the bindings of a shader class in the reverse order of their declaration.
template <class... Bindings>
void ReleaseBindings(Bindings&... bindings) {
  IParameterBinding** list[] = {&bindings.m_binding...};
  for (size_t i = sizeof...(Bindings); i-- > 0;) RELEASE_OBJECT(*list[i]);
}

}  // namespace Quill

#endif  // PENBRUSH_FRAMEWORK_SHADER_CACHE_H
