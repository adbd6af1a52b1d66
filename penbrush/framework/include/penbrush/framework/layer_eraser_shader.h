// The eraser program that the brushes share: one quad over the erased area, drawn twice with blending
// off. The copy pass (uIsCopy 1) copies the target tile into the layer copy; the erase pass writes the
// copy back into the tile, keeping (1 - mask alpha) of each pixel's alpha where the stroke mask has
// coverage. Each brush names its own subclass, so the shader cache keeps one instance per brush class.
#ifndef PENBRUSH_FRAMEWORK_LAYER_ERASER_SHADER_H
#define PENBRUSH_FRAMEWORK_LAYER_ERASER_SHADER_H

#include "penbrush/framework/parameter_binding.h"

namespace Quill {

class LayerEraserShader {
 public:
  LayerEraserShader();
  ~LayerEraserShader();
  LayerEraserShader(const LayerEraserShader&) = delete;
  LayerEraserShader& operator=(const LayerEraserShader&) = delete;

  ParameterBinding<BINDING_MAT4> uProjectionMatrix;
  ParameterBinding<BINDING_SAMPLER> uSrcTexture;
  ParameterBinding<BINDING_SAMPLER> uMaskTexture;
  ParameterBinding<BINDING_INT> uIsCopy;
  OpenGLShaderProgram* m_program;
  static const char* const szVertexShader;
  static const char* const szFragmentShader;
};

}  // namespace Quill

#endif  // PENBRUSH_FRAMEWORK_LAYER_ERASER_SHADER_H
