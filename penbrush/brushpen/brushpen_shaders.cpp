// Sources of the brush pen's stamp program.
#include "penbrush/brushpen/brushpen_shaders.h"

#include "penbrush/framework/shader_class.h"

namespace Quill {

// position = (x, y, point size, tile code); the tile code's whole part picks the tip, its fraction
// times 1000 is the stamp's alpha in 0..255.
const char* const BrushPenShader::szVertexShader =
    "precision highp float;\n"
    "uniform mat4 ProjectionMatrix;\n"
    "uniform float numTiles;\n"
    "attribute vec4 position;\n"
    "attribute vec2 inputTilt;\n"
    "attribute vec2 inputDirection;\n"
    "attribute vec2 inputGrainDelta;\n"
    "varying vec2 vTileOffset;\n"
    "varying float vOpacity;\n"
    "varying vec2 vTilt;\n"
    "varying vec2 vDirection;\n"
    "varying vec2 vGrainOrigin;\n"
    "void main() {\n"
    "  gl_Position = ProjectionMatrix * vec4(position.xy, 0.0, 1.0);\n"
    "  gl_PointSize = position.z;\n"
    "  float tile = floor(position.w);\n"
    "  vTileOffset = vec2((1.0 / numTiles) * mod(tile, numTiles), (1.0 / numTiles) * floor(tile / numTiles));\n"
    "  vOpacity = fract(position.w) * 1000.0 / 255.0;\n"
    "  vTilt = inputTilt;\n"
    "  vDirection = inputDirection;\n"
    "  vGrainOrigin = inputGrainDelta;\n"
    "}\n";
// The side of the tip towards the tilt gets less paint, the other side more, unless the stroke runs
// along the tilt; the grain fills in the paint's own transparency.
const char* const BrushPenShader::szFragmentShader =
    "precision highp float;\n"
    "uniform sampler2D sampler0;\n"
    "uniform sampler2D sampler1;\n"
    "uniform vec4 inputColor;\n"
    "uniform vec2 grain;\n"
    "uniform float numTiles;\n"
    "varying vec2 vTileOffset;\n"
    "varying float vOpacity;\n"
    "varying vec2 vTilt;\n"
    "varying vec2 vDirection;\n"
    "varying vec2 vGrainOrigin;\n"
    "void main() {\n"
    "  vec2 st = gl_PointCoord;\n"
    "  float a = texture2D(sampler0, vec2(st.x / numTiles + vTileOffset.x, (1.0 - st.y) / numTiles + vTileOffset.y)).r;\n"
    "  if (a == 0.0) discard;\n"
    "  vec2 g2 = vec2(mod(gl_FragCoord.x - vGrainOrigin.x, grain.x) / grain.x,\n"
    "                 mod(gl_FragCoord.y - vGrainOrigin.y, grain.y) / grain.y);\n"
    "  float g = texture2D(sampler1, g2).r;\n"
    "  float mag = dot(vec2(st.x - 0.5, 0.5 - st.y), vTilt) / 0.5;\n"
    "  float m = min(abs(dot(vDirection, vTilt)) + 0.5, 1.0);\n"
    "  float shade = (m - 1.0) / 2.0 * mag + (1.0 + m) / 2.0;\n"
    "  float alpha = a * vOpacity * shade;\n"
    "  alpha = alpha * alpha + alpha * g * (1.0 - alpha);\n"
    "  gl_FragColor = vec4(inputColor.rgb, alpha);\n"
    "}\n";

BrushPenShader::BrushPenShader()
    : m_program(CreateBoundProgram(szVertexShader, szFragmentShader,
                                   {"ProjectionMatrix", "sampler0", "sampler1", "inputColor", "numTiles", "grain"},
                                   ProjectionMatrix, sampler0, sampler1, inputColor, numTiles, grain)) {}

BrushPenShader::~BrushPenShader() {
  DestroyBoundProgram(m_program, ProjectionMatrix, sampler0, sampler1, inputColor, grain, numTiles);
}

}  // namespace Quill
