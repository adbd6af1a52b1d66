// The watercolour brush's programs: rotated pattern stamps added into the stroke frame buffer (red
// coverage, green pigment), and the composite of that buffer over the tile in the pen colour, or, in
// eraser mode, fading the layer copy under it.
#ifndef PENBRUSH_WATERCOLORBRUSH_WATERCOLOR_SHADERS_H
#define PENBRUSH_WATERCOLORBRUSH_WATERCOLOR_SHADERS_H

#include "penbrush/framework/parameter_binding.h"

namespace Quill {

class WaterColorBrushStrokeShader {
 public:
  WaterColorBrushStrokeShader();
  ~WaterColorBrushStrokeShader();
  WaterColorBrushStrokeShader(const WaterColorBrushStrokeShader&) = delete;
  WaterColorBrushStrokeShader& operator=(const WaterColorBrushStrokeShader&) = delete;
  ParameterBinding<BINDING_MAT4> uProjectionMatrix;
  ParameterBinding<BINDING_SAMPLER> uPatternTexture;
  OpenGLShaderProgram* m_program;
  static const char* const szVertexShader;
  static const char* const szFragmentShader;
};

class WaterColorBrushCompositeShader {
 public:
  WaterColorBrushCompositeShader();
  ~WaterColorBrushCompositeShader();
  WaterColorBrushCompositeShader(const WaterColorBrushCompositeShader&) = delete;
  WaterColorBrushCompositeShader& operator=(const WaterColorBrushCompositeShader&) = delete;
  // Declared by the vertex program but unused by it, so never bound: it stays null.
  ParameterBinding<BINDING_MAT4> uProjectionMatrix;
  ParameterBinding<BINDING_SAMPLER> uOrigTexture;
  ParameterBinding<BINDING_SAMPLER> uMaskTexture;
  ParameterBinding<BINDING_VEC4> uInputColor;
  ParameterBinding<BINDING_INT> uIsEraserMode;
  OpenGLShaderProgram* m_program;
  static const char* const szVertexShader;
  static const char* const szFragmentShader;
};

}  // namespace Quill

#endif  // PENBRUSH_WATERCOLORBRUSH_WATERCOLOR_SHADERS_H
