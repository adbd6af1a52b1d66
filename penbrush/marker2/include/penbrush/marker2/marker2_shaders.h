// The highlighter's programs: the stroke mask of soft discs in red, kept at the maximum where stamps
// overlap, and the composite of the pen colour through that mask, or, in eraser mode, fading the layer
// copy under it.
#ifndef PENBRUSH_MARKER2_MARKER2_SHADERS_H
#define PENBRUSH_MARKER2_MARKER2_SHADERS_H

#include "penbrush/framework/disc_mask_shader.h"
#include "penbrush/framework/parameter_binding.h"

namespace Quill {

class Marker2MaskShader : public DiscMaskShader {};

class Marker2CompositeShader {
 public:
  Marker2CompositeShader();
  ~Marker2CompositeShader();
  Marker2CompositeShader(const Marker2CompositeShader&) = delete;
  Marker2CompositeShader& operator=(const Marker2CompositeShader&) = delete;
  ParameterBinding<BINDING_SAMPLER> OrigTexture;
  ParameterBinding<BINDING_SAMPLER> StrokeTexture;
  ParameterBinding<BINDING_VEC4> inputColor;
  ParameterBinding<BINDING_FLOAT> Alpha;
  ParameterBinding<BINDING_INT> uIsEraserMode;
  OpenGLShaderProgram* m_program;
  static const char* const szVertexShader;
  static const char* const szFragmentShader;
};

}  // namespace Quill

#endif  // PENBRUSH_MARKER2_MARKER2_SHADERS_H
