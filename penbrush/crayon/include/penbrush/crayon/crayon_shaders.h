// The crayon's shader programs: paper-textured stamps cut by the tilt, and the eraser passes.
#ifndef PENBRUSH_CRAYON_CRAYON_SHADERS_H
#define PENBRUSH_CRAYON_CRAYON_SHADERS_H

#include "penbrush/framework/layer_eraser_shader.h"
#include "penbrush/framework/parameter_binding.h"

namespace Quill {

// A stamp: its outline from one of three stamp images, its opacity from the paper and the pressure.
class CrayonShader {
 public:
  CrayonShader();
  ~CrayonShader();
  CrayonShader(const CrayonShader&) = delete;
  CrayonShader& operator=(const CrayonShader&) = delete;
  ParameterBinding<BINDING_MAT4> ProjectionMatrix;
  ParameterBinding<BINDING_SAMPLER> sampler0;
  ParameterBinding<BINDING_SAMPLER> sampler1;
  ParameterBinding<BINDING_VEC4> inputColor;
  ParameterBinding<BINDING_FLOAT> numTiles;
  ParameterBinding<BINDING_FLOAT> numTilesOfPoints;
  ParameterBinding<BINDING_FLOAT> textureHeight;
  ParameterBinding<BINDING_FLOAT> textureWidth;
  OpenGLShaderProgram* m_program;
  static const char* const szVertexShader;
  static const char* const szFragmentShader;
};

class CrayonEraserShader : public LayerEraserShader {};

}  // namespace Quill

#endif  // PENBRUSH_CRAYON_CRAYON_SHADERS_H
