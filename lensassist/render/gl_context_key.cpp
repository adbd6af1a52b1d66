// The current context comes from EGL, which owns every GL context the Java side creates.
#include "gl_context_key.h"

#include <EGL/egl.h>

namespace lensassist {

const void* currentGlContextKey() {
  EGLContext context = eglGetCurrentContext();
  return context == EGL_NO_CONTEXT ? nullptr : context;
}

}  // namespace lensassist
