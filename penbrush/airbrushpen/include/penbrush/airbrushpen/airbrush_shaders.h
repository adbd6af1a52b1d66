// The airbrush's programs: rotated spray stamps in the pen colour with the spray's density as opacity,
// and its eraser passes (the shared layer eraser under this brush's own name).
#ifndef PENBRUSH_AIRBRUSHPEN_AIRBRUSH_SHADERS_H
#define PENBRUSH_AIRBRUSHPEN_AIRBRUSH_SHADERS_H

#include "penbrush/framework/layer_eraser_shader.h"
#include "penbrush/framework/parameter_binding.h"

namespace Quill {

class AirBrushShader {
 public:
  AirBrushShader();
  ~AirBrushShader();
  AirBrushShader(const AirBrushShader&) = delete;
  AirBrushShader& operator=(const AirBrushShader&) = delete;
  ParameterBinding<BINDING_MAT4> ProjectionMatrix;
  ParameterBinding<BINDING_SAMPLER> sampler0;
  ParameterBinding<BINDING_VEC4> inputColor;
  OpenGLShaderProgram* m_program;
  static const char* const szVertexShader;
  static const char* const szFragmentShader;
};

class AirBrushEraserShader : public LayerEraserShader {};

}  // namespace Quill

#endif  // PENBRUSH_AIRBRUSHPEN_AIRBRUSH_SHADERS_H
