// Sources of the airbrush's stamp program.
#include "penbrush/airbrushpen/airbrush_shaders.h"

#include "penbrush/framework/shader_class.h"

namespace Quill {

// vertex = (corner offset, texture coordinate), transform = (centre, sine, cosine).
const char* const AirBrushShader::szVertexShader =
    "precision highp float;\n"
    "uniform mat4 ProjectionMatrix;\n"
    "attribute vec4 vertex;\n"
    "attribute vec4 transform;\n"
    "varying vec2 vTexCoord;\n"
    "void main() {\n"
    "  mat4 model = mat4(transform.w, transform.z, 0.0, 0.0,\n"
    "                    -transform.z, transform.w, 0.0, 0.0,\n"
    "                    0.0, 0.0, 1.0, 0.0,\n"
    "                    transform.x, transform.y, 0.0, 1.0);\n"
    "  gl_Position = ProjectionMatrix * model * vec4(vertex.xy, 0.0, 1.0);\n"
    "  vTexCoord = vertex.zw;\n"
    "}\n";
// Only the texture's alpha is sampled. The rgb is passed on without being multiplied by alpha, so
// the blending has to apply the source alpha. With inputColor.a at 50/255 and a density of 0.5,
// the fragment's alpha is about 0.098.
const char* const AirBrushShader::szFragmentShader =
    "precision highp float;\n"
    "uniform sampler2D sampler0;\n"
    "uniform vec4 inputColor;\n"
    "varying vec2 vTexCoord;\n"
    "void main() {\n"
    "  gl_FragColor = vec4(inputColor.rgb, inputColor.a * texture2D(sampler0, vTexCoord).a);\n"
    "}\n";

// The uniform names stand in the same order as the bindings after them; keep both lists in step
// when adding one.
AirBrushShader::AirBrushShader()
    : m_program(CreateBoundProgram(szVertexShader, szFragmentShader, {"ProjectionMatrix", "sampler0", "inputColor"},
                                   ProjectionMatrix, sampler0, inputColor)) {}

// Copying is deleted in the header, so no second object can destroy the same m_program.
AirBrushShader::~AirBrushShader() { DestroyBoundProgram(m_program, ProjectionMatrix, sampler0, inputColor); }

}  // namespace Quill
