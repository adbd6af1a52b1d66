// Shader sources. The fragment shader samples two ordinary 2D textures, so it asks for no extension:
// a driver without external-image support must still compile it.
#include "shaders.h"

namespace lensassist {

const char kVertexShader[] =
    "attribute vec4 vPosition;\n"
    "attribute mediump vec2 inTexCoord;\n"
    "varying mediump vec2 v_texcoord;\n"
    "uniform highp float rotationAngle;\n"
    "void main() {\n"
    "  highp float a = radians(rotationAngle);\n"
    "  highp float c = cos(a);\n"
    "  highp float s = sin(a);\n"
    "  highp mat3 rotation = mat3(c, s, 0.0, -s, c, 0.0, 0.0, 0.0, 1.0);\n"
    "  gl_Position = vec4(rotation * vPosition.xyz, 1.0);\n"
    "  v_texcoord = inTexCoord;\n"
    "}\n";

const char kFragmentShader[] =
    "precision lowp float;\n"
    "varying mediump vec2 v_texcoord;\n"
    "uniform sampler2D texSampler;\n"
    "uniform sampler2D threshTex;\n"
    "uniform mediump vec4 bgColor;\n"
    "uniform mediump vec4 textColor;\n"
    "void main() {\n"
    "  float srcVal = texture2D(texSampler, v_texcoord).r;\n"
    "  float threshold = texture2D(threshTex, v_texcoord).r;\n"
    "  gl_FragColor = srcVal > threshold ? bgColor : textColor;\n"
    "}\n";

}  // namespace lensassist
