// The oil brush's five shader programs, each a class whose members are the uniforms' bindings in
// declaration order followed by the program; the engine's shader cache shares them per GL thread.
#ifndef PENBRUSH_OILBRUSH2_OILBRUSH2_SHADERS_H
#define PENBRUSH_OILBRUSH2_OILBRUSH2_SHADERS_H

#include "penbrush/framework/layer_eraser_shader.h"
#include "penbrush/framework/parameter_binding.h"

namespace Quill {

// The band: colour from the brush profile, alpha shaped by the bristle pattern and the caps.
class OilBrush2StrokeShader {
 public:
  OilBrush2StrokeShader();
  ~OilBrush2StrokeShader();
  ParameterBinding<BINDING_MAT4> uProjectionMatrix;
  ParameterBinding<BINDING_SAMPLER> uBrushTexture;
  ParameterBinding<BINDING_SAMPLER> uStrokeTexture;
  ParameterBinding<BINDING_SAMPLER> uCapTexture;
  OpenGLShaderProgram* m_program;
  static const char* const szVertexShader;
  static const char* const szFragmentShader;
};

// The rotated dab of a stroke too short for a curve.
class OilBrush2PointStrokeShader {
 public:
  OilBrush2PointStrokeShader();
  ~OilBrush2PointStrokeShader();
  ParameterBinding<BINDING_MAT4> uProjectionMatrix;
  ParameterBinding<BINDING_VEC4> uBrushColor;
  ParameterBinding<BINDING_SAMPLER> uPointStrokeTexture;
  OpenGLShaderProgram* m_program;
  static const char* const szVertexShader;
  static const char* const szFragmentShader;
};

// Compares the paint with the canvas under a segment and mixes canvas colour into it.
class OilBrush2DiffShader {
 public:
  OilBrush2DiffShader();
  ~OilBrush2DiffShader();
  ParameterBinding<BINDING_SAMPLER> uPrevBrushTexture;
  ParameterBinding<BINDING_SAMPLER> uLayerTexture;
  ParameterBinding<BINDING_SAMPLER> uBrushMergeTexture;
  ParameterBinding<BINDING_FLOAT> uBlendRatio;
  ParameterBinding<BINDING_FLOAT> uStrokeWidth;
  ParameterBinding<BINDING_INT> uInverseBrushDirection;
  OpenGLShaderProgram* m_program;
  static const char* const szVertexShader;
  static const char* const szFragmentShader;
};

// Writes the next colour profile: the old newer column becomes the older one, the mixed paint the newer.
class OilBrush2BrushShader {
 public:
  OilBrush2BrushShader();
  ~OilBrush2BrushShader();
  ParameterBinding<BINDING_SAMPLER> uPrevBrushTexture;
  ParameterBinding<BINDING_SAMPLER> uDiffTexture;
  ParameterBinding<BINDING_INT> uInverseBrushDirection;
  OpenGLShaderProgram* m_program;
  static const char* const szVertexShader;
  static const char* const szFragmentShader;
};

// Copies the target, or erases it through the stroke's mask.
class OilBrush2EraserShader : public LayerEraserShader {};

}  // namespace Quill

#endif  // PENBRUSH_OILBRUSH2_OILBRUSH2_SHADERS_H
