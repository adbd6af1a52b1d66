// Analytic artwork and the jitter tables of the crayon.
#include "crayon_artwork.h"

#include <cmath>

namespace Quill {

// Each entry is below the paper size of 150, so one jitter step shifts the paper by less than a
// whole tile. The two tables are read with the same index.
const uint32_t g_crayonRandomX[50] = {99, 131, 28, 73, 53,  28,  138, 142, 31, 93, 10,  74,  39, 27,  78,  109, 63,
                                      141, 92, 73, 105, 66, 125, 90,  6,   104, 112, 98, 112, 35, 137, 129, 99, 45,
                                      78, 67, 27, 101, 73, 29, 24,  86,  123, 63,  72, 123, 147, 77, 32,  93};
const uint32_t g_crayonRandomY[50] = {84, 138, 88, 43, 135, 74, 116, 90, 59, 115, 148, 53, 90, 57, 41, 125, 78,
                                      23, 80,  12, 45, 45,  49, 54,  135, 114, 76, 44, 139, 65, 36, 12,  39, 40,
                                      86, 111, 86, 60, 67, 84,  61, 69,  46, 31, 92, 66,  74,  134, 14, 132};

namespace {

CrayonArtwork* build() {
  auto* art = new CrayonArtwork();
  const int p = CrayonArtwork::kPaperSize;
  for (int y = 0; y < p; ++y)
    for (int x = 0; x < p; ++x) {
      // Whole periods across the texture, so that it tiles without a seam.
      const double k = 6.283185307179586 / p;
      // The amplitudes add up to 0.5, so v stays within 0 to 1. Values under 0.25 become pores of
      // 0, and the faintest grain left is 64 (0.25 * 255, rounded).
      const double v = 0.5 + 0.3 * std::sin(k * (7 * x + 2 * y)) + 0.2 * std::sin(k * (2 * x - 9 * y) + 2.0);
      art->g_crayonBgPtn[y * p + x] = v < 0.25 ? 0 : static_cast<uint8_t>(std::lround(std::fmin(1.0, v) * 255));
    }
  const int n = CrayonArtwork::kStampSize;
  const double centre = (n - 1) * 0.5;
  for (int s = 0; s < CrayonArtwork::kStamps; ++s)
    for (int r = 0; r < n; ++r)
      for (int c = 0; c < n; ++c) {
        const double dx = c - centre, dy = r - centre;
        // rho is 1 at half the image width. Border texels lie at 0.99 or beyond while edge is at
        // most 0.95, so an outline keeps clear of the image stacked above or below it.
        const double rho = std::hypot(dx, dy) / (n * 0.5);
        const double edge = 0.95 - 0.08 * (0.5 + 0.5 * std::cos((4 + 2 * s) * std::atan2(dy, dx) + s));
        const bool hole = s == 2 && rho < 0.25;
        // Inside the outline the value falls from nearly 255 at the centre to about 128 at the
        // rim, so 0 marks just the outside and the hole.
        const double value = rho < edge && !hole ? 1.0 + 254.0 * (1.0 - 0.5 * rho / edge) : 0.0;
        art->g_crayonPointPtn[(s * n + r) * n + c] = static_cast<uint8_t>(std::lround(value));
      }
  return art;
}

}  // namespace

const CrayonArtwork& GetCrayonArtwork() {
  // The static is initialised once even when threads race here, and it is not deleted, so the
  // returned reference stays valid until the process ends.
  static const CrayonArtwork* const art = build();
  return *art;
}

}  // namespace Quill
