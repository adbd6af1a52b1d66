// Surfaceless EGL set-up for GL tests.
#include "testsupport/egl/egl_context.h"

#include <EGL/eglext.h>

#include <cstdio>

namespace testsupport {

// Builds an OpenGL ES 2 context that needs no window, then gives tests a texture-backed render
// target and a way to read and compare its pixels. The constructor stops at the first EGL step
// that fails and leaves the reason in error_, with context_ still unset, so ok() is false. GL
// calls act on the context current on the calling thread, so makeCurrent() must succeed before a
// Framebuffer is built or readPixels() is called. Pixels then go from the bound framebuffer
// through readPixels() to firstBadPixel().
EglContext::EglContext() {
  auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
      eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (getPlatformDisplay == nullptr) {
    error_ = "eglGetPlatformDisplayEXT is not available";
    return;
  }
  // A plain eglGetDisplay needs a window system; the surfaceless platform does not.
  display_ = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  EGLint major = 0, minor = 0;
  if (display_ == EGL_NO_DISPLAY || !eglInitialize(display_, &major, &minor)) {
    error_ = "no surfaceless EGL display";
    return;
  }
  if (!eglBindAPI(EGL_OPENGL_ES_API)) {
    error_ = "eglBindAPI(EGL_OPENGL_ES_API) failed";
    return;
  }
  // The surface type is spelt out because EGL's default asks for window support. The sizes are
  // minimums, not exact depths.
  const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                                  EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                  EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  if (!eglChooseConfig(display_, configAttribs, &config, 1, &count) || count < 1) {
    error_ = "no RGBA8 ES2 EGL config";
    return;
  }
  const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
  context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, contextAttribs);
  if (context_ == EGL_NO_CONTEXT) {
    char text[64];
    // eglGetError() also resets the error, so it is read once, straight after the failed call.
    std::snprintf(text, sizeof text, "eglCreateContext failed: 0x%x", eglGetError());
    error_ = text;
  }
}

EglContext::~EglContext() {
  if (display_ == EGL_NO_DISPLAY) return;
  if (context_ != EGL_NO_CONTEXT) {
    // EGL puts off destroying a context that is still current, so it is unbound first. This only
    // covers the calling thread.
    if (eglGetCurrentContext() == context_) releaseCurrent();
    eglDestroyContext(display_, context_);
  }
  // The display is shared by every context of the process; Mesa reference-counts nothing here, so it
  // stays initialised for the next context.
}

bool EglContext::makeCurrent() {
  return ok() && eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_) == EGL_TRUE;
}

void EglContext::releaseCurrent() {
  EGLDisplay display = eglGetCurrentDisplay();
  if (display != EGL_NO_DISPLAY) eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

// Leaves the new texture and framebuffer bound and the viewport set, so drawing can start without
// bind(). The pixels are undefined until something is drawn or cleared.
Framebuffer::Framebuffer(int width, int height) : width_(width), height_(height) {
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
  glViewport(0, 0, width, height);
}

Framebuffer::~Framebuffer() {
  glDeleteFramebuffers(1, &fbo_);
  glDeleteTextures(1, &texture_);
}

// Although const, this changes GL state: the framebuffer stays bound afterwards.
bool Framebuffer::complete() const {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void Framebuffer::bind() const {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  // The viewport belongs to the context, not the framebuffer, so switching targets must set it
  // again.
  glViewport(0, 0, width_, height_);
}

std::vector<uint32_t> readPixels(int x, int y, int width, int height) {
  std::vector<uint8_t> bytes(static_cast<size_t>(width) * height * 4, 0xA5);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  for (size_t i = 0; i < pixels.size(); ++i) {
    // Shifting whole values makes the result independent of byte order: bytes 00 FF 00 FF give
    // 0x00FF00FF.
    pixels[i] = (uint32_t{bytes[4 * i]} << 24) | (uint32_t{bytes[4 * i + 1]} << 16) |
                (uint32_t{bytes[4 * i + 2]} << 8) | bytes[4 * i + 3];
  }
  return pixels;
}

// Scans row by row from y = 0; `pixels` must hold at least width * height values.
std::string firstBadPixel(const std::vector<uint32_t>& pixels, int width, int height, uint32_t expected) {
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t value = pixels[static_cast<size_t>(y) * width + x];
      if (value != expected) {
        char text[96];
        std::snprintf(text, sizeof text, "pixel (%d, %d) is 0x%08X, expected 0x%08X", x, y, value, expected);
        return text;
      }
    }
  }
  return "";
}

}  // namespace testsupport
