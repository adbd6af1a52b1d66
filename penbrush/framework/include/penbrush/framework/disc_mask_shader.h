// The stroke mask programs of the round-stamp brushes: point sprites of (x, y, point size) drawn as
// discs with a soft rim of 1.5 pixels in the red channel, under the uniform ProjectionMatrix.
#ifndef PENBRUSH_FRAMEWORK_DISC_MASK_SHADER_H
#define PENBRUSH_FRAMEWORK_DISC_MASK_SHADER_H

namespace Quill {

extern const char* const kDiscMaskVertexShader;
extern const char* const kDiscMaskFragmentShader;

}  // namespace Quill

#endif  // PENBRUSH_FRAMEWORK_DISC_MASK_SHADER_H
