// Converts NV21 camera frames (a Y plane followed by interleaved V/U pairs, one per 2 x 2 pixels)
// into packed 8-bit RGB in 10-bit fixed point.
#ifndef LENSASSIST_BINARIZE_NV21_TO_RGB_H
#define LENSASSIST_BINARIZE_NV21_TO_RGB_H

#include <cstdint>

namespace lensassist {

// Bytes of a W x H frame that the conversion reads: the Y plane and the chroma rows, whose stride is
// W. For an odd W the last pair of a chroma row ends one byte into the next row, so the frame needs
// one byte past its last chroma row.
int64_t nv21FrameBytes(int32_t width, int32_t height);

// Writes 3 x W x H bytes (R, G, B per pixel) from an NV21 frame of nv21FrameBytes(W, H) bytes.
void NvsLib_YUV420ToRGB_UChar(const uint8_t* nv21, uint8_t* rgb, int32_t width, int32_t height);

}  // namespace lensassist

#endif  // LENSASSIST_BINARIZE_NV21_TO_RGB_H
