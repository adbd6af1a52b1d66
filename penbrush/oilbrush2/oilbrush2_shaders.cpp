// Sources and set-up of the oil brush's shader programs (GLSL ES 1.00).
#include "penbrush/oilbrush2/oilbrush2_shaders.h"

#include "penbrush/framework/shader_class.h"

namespace Quill {

// The vertex stage only projects; the four coordinates reach the fragment stage interpolated.
// There vUV.w is the common row of three lookups, while x, y and z each pick the column in one
// texture. The stroke and cap values scale the brush's alpha, so 0.8 with 0.5 and 1 gives 0.4, and
// a zero in any of them discards the fragment.
const char* const OilBrush2StrokeShader::szVertexShader =
    "precision highp float;\n"
    "uniform mat4 uProjectionMatrix;\n"
    "attribute vec2 aVertex;\n"
    "attribute vec4 aUV;\n"
    "varying vec4 vUV;\n"
    "void main() {\n"
    "  vUV = aUV;\n"
    "  gl_Position = uProjectionMatrix * vec4(aVertex, 0.0, 1.0);\n"
    "}\n";
// aUV: profile column, distance along the stroke, cap coordinate, side across the band.
const char* const OilBrush2StrokeShader::szFragmentShader =
    "precision highp float;\n"
    "uniform sampler2D uBrushTexture;\n"
    "uniform sampler2D uStrokeTexture;\n"
    "uniform sampler2D uCapTexture;\n"
    "varying vec4 vUV;\n"
    "void main() {\n"
    "  vec4 colour = texture2D(uBrushTexture, vec2(vUV.x, vUV.w));\n"
    "  colour.a *= texture2D(uStrokeTexture, vec2(vUV.y, vUV.w)).r;\n"
    "  colour.a *= texture2D(uCapTexture, vec2(vUV.z, vUV.w)).r;\n"
    "  if (colour.a <= 0.0) discard;\n"
    "  gl_FragColor = colour;\n"
    "}\n";

// The uniform names and the members after them stand in the same order; a uniform added to the
// shader has to go into both lists at the same place, and into the destructor's call.
OilBrush2StrokeShader::OilBrush2StrokeShader()
    : m_program(CreateBoundProgram(szVertexShader, szFragmentShader,
                                   {"uProjectionMatrix", "uBrushTexture", "uStrokeTexture", "uCapTexture"},
                                   uProjectionMatrix, uBrushTexture, uStrokeTexture, uCapTexture)) {}

OilBrush2StrokeShader::~OilBrush2StrokeShader() {
  DestroyBoundProgram(m_program, uProjectionMatrix, uBrushTexture, uStrokeTexture, uCapTexture);
}

// aVertex: corner and texture coordinate; aTransform: translation, sine and cosine of the rotation.
const char* const OilBrush2PointStrokeShader::szVertexShader =
    "precision mediump float;\n"
    "uniform mat4 uProjectionMatrix;\n"
    "attribute vec4 aVertex;\n"
    "attribute vec4 aTransform;\n"
    "varying vec2 vUV;\n"
    "void main() {\n"
    "  vec2 c = aVertex.xy;\n"
    "  vec2 r = vec2(c.x * aTransform.w - c.y * aTransform.z, c.x * aTransform.z + c.y * aTransform.w);\n"
    "  vUV = aVertex.zw;\n"
    "  gl_Position = uProjectionMatrix * vec4(r + aTransform.xy, 0.0, 1.0);\n"
    "}\n";
// The texture's red channel alone is the output alpha; the alpha of uBrushColor is not used. The
// colour is not multiplied by that alpha, so the blending has to expect straight alpha.
const char* const OilBrush2PointStrokeShader::szFragmentShader =
    "precision mediump float;\n"
    "uniform vec4 uBrushColor;\n"
    "uniform sampler2D uPointStrokeTexture;\n"
    "varying vec2 vUV;\n"
    "void main() {\n"
    "  float a = texture2D(uPointStrokeTexture, vUV).r;\n"
    "  if (a <= 0.0) discard;\n"
    "  gl_FragColor = vec4(uBrushColor.rgb, a);\n"
    "}\n";

// The vertex stage rotates the corner about its own origin and only then translates it, so corners
// must be given relative to the stamp's pivot. With sine 1 and cosine 0, corner (1, 0) becomes (0,
// 1) before aTransform.xy is added.
OilBrush2PointStrokeShader::OilBrush2PointStrokeShader()
    : m_program(CreateBoundProgram(szVertexShader, szFragmentShader,
                                   {"uProjectionMatrix", "uBrushColor", "uPointStrokeTexture"}, uProjectionMatrix,
                                   uBrushColor, uPointStrokeTexture)) {}

OilBrush2PointStrokeShader::~OilBrush2PointStrokeShader() {
  DestroyBoundProgram(m_program, uProjectionMatrix, uBrushColor, uPointStrokeTexture);
}

// aVertex: clip position; aUV: brush coordinate (x picks the column, y the row) and canvas coordinate.
const char* const OilBrush2DiffShader::szVertexShader =
    "precision highp float;\n"
    "attribute vec2 aVertex;\n"
    "attribute vec4 aUV;\n"
    "varying vec4 vUV;\n"
    "void main() {\n"
    "  vUV = aUV;\n"
    "  gl_Position = vec4(aVertex, 0.0, 1.0);\n"
    "}\n";
// Column 0 receives per-channel codes (0 same, 0.75 canvas brighter, 0.25 darker) with alpha 1 when any
// channel differs on a painted canvas; column 1 the paint mixed with the canvas, alpha fading at the
// band's edges over one pixel of the stroke width.
const char* const OilBrush2DiffShader::szFragmentShader =
    "precision highp float;\n"
    "uniform sampler2D uPrevBrushTexture;\n"
    "uniform sampler2D uLayerTexture;\n"
    "uniform sampler2D uBrushMergeTexture;\n"
    "uniform float uBlendRatio;\n"
    "uniform float uStrokeWidth;\n"
    "uniform int uInverseBrushDirection;\n"
    "varying vec4 vUV;\n"
    "float code(float canvas, float brush) {\n"
    "  float d = canvas - brush;\n"
    "  if (abs(d) <= 0.00390625) return 0.0;\n"
    "  return d > 0.0 ? 0.75 : 0.25;\n"
    "}\n"
    "void main() {\n"
    "  float y = vUV.y;\n"
    "  float by = uInverseBrushDirection == 1 ? 1.0 - y : y;\n"
    "  vec4 brush = texture2D(uPrevBrushTexture, vec2(0.75, by));\n"
    "  vec4 canvas = texture2D(uLayerTexture, vUV.zw);\n"
    "  if (canvas.a > 0.0) canvas.rgb /= canvas.a;\n"
    "  if (vUV.x < 0.75) {\n"
    "    vec3 c = vec3(code(canvas.r, brush.r), code(canvas.g, brush.g), code(canvas.b, brush.b));\n"
    "    bool differs = c.r != 0.0 || c.g != 0.0 || c.b != 0.0;\n"
    "    gl_FragColor = (differs && canvas.a > 0.0) ? vec4(c, 1.0) : vec4(0.0);\n"
    "  } else {\n"
    "    float e = 1.0 / uStrokeWidth;\n"
    "    float edge = y < e ? y / e : (y > 1.0 - e ? (1.0 - y) / e : 1.0);\n"
    "    vec3 colour = brush.rgb;\n"
    "    if (canvas.a > 0.0) {\n"
    "      float k = canvas.a * uBlendRatio * texture2D(uBrushMergeTexture, vUV.xy).r;\n"
    "      colour = brush.rgb * (1.0 - k) + canvas.rgb * k;\n"
    "    }\n"
    "    gl_FragColor = vec4(colour, edge);\n"
    "  }\n"
    "}\n";

// The canvas is divided by its alpha before comparing, as the brush colour is straight; the alpha
// test avoids a division by zero. A difference up to 1/256 counts as the same. For the mix, canvas
// alpha 1, ratio 0.5 and merge value 0.4 give k = 0.2, so brush red 1 over canvas red 0.5 becomes
// 0.9. uStrokeWidth must be above 0: width 20 makes e = 0.05, and a row at y = 0.025 gets alpha
// 0.5.
OilBrush2DiffShader::OilBrush2DiffShader()
    : m_program(CreateBoundProgram(szVertexShader, szFragmentShader,
                                   {"uPrevBrushTexture", "uLayerTexture", "uBrushMergeTexture", "uBlendRatio",
                                    "uStrokeWidth", "uInverseBrushDirection"},
                                   uPrevBrushTexture, uLayerTexture, uBrushMergeTexture, uBlendRatio, uStrokeWidth,
                                   uInverseBrushDirection)) {}

OilBrush2DiffShader::~OilBrush2DiffShader() {
  DestroyBoundProgram(m_program, uPrevBrushTexture, uLayerTexture, uBrushMergeTexture, uBlendRatio, uStrokeWidth,
                      uInverseBrushDirection);
}

// aVertex: clip position and brush coordinate.
const char* const OilBrush2BrushShader::szVertexShader =
    "precision highp float;\n"
    "attribute vec4 aVertex;\n"
    "varying vec2 vUV;\n"
    "void main() {\n"
    "  vUV = aVertex.zw;\n"
    "  gl_Position = vec4(aVertex.xy, 0.0, 1.0);\n"
    "}\n";
// A channel the mix left unchanged still moves one step towards the canvas, so paint always picks up.
const char* const OilBrush2BrushShader::szFragmentShader =
    "precision highp float;\n"
    "uniform sampler2D uPrevBrushTexture;\n"
    "uniform sampler2D uDiffTexture;\n"
    "uniform int uInverseBrushDirection;\n"
    "varying vec2 vUV;\n"
    "float nudge(float mixed, float brush, float code) {\n"
    "  if (mixed == brush && code > 0.0) return mixed + (code > 0.5 ? 0.00390625 : -0.00390625);\n"
    "  return mixed;\n"
    "}\n"
    "void main() {\n"
    "  float y = vUV.y;\n"
    "  float by = uInverseBrushDirection == 1 ? 1.0 - y : y;\n"
    "  vec4 brush = texture2D(uPrevBrushTexture, vec2(0.75, by));\n"
    "  if (vUV.x > 0.75) {\n"
    "    vec4 mixed = texture2D(uDiffTexture, vec2(0.75, y));\n"
    "    vec4 codes = texture2D(uDiffTexture, vec2(0.25, y));\n"
    "    if (codes.a > 0.0) {\n"
    "      mixed.r = nudge(mixed.r, brush.r, codes.r);\n"
    "      mixed.g = nudge(mixed.g, brush.g, codes.g);\n"
    "      mixed.b = nudge(mixed.b, brush.b, codes.b);\n"
    "    }\n"
    "    gl_FragColor = mixed;\n"
    "  } else {\n"
    "    gl_FragColor = brush;\n"
    "  }\n"
    "}\n";

// The right column takes the mix and the left one keeps the brush colour from before it. A code of
// 0.75 nudges a channel up by 1/256 and 0.25 down, so the 0.5 threshold tells them apart. The diff
// texture is read at y unflipped because its pass already applied the inversion; both passes need
// the same uInverseBrushDirection, or the nudge would compare colours of different rows.
// uPrevBrushTexture must not be the texture being drawn into, since GL leaves such reads
// undefined.
OilBrush2BrushShader::OilBrush2BrushShader()
    : m_program(CreateBoundProgram(szVertexShader, szFragmentShader,
                                   {"uPrevBrushTexture", "uDiffTexture", "uInverseBrushDirection"}, uPrevBrushTexture,
                                   uDiffTexture, uInverseBrushDirection)) {}

OilBrush2BrushShader::~OilBrush2BrushShader() {
  DestroyBoundProgram(m_program, uPrevBrushTexture, uDiffTexture, uInverseBrushDirection);
}

}  // namespace Quill
