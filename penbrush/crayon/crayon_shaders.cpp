// Sources of the crayon's stamp program.
#include "penbrush/crayon/crayon_shaders.h"

#include "penbrush/framework/shader_class.h"

namespace Quill {

// position = (x, y, replay delta), index = (point size, alpha, tilt factor, stamp image),
// index2 = (direction, paper offset).
const char* const CrayonShader::szVertexShader =
    "precision highp float;\n"
    "uniform mat4 ProjectionMatrix;\n"
    "uniform float numTilesOfPoints;\n"
    "attribute vec4 position;\n"
    "attribute vec4 index;\n"
    "attribute vec4 index2;\n"
    "varying vec2 vDelta;\n"
    "varying float vSecAlpha;\n"
    "varying float vDrawFactor;\n"
    "varying float vStampOffset;\n"
    "varying vec2 vDirection;\n"
    "varying vec2 vPaperOffset;\n"
    "void main() {\n"
    "  gl_Position = ProjectionMatrix * vec4(position.xy, 0.0, 1.0);\n"
    "  vDelta = position.zw;\n"
    "  gl_PointSize = index.x;\n"
    "  vSecAlpha = index.y;\n"
    "  vDrawFactor = 1.0 / (5.0 * index.z + 1.0);\n"
    "  vStampOffset = index.w / numTilesOfPoints;\n"
    "  vDirection = index2.xy;\n"
    "  vPaperOffset = index2.zw;\n"
    "}\n";
// The stamp image decides coverage only; the grain is fixed to the paper offset, and a tilted crayon
// draws only the band along its orientation.
const char* const CrayonShader::szFragmentShader =
    "precision highp float;\n"
    "uniform sampler2D sampler0;\n"
    "uniform sampler2D sampler1;\n"
    "uniform vec4 inputColor;\n"
    "uniform float numTiles;\n"
    "uniform float numTilesOfPoints;\n"
    "uniform float textureHeight;\n"
    "uniform float textureWidth;\n"
    "varying vec2 vDelta;\n"
    "varying float vSecAlpha;\n"
    "varying float vDrawFactor;\n"
    "varying float vStampOffset;\n"
    "varying vec2 vDirection;\n"
    "varying vec2 vPaperOffset;\n"
    "void main() {\n"
    "  vec2 st = gl_PointCoord;\n"
    "  float m = texture2D(sampler1, vec2(st.x, (1.0 - st.y) / numTilesOfPoints + vStampOffset)).r;\n"
    "  if (m == 0.0) discard;\n"
    "  float px = gl_FragCoord.x - vPaperOffset.x - vDelta.x;\n"
    "  px = px - floor(px / textureWidth) * textureWidth;\n"
    "  float py = gl_FragCoord.y - vPaperOffset.y - vDelta.y;\n"
    "  py = py - floor(py / textureHeight) * textureHeight;\n"
    "  float alpha = texture2D(sampler0, vec2(px / textureWidth, (py / textureHeight) / numTiles)).r * 0.7 * vSecAlpha;\n"
    "  float dx = st.x - 0.5;\n"
    "  float dy = (1.0 - st.y) - 0.5;\n"
    "  float along = dx * vDirection.x + dy * vDirection.y;\n"
    "  float across = sqrt(max(dx * dx + dy * dy - along * along, 0.0));\n"
    "  if (across > vDrawFactor) discard;\n"
    "  alpha = min(alpha, 1.0);\n"
    "  gl_FragColor = vec4(inputColor.rgb, alpha);\n"
    "}\n";

// The names and the bindings are two parallel lists, so a uniform added to either shader needs its
// name and its binding at the same position in both, and the binding again in the destructor. The
// bindings are declared ahead of m_program in the class and so are already constructed when this
// initializer passes them on. Declaring m_program first would hand over members that do not exist
// yet. The attributes position, index and index2 are not listed here. They carry twelve floats for
// each stamp, in the order that GLCrayon::addPoint writes them.
CrayonShader::CrayonShader()
    : m_program(CreateBoundProgram(szVertexShader, szFragmentShader,
                                   {"ProjectionMatrix", "sampler0", "sampler1", "inputColor", "numTiles",
                                    "numTilesOfPoints", "textureHeight", "textureWidth"},
                                   ProjectionMatrix, sampler0, sampler1, inputColor, numTiles, numTilesOfPoints,
                                   textureHeight, textureWidth)) {}

// The object owns m_program, which is why copying is deleted: two copies would each destroy the
// same program.
CrayonShader::~CrayonShader() {
  // The destructor body runs before the members are destroyed, so the eight bindings are still
  // alive while the call works on them. They are given in the constructor's order, without the
  // names.
  DestroyBoundProgram(m_program, ProjectionMatrix, sampler0, sampler1, inputColor, numTiles, numTilesOfPoints,
                      textureHeight, textureWidth);
}

}  // namespace Quill
