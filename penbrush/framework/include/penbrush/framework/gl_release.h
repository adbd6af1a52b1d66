// RELEASE_OBJECT: gives a GL wrapper back through its own release operation and forgets the pointer.
// GL objects free their GL resources this way in release(), on the GL thread, never in destructors.
#ifndef PENBRUSH_FRAMEWORK_GL_RELEASE_H
#define PENBRUSH_FRAMEWORK_GL_RELEASE_H

namespace Quill {

template <class T>
void RELEASE_OBJECT(T*& object) {
  if (object != nullptr) object->release();
  object = nullptr;
}

}  // namespace Quill

#endif  // PENBRUSH_FRAMEWORK_GL_RELEASE_H
