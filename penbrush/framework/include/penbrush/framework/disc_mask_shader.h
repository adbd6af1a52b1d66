// The stroke mask programs of the round-stamp brushes: point sprites of (x, y, point size) drawn as
// discs with a soft rim of 1.5 pixels in the red channel, under the uniform ProjectionMatrix.
#ifndef PENBRUSH_FRAMEWORK_DISC_MASK_SHADER_H
#define PENBRUSH_FRAMEWORK_DISC_MASK_SHADER_H

#include "penbrush/framework/parameter_binding.h"

namespace Quill {

extern const char* const kDiscMaskVertexShader;
extern const char* const kDiscMaskFragmentShader;

// The disc mask program and its binding. Each brush names its own class derived from it: the
// engine's shader cache shares one instance per class name, and a plug-in keeps to its own.
class DiscMaskShader {
 public:
  DiscMaskShader();
  ~DiscMaskShader();
  DiscMaskShader(const DiscMaskShader&) = delete;
  DiscMaskShader& operator=(const DiscMaskShader&) = delete;
  ParameterBinding<BINDING_MAT4> ProjectionMatrix;
  OpenGLShaderProgram* m_program;
  static const char* const szVertexShader;
  static const char* const szFragmentShader;
};

}  // namespace Quill

#endif  // PENBRUSH_FRAMEWORK_DISC_MASK_SHADER_H
