// The GL eraser's shader programs: the stroke mask of soft discs added up in red, and the composite
// that rewrites the tile from the layer copy with its alpha reduced under the mask.
#ifndef PENBRUSH_ERASER_ERASER_SHADERS_H
#define PENBRUSH_ERASER_ERASER_SHADERS_H

#include "penbrush/framework/disc_mask_shader.h"
#include "penbrush/framework/parameter_binding.h"

namespace Quill {

class EraserMaskShader : public DiscMaskShader {};

class EraserCompositeShader {
 public:
  EraserCompositeShader();
  ~EraserCompositeShader();
  EraserCompositeShader(const EraserCompositeShader&) = delete;
  EraserCompositeShader& operator=(const EraserCompositeShader&) = delete;
  ParameterBinding<BINDING_SAMPLER> OrigTexture;
  ParameterBinding<BINDING_SAMPLER> StrokeTexture;
  ParameterBinding<BINDING_FLOAT> Alpha;
  OpenGLShaderProgram* m_program;
  static const char* const szVertexShader;
  static const char* const szFragmentShader;
};

}  // namespace Quill

#endif  // PENBRUSH_ERASER_ERASER_SHADERS_H
