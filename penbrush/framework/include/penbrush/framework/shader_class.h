// The shader-class pattern in two calls: a shader class's constructor creates its program and binds
// every uniform in declaration order (a failed bind releases what was bound, and the program, before the
// exception leaves); its destructor releases the program, then the bindings in reverse order.
#ifndef PENBRUSH_FRAMEWORK_SHADER_CLASS_H
#define PENBRUSH_FRAMEWORK_SHADER_CLASS_H

#include "platform/penengine/gl_wrappers.h"
#include "penbrush/framework/shader_cache.h"

namespace Quill {

template <class... Bindings>
OpenGLShaderProgram* CreateBoundProgram(const char* vertexSource, const char* fragmentSource,
                                        const char* const (&names)[sizeof...(Bindings)], Bindings&... bindings) {
  OpenGLShaderProgram* program = GraphicsFactory::createOpenGLShaderProgram(vertexSource, fragmentSource, nullptr);
  try {
    size_t i = 0;
    (bindings.bind(program, names[i++]), ...);
  } catch (...) {
    ReleaseBindings(bindings...);
    program->release();
    throw;
  }
  return program;
}

template <class... Bindings>
void DestroyBoundProgram(OpenGLShaderProgram*& program, Bindings&... bindings) {
  RELEASE_OBJECT(program);
  ReleaseBindings(bindings...);
}

}  // namespace Quill

#endif  // PENBRUSH_FRAMEWORK_SHADER_CLASS_H
