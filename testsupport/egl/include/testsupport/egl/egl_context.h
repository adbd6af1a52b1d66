// A headless OpenGL ES 2.0 context on Mesa's surfaceless EGL platform, for tests of GL code.
// No window system is needed: drawing goes to framebuffer objects and is read back with glReadPixels.
#ifndef TESTSUPPORT_EGL_EGL_CONTEXT_H
#define TESTSUPPORT_EGL_EGL_CONTEXT_H

#include <EGL/egl.h>
#include <GLES2/gl2.h>

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

class EglContext {
 public:
  // Creates the display and an ES 2.0 context; check ok() (error() says what failed).
  EglContext();
  ~EglContext();
  EglContext(const EglContext&) = delete;
  EglContext& operator=(const EglContext&) = delete;

  bool ok() const { return context_ != EGL_NO_CONTEXT; }
  const std::string& error() const { return error_; }
  // Binds the context to the calling thread without a surface.
  bool makeCurrent();
  // Unbinds whatever context the calling thread has.
  static void releaseCurrent();

 private:
  EGLDisplay display_ = EGL_NO_DISPLAY;
  EGLContext context_ = EGL_NO_CONTEXT;
  std::string error_;
};

// An RGBA8 texture with a framebuffer object around it: the render target of a pixel test.
class Framebuffer {
 public:
  Framebuffer(int width, int height);
  ~Framebuffer();
  Framebuffer(const Framebuffer&) = delete;
  Framebuffer& operator=(const Framebuffer&) = delete;

  bool complete() const;
  void bind() const;
  GLuint texture() const { return texture_; }
  GLuint fbo() const { return fbo_; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  int width_, height_;
  GLuint texture_ = 0;
  GLuint fbo_ = 0;
};

// Reads a rectangle of the bound framebuffer as RGBA bytes packed 0xRRGGBBAA, row 0 at the bottom.
// The buffer is filled with a value no test draws first, so a read that writes nothing cannot pass.
std::vector<uint32_t> readPixels(int x, int y, int width, int height);

// Describes the first pixel of a rectangle that differs from `expected` ("" when all match), e.g.
// "pixel (3, 0) is 0x00FF00FF, expected 0xFF0000FF".
std::string firstBadPixel(const std::vector<uint32_t>& pixels, int width, int height, uint32_t expected);

}  // namespace testsupport

#endif  // TESTSUPPORT_EGL_EGL_CONTEXT_H
