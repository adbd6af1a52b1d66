// Sources of the GL eraser's programs.
#include "eraser_shaders.h"

#include "penbrush/framework/layer_composite.h"
#include "penbrush/framework/shader_class.h"

namespace Quill {

const char* const EraserCompositeShader::szVertexShader = kLayerCompositeVertexShader;
// The layer as it was at pen-down loses Alpha times the mask of its alpha; transparent pixels are left.
const char* const EraserCompositeShader::szFragmentShader =
    "precision mediump float;\n"
    "uniform sampler2D OrigTexture;\n"
    "uniform sampler2D StrokeTexture;\n"
    "uniform float Alpha;\n"
    "varying vec2 vUV;\n"
    "void main() {\n"
    "  vec4 o = texture2D(OrigTexture, vUV);\n"
    "  if (o.a > 0.0) {\n"
    "    float e = (1.0 - Alpha * texture2D(StrokeTexture, vUV).r) * o.a;\n"
    "    gl_FragColor = e > 0.0 ? vec4(o.rgb / o.a * e, e) : vec4(0.0);\n"
    "  } else {\n"
    "    discard;\n"
    "  }\n"
    "}\n";

EraserCompositeShader::EraserCompositeShader()
    : m_program(CreateBoundProgram(szVertexShader, szFragmentShader, {"OrigTexture", "StrokeTexture", "Alpha"},
                                   OrigTexture, StrokeTexture, Alpha)) {}

EraserCompositeShader::~EraserCompositeShader() { DestroyBoundProgram(m_program, OrigTexture, StrokeTexture, Alpha); }

}  // namespace Quill
