// RGB canvas and PNG writer for review sheets.
#include "canvas.h"

#include <png.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace ink {

// Keeps a picture as rows of three-byte RGB pixels, top row first, draws on it and saves it as
// PNG. Text is broken into lines, and lines and dots are stamped pixel by pixel through put(),
// which drops whatever falls outside, so shapes may overlap the border. Both public writers share
// writePngAs(), which sends the rows as they are or maps each pixel to a fixed 256-colour palette.
// Saving leaves the canvas unchanged.
Canvas::Canvas(int width, int height, Rgb background)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height * 3) {
  for (size_t i = 0; i < pixels_.size(); i += 3) {
    pixels_[i] = background.r, pixels_[i + 1] = background.g, pixels_[i + 2] = background.b;
  }
}

// Does no clipping, unlike put(): x and y must lie inside the canvas.
Rgb Canvas::at(int x, int y) const {
  const size_t i = (static_cast<size_t>(y) * width_ + x) * 3;
  return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
}

void Canvas::put(int x, int y, Rgb c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  const size_t i = (static_cast<size_t>(y) * width_ + x) * 3;
  pixels_[i] = c.r, pixels_[i + 1] = c.g, pixels_[i + 2] = c.b;
}

void Canvas::line(Point a, Point b, Rgb colour, int thickness) {
  const float len = std::hypot(b.x - a.x, b.y - a.y);
  // Two samples per pixel of length leave no gaps: a length of 10 takes 20 steps. The minimum of 1
  // avoids dividing by zero when both ends coincide, which draws a single block.
  const int steps = std::max(1, static_cast<int>(std::ceil(len * 2.0f)));
  // An even thickness puts its extra pixel right and below: 2 covers offsets 0..1, 3 covers -1..1
  // and 4 covers -1..2.
  const int lo = -(thickness - 1) / 2, hi = thickness / 2;
  for (int i = 0; i <= steps; ++i) {
    const float t = static_cast<float>(i) / steps;
    const int x = static_cast<int>(std::lround(a.x + (b.x - a.x) * t));
    const int y = static_cast<int>(std::lround(a.y + (b.y - a.y) * t));
    for (int dy = lo; dy <= hi; ++dy) {
      for (int dx = lo; dx <= hi; ++dx) put(x + dx, y + dy, colour);
    }
  }
}

// Fills the pixels within the radius of the rounded centre; radius 0 paints one pixel and radius 1
// a plus of five.
void Canvas::dot(Point c, int radius, Rgb colour) {
  const int cx = static_cast<int>(std::lround(c.x)), cy = static_cast<int>(std::lround(c.y));
  for (int dy = -radius; dy <= radius; ++dy) {
    for (int dx = -radius; dx <= radius; ++dx) {
      if (dx * dx + dy * dy <= radius * radius) put(cx + dx, cy + dy, colour);
    }
  }
}

void Canvas::text(const std::vector<Glyph>& font, Point topLeft, float size, const std::string& s, Rgb colour) {
  // Hershey roman capitals span y -12..9.
  const float k = size / 21.0f;
  float x = topLeft.x;
  for (const char ch : s) {
    // The font starts at the space, so 'A' (65) is glyph 33. Characters outside the font are
    // skipped and take up no width.
    const int index = static_cast<unsigned char>(ch) - 32;
    if (index < 0 || index >= static_cast<int>(font.size())) continue;
    const Glyph& g = font[index];
    for (const Stroke& stroke : g.strokes) {
      for (size_t i = 0; i + 1 < stroke.size(); ++i) {
        line({x + (stroke[i].x - g.left) * k, topLeft.y + (stroke[i].y + 12.0f) * k},
             {x + (stroke[i + 1].x - g.left) * k, topLeft.y + (stroke[i + 1].y + 12.0f) * k}, colour);
      }
    }
    // The advance does not depend on strokes, so a glyph without any still moves the pen.
    x += (g.right - g.left) * k;
  }
}

bool Canvas::writePng(const std::string& path) const { return writePngAs(path, false); }
bool Canvas::writeCompactPng(const std::string& path) const { return writePngAs(path, true); }

bool Canvas::writePngAs(const std::string& path, bool compact) const {
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by jumping back here, where setjmp then returns non-zero, so a failure
  // in any later libpng call ends in false.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, width_, height_, 8, compact ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // The compact palette: 216 colours of a cube, then 40 greys.
  png_color palette[256];
  if (compact) {
    // Entry 36r + 6g + b holds levels 0..5 in steps of 51: entry 137 is levels 3, 4, 5, or colour
    // (153, 204, 255).
    for (int i = 0; i < 216; ++i)
      palette[i] = {static_cast<png_byte>(51 * (i / 36)), static_cast<png_byte>(51 * (i / 6 % 6)), static_cast<png_byte>(51 * (i % 6))};
    for (int i = 0; i < 40; ++i)
      palette[216 + i] = {static_cast<png_byte>(i * 255 / 39), static_cast<png_byte>(i * 255 / 39), static_cast<png_byte>(i * 255 / 39)};
    png_set_compression_level(png, 9);
    png_set_PLTE(png, info, palette, 256);
  }
  png_write_info(png, info);
  std::vector<png_byte> row(static_cast<size_t>(width_));
  for (int y = 0; y < height_; ++y) {
    const uint8_t* rgb = &pixels_[static_cast<size_t>(y) * width_ * 3];
    if (!compact) {
      png_write_row(png, const_cast<png_bytep>(rgb));
      continue;
    }
    for (int x = 0; x < width_; ++x) {
      const int r = rgb[3 * x], g = rgb[3 * x + 1], b = rgb[3 * x + 2];
      // Equal channels use the finer grey ramp: 128 gives entry 216 + 20, shade 130. Other colours
      // round each channel to the nearest cube level, as adding 25 before dividing by 51 sends 127
      // to level 2 and 128 to level 3. These sums must match the palette order above.
      row[static_cast<size_t>(x)] = r == g && g == b ? static_cast<png_byte>(216 + (r * 39 + 127) / 255)
                                                     : static_cast<png_byte>(36 * ((r + 25) / 51) + 6 * ((g + 25) / 51) + (b + 25) / 51);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace ink
