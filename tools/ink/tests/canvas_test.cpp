// The review-sheet canvas: lines land where drawn, and the PNG reads back with the same pixels.
#include <gtest/gtest.h>

#include <png.h>

#include <cstdio>
#include <memory>

#include "canvas.h"

namespace ink {
namespace {

TEST(Canvas, WritesThePixelsItDrew) {
  Canvas c(40, 30, {255, 255, 255});
  c.line({5.0f, 10.0f}, {34.0f, 10.0f}, {200, 10, 20});
  c.dot({20.0f, 22.0f}, 2, {0, 90, 255});
  const std::string path = ::testing::TempDir() + "canvas.png";
  ASSERT_TRUE(c.writePng(path));

  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  ASSERT_TRUE(file);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_stdio(&image, file.get()));
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image), 0x5A);  // a wrong value, so a read that writes nothing fails
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
  ASSERT_EQ(image.width, 40u);
  ASSERT_EQ(image.height, 30u);
  auto at = [&](int x, int y) {
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * 40 + x) * 3];
    return (p[0] << 16) | (p[1] << 8) | p[2];
  };
  EXPECT_EQ(at(5, 10), 0xC80A14);   // the line's ends
  EXPECT_EQ(at(34, 10), 0xC80A14);
  EXPECT_EQ(at(4, 10), 0xFFFFFF);   // one pixel past them
  EXPECT_EQ(at(35, 10), 0xFFFFFF);
  EXPECT_EQ(at(20, 9), 0xFFFFFF);   // one pixel above a one-pixel line
  EXPECT_EQ(at(20, 22), 0x005AFF);  // the dot's centre and its radius
  EXPECT_EQ(at(22, 22), 0x005AFF);
  EXPECT_EQ(at(23, 22), 0xFFFFFF);
  EXPECT_FALSE(c.writePng("/nonexistent/dir/x.png"));
}

}  // namespace
}  // namespace ink
