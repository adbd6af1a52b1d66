// Test tool: draws an outline list as a person would see it, the outlines filled by the
// non-zero rule, the outer copies after the separator as a tinted ring beneath them and the
// input strokes thinly on top, and writes it as a PNG. Any marker ends an outline.
#ifndef CALLIGRAPHY_TESTS_OUTLINE_RENDER_H
#define CALLIGRAPHY_TESTS_OUTLINE_RENDER_H

#include <cstdint>
#include <string>
#include <vector>

struct Raster {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // row by row, 3 bytes a pixel
  void set(int x, int y, uint8_t r, uint8_t g, uint8_t b);
  const uint8_t* at(int x, int y) const { return &rgb[3 * (static_cast<size_t>(y) * width + x)]; }
};

// The window (left, top, width, height) of the canvas drawn, at one pixel per unit.
Raster RenderOutlines(const std::vector<uint16_t>& outlineList, const std::vector<uint16_t>& strokes,
                      int left, int top, int width, int height);
// The contour styles' list: each stroke's loops (ended by (0xFFFF, 0xEEEE), the stroke by
// (0xFFFF, 0)) filled on their own by the non-zero rule, as separate shapes; the input strokes on
// top.
Raster RenderContourOutlines(const std::vector<uint16_t>& outlineList, const std::vector<uint16_t>& strokes,
                             int left, int top, int width, int height);
// Fraction of the window's pixels that the non-zero fill of the outlines before the separator
// covers.
double FilledShare(const std::vector<uint16_t>& outlineList, int left, int top, int width, int height);
bool WritePng(const Raster& raster, const std::string& path);
// The folder the tests write their pictures to (CALLIGRAPHY_PNG_DIR), made when missing.
std::string OutlinePngDir();

#endif  // CALLIGRAPHY_TESTS_OUTLINE_RENDER_H
