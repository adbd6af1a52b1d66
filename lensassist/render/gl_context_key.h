// Identifies the GL context current on the calling thread, so the renderer can keep its GL objects per
// context: object names mean nothing outside the context that made them.
#ifndef LENSASSIST_RENDER_GL_CONTEXT_KEY_H
#define LENSASSIST_RENDER_GL_CONTEXT_KEY_H

namespace lensassist {

// The current context's identity, or nullptr when the thread has none.
const void* currentGlContextKey();

}  // namespace lensassist

#endif  // LENSASSIST_RENDER_GL_CONTEXT_KEY_H
