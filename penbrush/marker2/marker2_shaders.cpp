// Sources of the highlighter's programs.
#include "penbrush/marker2/marker2_shaders.h"

#include "penbrush/framework/layer_composite.h"
#include "penbrush/framework/shader_class.h"

namespace Quill {

const char* const Marker2CompositeShader::szVertexShader = kLayerCompositeVertexShader;
// Painting: the pen colour with its own alpha times the mask, nothing where the mask is empty.
// Eraser: the layer copy loses Alpha times the mask of its alpha; transparent pixels are left alone.
const char* const Marker2CompositeShader::szFragmentShader =
    "precision mediump float;\n"
    "uniform sampler2D OrigTexture;\n"
    "uniform sampler2D StrokeTexture;\n"
    "uniform vec4 inputColor;\n"
    "uniform float Alpha;\n"
    "uniform int uIsEraserMode;\n"
    "varying vec2 vUV;\n"
    "void main() {\n"
    "  float stroke = texture2D(StrokeTexture, vUV).r;\n"
    "  if (uIsEraserMode == 1) {\n"
    "    vec4 o = texture2D(OrigTexture, vUV);\n"
    "    if (o.a <= 0.0) discard;\n"
    "    float a = (1.0 - Alpha * stroke) * o.a;\n"
    "    gl_FragColor = a > 0.0 ? vec4(o.rgb / o.a * a, a) : vec4(0.0);\n"
    "  } else {\n"
    "    if (stroke <= 0.0) discard;\n"
    "    gl_FragColor = vec4(inputColor.rgb, stroke * inputColor.a);\n"
    "  }\n"
    "}\n";

Marker2CompositeShader::Marker2CompositeShader()
    : m_program(CreateBoundProgram(szVertexShader, szFragmentShader,
                                   {"OrigTexture", "StrokeTexture", "inputColor", "Alpha", "uIsEraserMode"}, OrigTexture,
                                   StrokeTexture, inputColor, Alpha, uIsEraserMode)) {}

Marker2CompositeShader::~Marker2CompositeShader() {
  DestroyBoundProgram(m_program, OrigTexture, StrokeTexture, inputColor, Alpha, uIsEraserMode);
}

}  // namespace Quill
