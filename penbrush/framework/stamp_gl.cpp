// Artwork upload of the stamp brushes.
#include "penbrush/framework/stamp_gl.h"

namespace Quill {

// Spreads one byte per texel into the red channel of an RGBA image; texels past count stay zero,
// surplus bytes are ignored.
void UploadRedTexels(TextureObject* texture, const uint8_t* bytes, size_t count) {
  const size_t texels = static_cast<size_t>(texture->getWidth()) * static_cast<size_t>(texture->getHeight());
  std::vector<uint8_t> rgba(texels * 4, 0);
  for (size_t i = 0; i < texels && i < count; ++i) rgba[4 * i] = bytes[i];
  texture->setData(rgba.data(), 0);
}

}  // namespace Quill
