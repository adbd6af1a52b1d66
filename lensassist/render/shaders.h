// The GLSL ES 1.00 shaders of the renderer: a quad rotated in clip space by an angle in degrees, and a
// fragment shader that picks the background or text colour by comparing a pixel's gray value with the
// threshold of its cell.
#ifndef LENSASSIST_RENDER_SHADERS_H
#define LENSASSIST_RENDER_SHADERS_H

namespace lensassist {

extern const char kVertexShader[];
extern const char kFragmentShader[];

}  // namespace lensassist

#endif  // LENSASSIST_RENDER_SHADERS_H
