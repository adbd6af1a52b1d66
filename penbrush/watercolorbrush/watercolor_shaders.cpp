// Sources of the watercolour brush's programs.
#include "penbrush/watercolorbrush/watercolor_shaders.h"

#include "penbrush/framework/shader_class.h"

namespace Quill {

// aVertex = (corner offset, texture coordinate), aTransform = (centre, sine, cosine), aAlpha.
const char* const WaterColorBrushStrokeShader::szVertexShader =
    "precision mediump float;\n"
    "uniform mat4 uProjectionMatrix;\n"
    "attribute vec4 aVertex;\n"
    "attribute vec4 aTransform;\n"
    "attribute float aAlpha;\n"
    "varying vec2 vTexCoord;\n"
    "varying float vAlpha;\n"
    "void main() {\n"
    "  mat4 model = mat4(aTransform.w, aTransform.z, 0.0, 0.0,\n"
    "                    -aTransform.z, aTransform.w, 0.0, 0.0,\n"
    "                    0.0, 0.0, 1.0, 0.0,\n"
    "                    aTransform.x, aTransform.y, 0.0, 1.0);\n"
    "  gl_Position = uProjectionMatrix * model * vec4(aVertex.xy, 0.0, 1.0);\n"
    "  vTexCoord = aVertex.zw;\n"
    "  vAlpha = aAlpha;\n"
    "}\n";
// Added up by the blending: red collects coverage, green the pigment of every stamp.
const char* const WaterColorBrushStrokeShader::szFragmentShader =
    "precision mediump float;\n"
    "uniform sampler2D uPatternTexture;\n"
    "varying vec2 vTexCoord;\n"
    "varying float vAlpha;\n"
    "void main() {\n"
    "  vec4 p = texture2D(uPatternTexture, vTexCoord);\n"
    "  gl_FragColor = vec4(p.r, p.g * vAlpha, 0.0, 1.0);\n"
    "}\n";

// Uniform names and the members that receive their locations are paired by position, so a name
// added to the list needs its member at the same place. The vertex shader fills the model matrix
// by columns: with sine 1 and cosine 0, a corner offset of (1, 0) lands at the centre plus (0, 1).
// The fragment shader scales only green by the stamp's opacity; a stamp of opacity 0 still leaves
// its coverage in red, which the composite shader tests to find the stroke.
WaterColorBrushStrokeShader::WaterColorBrushStrokeShader()
    : m_program(CreateBoundProgram(szVertexShader, szFragmentShader, {"uProjectionMatrix", "uPatternTexture"},
                                   uProjectionMatrix, uPatternTexture)) {}

// Takes the same uniform members that the constructor filled, so a uniform added there belongs
// here as well.
WaterColorBrushStrokeShader::~WaterColorBrushStrokeShader() {
  DestroyBoundProgram(m_program, uProjectionMatrix, uPatternTexture);
}

// aVertex = (clip x, clip y, u, v).
const char* const WaterColorBrushCompositeShader::szVertexShader =
    "precision mediump float;\n"
    "uniform mat4 uProjectionMatrix;\n"
    "attribute vec4 aVertex;\n"
    "varying vec2 vTexCoord;\n"
    "void main() {\n"
    "  gl_Position = vec4(aVertex.xy, 0.0, 1.0);\n"
    "  vTexCoord = aVertex.zw;\n"
    "}\n";
// The opacity follows the collected pigment up to 0.6; pigment beyond that brightens the colour
// instead. Eraser mode writes every pixel: the layer copy, faded where the stroke lies.
const char* const WaterColorBrushCompositeShader::szFragmentShader =
    "precision mediump float;\n"
    "uniform sampler2D uOrigTexture;\n"
    "uniform sampler2D uMaskTexture;\n"
    "uniform vec4 uInputColor;\n"
    "uniform int uIsEraserMode;\n"
    "varying vec2 vTexCoord;\n"
    "const float maxAlpha = 0.6;\n"
    "const float threshold = 0.6;\n"
    "void main() {\n"
    "  vec4 mask = texture2D(uMaskTexture, vTexCoord);\n"
    "  if (uIsEraserMode == 1) {\n"
    "    vec4 orig = texture2D(uOrigTexture, vTexCoord);\n"
    "    if (mask.r > 0.0) {\n"
    "      float a = (1.0 - (mask.g < threshold ? mask.g / threshold * maxAlpha : maxAlpha)) * orig.a;\n"
    "      gl_FragColor = a > 0.0 ? vec4(orig.rgb / orig.a * a, a) : vec4(0.0);\n"
    "    } else {\n"
    "      gl_FragColor = orig;\n"
    "    }\n"
    "  } else {\n"
    "    if (mask.r <= 0.0) discard;\n"
    "    if (mask.g < threshold) {\n"
    "      gl_FragColor = vec4(uInputColor.rgb, mask.g / threshold * maxAlpha);\n"
    "    } else {\n"
    "      gl_FragColor = vec4(uInputColor.rgb + (mask.g - threshold) * 0.5 * mask.r, maxAlpha);\n"
    "    }\n"
    "  }\n"
    "}\n";

WaterColorBrushCompositeShader::WaterColorBrushCompositeShader()
    : m_program(CreateBoundProgram(szVertexShader, szFragmentShader,
                                   {"uMaskTexture", "uOrigTexture", "uInputColor", "uIsEraserMode"}, uMaskTexture,
                                   uOrigTexture, uInputColor, uIsEraserMode)) {}

// The members stand in a different order from the constructor's, as there are no names to match
// here.
WaterColorBrushCompositeShader::~WaterColorBrushCompositeShader() {
  DestroyBoundProgram(m_program, uProjectionMatrix, uOrigTexture, uMaskTexture, uInputColor, uIsEraserMode);
}

}  // namespace Quill
