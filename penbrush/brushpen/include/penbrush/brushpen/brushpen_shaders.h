// The brush pen's shader programs: the tip stamps as point sprites, and the eraser passes.
#ifndef PENBRUSH_BRUSHPEN_BRUSHPEN_SHADERS_H
#define PENBRUSH_BRUSHPEN_BRUSHPEN_SHADERS_H

#include "penbrush/framework/layer_eraser_shader.h"
#include "penbrush/framework/parameter_binding.h"

namespace Quill {

// A stamp: its tip pattern from the atlas, shaded across by the tilt, with paper grain.
class BrushPenShader {
 public:
  BrushPenShader();
  ~BrushPenShader();
  BrushPenShader(const BrushPenShader&) = delete;
  BrushPenShader& operator=(const BrushPenShader&) = delete;
  ParameterBinding<BINDING_MAT4> ProjectionMatrix;
  ParameterBinding<BINDING_SAMPLER> sampler0;
  ParameterBinding<BINDING_SAMPLER> sampler1;
  ParameterBinding<BINDING_VEC4> inputColor;
  ParameterBinding<BINDING_VEC2> grain;
  ParameterBinding<BINDING_FLOAT> numTiles;
  OpenGLShaderProgram* m_program;
  static const char* const szVertexShader;
  static const char* const szFragmentShader;
};

class BrushPenEraserShader : public LayerEraserShader {};

}  // namespace Quill

#endif  // PENBRUSH_BRUSHPEN_BRUSHPEN_SHADERS_H
