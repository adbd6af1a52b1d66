// The shared eraser program.
#include "penbrush/framework/layer_eraser_shader.h"

#include "penbrush/framework/shader_class.h"

namespace Quill {

// Erases a source texture by a mask texture, or copies it unchanged when uIsCopy is 1. The vertex
// stage derives the texture coordinate from the projected position, clip -1 to 1 becoming 0 to 1,
// so source and mask are both sampled at the spot being drawn. With mask alpha 0.25 and source
// alpha 0.8, the result has alpha 0.6 and its colour scaled by 0.75.
const char* const LayerEraserShader::szVertexShader =
    "precision mediump float;\n"
    "uniform mat4 uProjectionMatrix;\n"
    "attribute vec2 aVertex;\n"
    "varying vec2 vUV;\n"
    "void main() {\n"
    "  vec4 p = uProjectionMatrix * vec4(aVertex, 0.0, 1.0);\n"
    "  p /= p.w;\n"
    "  vUV = (p.xy + 1.0) * 0.5;\n"
    "  gl_Position = p;\n"
    "}\n";
// Where the mask has coverage the target keeps (1 - coverage) of its alpha, colour unpremultiplied
// and premultiplied again.
const char* const LayerEraserShader::szFragmentShader =
    "precision mediump float;\n"
    "uniform sampler2D uSrcTexture;\n"
    "uniform sampler2D uMaskTexture;\n"
    "uniform int uIsCopy;\n"
    "varying vec2 vUV;\n"
    "void main() {\n"
    "  vec4 src = texture2D(uSrcTexture, vUV);\n"
    "  if (uIsCopy == 1) {\n"
    "    gl_FragColor = src;\n"
    "    return;\n"
    "  }\n"
    "  float m = texture2D(uMaskTexture, vUV).a;\n"
    "  if (m > 0.0) {\n"
    "    float a = (1.0 - m) * src.a;\n"
    "    gl_FragColor = a > 0.0 ? vec4(src.rgb / src.a * a, a) : vec4(0.0);\n"
    "  } else {\n"
    "    gl_FragColor = src;\n"
    "  }\n"
    "}\n";

// Names and bindings pair up by position, so a uniform added or moved in one list needs the same
// change in the other.
LayerEraserShader::LayerEraserShader()
    : m_program(CreateBoundProgram(szVertexShader, szFragmentShader,
                                   {"uProjectionMatrix", "uSrcTexture", "uMaskTexture", "uIsCopy"}, uProjectionMatrix,
                                   uSrcTexture, uMaskTexture, uIsCopy)) {}

LayerEraserShader::~LayerEraserShader() {
  DestroyBoundProgram(m_program, uProjectionMatrix, uSrcTexture, uMaskTexture, uIsCopy);
}

}  // namespace Quill
