// Sources of the disc mask programs.
#include "penbrush/framework/disc_mask_shader.h"

#include "penbrush/framework/shader_class.h"

namespace Quill {

// position = (x, y, point size).
const char* const kDiscMaskVertexShader =
    "precision highp float;\n"
    "uniform mat4 ProjectionMatrix;\n"
    "attribute vec3 position;\n"
    "varying float vSize;\n"
    "void main() {\n"
    "  gl_Position = ProjectionMatrix * vec4(position.xy, 0.0, 1.0);\n"
    "  gl_PointSize = position.z;\n"
    "  vSize = position.z;\n"
    "}\n";
// Distances are in point-sprite units, where 0.5 is the disc's edge. At size 12, inner is 9 / 12 *
// 0.5 = 0.375, so red falls from 1 to 0 over 0.125 * 12 = 1.5 pixels. Below size 3, inner is
// negative and even the centre stays partial: at size 2 it is about 0.67.
const char* const kDiscMaskFragmentShader =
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

const char* const DiscMaskShader::szVertexShader = kDiscMaskVertexShader;
const char* const DiscMaskShader::szFragmentShader = kDiscMaskFragmentShader;

// ProjectionMatrix must stay declared before m_program, because this initializer passes the
// already constructed binding along.
DiscMaskShader::DiscMaskShader()
    : m_program(CreateBoundProgram(szVertexShader, szFragmentShader, {"ProjectionMatrix"}, ProjectionMatrix)) {}

// The binding is still alive here, since members are destroyed after this body.
DiscMaskShader::~DiscMaskShader() { DestroyBoundProgram(m_program, ProjectionMatrix); }

}  // namespace Quill
