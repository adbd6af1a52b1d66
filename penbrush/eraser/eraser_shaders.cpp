// Sources of the GL eraser's programs.
#include "eraser_shaders.h"

#include "penbrush/framework/disc_mask_shader.h"
#include "penbrush/framework/shader_class.h"

namespace Quill {

// The mask sums the discs in red (additive blending).
const char* const EraserMaskShader::szVertexShader = kDiscMaskVertexShader;
const char* const EraserMaskShader::szFragmentShader = kDiscMaskFragmentShader;

EraserMaskShader::EraserMaskShader()
    : m_program(CreateBoundProgram(szVertexShader, szFragmentShader, {"ProjectionMatrix"}, ProjectionMatrix)) {}

EraserMaskShader::~EraserMaskShader() { DestroyBoundProgram(m_program, ProjectionMatrix); }

// position = (clip x, clip y, u, v).
const char* const EraserCompositeShader::szVertexShader =
    "precision highp float;\n"
    "attribute vec4 position;\n"
    "varying vec2 vUV;\n"
    "void main() {\n"
    "  gl_Position = vec4(position.xy, 0.0, 1.0);\n"
    "  vUV = position.zw;\n"
    "}\n";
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
