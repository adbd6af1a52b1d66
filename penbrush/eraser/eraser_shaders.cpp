// Sources of the GL eraser's programs.
#include "eraser_shaders.h"

#include "shader_class.h"

namespace Quill {

// position = (x, y, point size).
const char* const EraserMaskShader::szVertexShader =
    "precision highp float;\n"
    "uniform mat4 ProjectionMatrix;\n"
    "attribute vec3 position;\n"
    "varying float vSize;\n"
    "void main() {\n"
    "  gl_Position = ProjectionMatrix * vec4(position.xy, 0.0, 1.0);\n"
    "  gl_PointSize = position.z;\n"
    "  vSize = position.z;\n"
    "}\n";
// A disc with a soft rim of 1.5 pixels; the additive blending sums the discs in red.
const char* const EraserMaskShader::szFragmentShader =
    "precision mediump float;\n"
    "varying float vSize;\n"
    "void main() {\n"
    "  float d = distance(vec2(0.5, 0.5), gl_PointCoord);\n"
    "  float inner = (vSize - 3.0) / vSize * 0.5;\n"
    "  if (d < inner) {\n"
    "    gl_FragColor = vec4(1.0, 0.0, 0.0, 1.0);\n"
    "  } else if (d <= 0.5) {\n"
    "    gl_FragColor = vec4(1.0 - (d - inner) / (0.5 - inner), 0.0, 0.0, 1.0);\n"
    "  } else {\n"
    "    discard;\n"
    "  }\n"
    "}\n";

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
