// Proves the headless GL path works on this machine: a cleared frame buffer and a drawn triangle read
// back exactly.
#include "testsupport/egl/egl_context.h"

#include <gtest/gtest.h>

namespace {

// Runs GL tests against a context of their own, as GoogleTest builds a new fixture for each test.
// SetUp makes the context current, the test body draws into a local Framebuffer and checks what it
// reads back, and TearDown unbinds the context. The Framebuffer goes out of scope before TearDown,
// so its GL objects are deleted while the context is still current.
class HeadlessGles : public ::testing::Test {
 protected:
  // A failed ASSERT here skips the test body, but TearDown still runs.
  void SetUp() override {
    ASSERT_TRUE(context_.ok()) << context_.error();
    ASSERT_TRUE(context_.makeCurrent());
  }
  void TearDown() override { testsupport::EglContext::releaseCurrent(); }
  testsupport::EglContext context_;
};

// A compile error is recorded as a non-fatal failure, so the shader is returned either way.
GLuint compile(GLenum type, const char* source) {
  GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  EXPECT_EQ(ok, GL_TRUE);
  return shader;
}

TEST_F(HeadlessGles, ClearFillsEveryPixelIncludingEdges) {
  testsupport::Framebuffer target(17, 9);
  ASSERT_TRUE(target.complete());
  glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  const auto pixels = testsupport::readPixels(0, 0, 17, 9);
  EXPECT_EQ(testsupport::firstBadPixel(pixels, 17, 9, 0xFF0000FFu), "");
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(HeadlessGles, ShaderDrawsIntoFramebuffer) {
  testsupport::Framebuffer target(8, 8);
  ASSERT_TRUE(target.complete());
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  glClear(GL_COLOR_BUFFER_BIT);

  GLuint program = glCreateProgram();
  glAttachShader(program, compile(GL_VERTEX_SHADER,
                                  "attribute vec2 p; void main() { gl_Position = vec4(p, 0.0, 1.0); }"));
  glAttachShader(program, compile(GL_FRAGMENT_SHADER,
                                  "precision mediump float; void main() { gl_FragColor = vec4(0.0, 1.0, 0.0, 1.0); }"));
  // A bound location takes effect at the next link, so this has to come before glLinkProgram.
  glBindAttribLocation(program, 0, "p");
  glLinkProgram(program);
  glUseProgram(program);
  // A quad over the left half of the target.
  const GLfloat quad[] = {-1, -1, 0, -1, -1, 1, 0, 1};
  // With no buffer bound, GL reads the array itself at draw time, so `quad` must live until
  // glDrawArrays. Its x range -1..0 maps to columns 0..4 of 8, so pixel centres up to 3.5 are
  // covered and 4.5 is not.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, quad);
  glEnableVertexAttribArray(0);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);

  EXPECT_EQ(testsupport::firstBadPixel(testsupport::readPixels(0, 0, 4, 8), 4, 8, 0x00FF00FFu), "");
  EXPECT_EQ(testsupport::firstBadPixel(testsupport::readPixels(4, 0, 4, 8), 4, 8, 0x00000000u), "");
  glDeleteProgram(program);
}

}  // namespace
