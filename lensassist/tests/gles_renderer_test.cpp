// Tests of the GLES renderer on a headless Mesa context: what the GPU path draws where the CPU path
// differs from it (partial cells, uniform frames), the frame read-back, the per-context GL objects,
// refused colour indexes, and the renderer's log lines.
#include "render/gles_renderer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <memory>
#include <string>

#include "lensassist/binarize/threshold_grid.h"
#include "binarizer_reference.h"
#include "testsupport/egl/egl_context.h"
#include "testsupport/log_recorder.h"
#include "log_tag.h"
#include "render/shaders.h"

namespace lensassist {
namespace {

using lensassist_test::Frame;

// Colours as testsupport::readPixels packs them, 0xRRGGBBAA.
constexpr uint32_t kBlack = 0x000000FFu, kWhite = 0xFFFFFFFFu, kYellow = 0xFFFF00FFu;
constexpr uint32_t kSentinel = 0x20406080u;  // a clear colour no frame is drawn in

struct ColourRow {
  int32_t index;
  uint32_t background, text;
};
const ColourRow kColours[] = {{0, kBlack, kWhite}, {1, kWhite, kBlack}, {2, kBlack, kYellow}};

class GlesRendererTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(context_.ok()) << context_.error();
    ASSERT_TRUE(context_.makeCurrent());
  }
  void TearDown() override { testsupport::EglContext::releaseCurrent(); }

  void clearTo(uint32_t rgba) {
    glClearColor((rgba >> 24) / 255.0f, ((rgba >> 16) & 0xFF) / 255.0f, ((rgba >> 8) & 0xFF) / 255.0f,
                 (rgba & 0xFF) / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
  }

  testsupport::EglContext context_;
};

// Reports the first pixel that differs, with its coordinates from the top and both values.
std::string firstDifference(const std::vector<uint32_t>& bottomUp, const std::vector<uint32_t>& topDown,
                            int32_t width, int32_t height) {
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const uint32_t got = bottomUp[static_cast<size_t>(height - 1 - y) * width + x];
      const uint32_t want = topDown[static_cast<size_t>(y) * width + x];
      if (got != want) {
        char text[96];
        std::snprintf(text, sizeof text, "pixel (%d, %d from the top) is 0x%08X, expected 0x%08X", x, y, got, want);
        return text;
      }
    }
  }
  return "";
}

TEST_F(GlesRendererTest, DrawsEachPixelAgainstTheNearestThresholdTexel) {
  // Where the cells do not tile the frame, the (W / step) x (H / step) threshold texture is stretched
  // over the viewport: pixel (x, y) takes texel (floor((x + 0.5) NW / W), floor((y + 0.5) NH / H)).
  // With NW, NH odd and W, H even, no pixel centre falls on a texel edge. A uniform frame has all
  // thresholds 0, so every pixel brighter than 0 is background (the CPU path gives text instead).
  struct Row {
    const char* name;
    Frame frame;
  } rows[] = {
      {"partial column and row", lensassist_test::pageFrame(46, 46, 2)},
      {"partial columns, rows odd", lensassist_test::pageFrame(46, 36, 4)},
      {"uniform gray", lensassist_test::uniformFrame(40, 36, 90)},
      {"uniform black", lensassist_test::uniformFrame(40, 36, 0)},
  };
  for (const Row& row : rows) {
    const Frame& f = row.frame;
    const FrameParams p = frameParamsFor(f.width, f.height);
    ThresholdGrid grid;
    ASSERT_EQ(buildThresholdGrid(p, f.pixels.data(), grid), GridStatus::kOk);
    const std::vector<uint8_t> thresholds = getThresholdImage(grid, f.width, f.height, fValK, p.step, p.winWid, p.winHei);
    const int32_t nw = f.width / p.step, nh = f.height / p.step;
    testsupport::Framebuffer target(f.width, f.height);
    ASSERT_TRUE(target.complete());
    ASSERT_EQ(setupGraphics(f.width, f.height), 1);
    for (const ColourRow& c : kColours) {
      SCOPED_TRACE(testing::Message() << row.name << ", colour index " << c.index);
      renderFrame(f.pixels.data(), f.width, f.height, p.step, thresholds.data(), 0.0f, c.index);
      std::vector<uint32_t> expected(f.pixels.size());
      for (int32_t y = 0; y < f.height; ++y) {
        for (int32_t x = 0; x < f.width; ++x) {
          const int32_t tx = (2 * x + 1) * nw / (2 * f.width), ty = (2 * y + 1) * nh / (2 * f.height);
          const bool above = f.at(y, x) > thresholds[static_cast<size_t>(ty) * nw + tx];
          expected[static_cast<size_t>(y) * f.width + x] = above ? c.background : c.text;
        }
      }
      EXPECT_EQ(firstDifference(testsupport::readPixels(0, 0, f.width, f.height), expected, f.width, f.height), "");
    }
  }
}

TEST_F(GlesRendererTest, CaptureImageReadsTopRowFirstAndDropsAlpha) {
  testsupport::Framebuffer target(2, 2);
  ASSERT_TRUE(target.complete());
  clearTo(0x0000FFFFu);
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, 1, 1);  // the bottom-left pixel
  clearTo(0xFF000080u);
  glDisable(GL_SCISSOR_TEST);
  testsupport::LogRecorder log;
  uint32_t out[4] = {0xDEADBEEF, 0xDEADBEEF, 0xDEADBEEF, 0xDEADBEEF};
  CaptureImage(out, 2, 2);
  EXPECT_EQ(out[0], 0xFF0000FFu);
  EXPECT_EQ(out[1], 0xFF0000FFu);
  EXPECT_EQ(out[2], 0xFFFF0000u) << "second row, first column";
  EXPECT_EQ(out[3], 0xFF0000FFu);
  EXPECT_TRUE(log.contains(ANDROID_LOG_INFO, kLogTag, "Start glReadPixels: 2, 2"));
}

TEST_F(GlesRendererTest, ObjectsAreKeptPerContextAndReusedWithinOne) {
  ASSERT_EQ(setupGraphics(8, 8), 1);
  const GlObjects first = *currentGlObjects();
  ASSERT_EQ(setupGraphics(16, 16), 1);
  const GlObjects again = *currentGlObjects();
  EXPECT_EQ(again.gProgram, first.gProgram);
  EXPECT_EQ(again.hTex, first.hTex);
  EXPECT_EQ(again.meanTex, first.meanTex);
  EXPECT_EQ(again.Vbo_defalt_tex, first.Vbo_defalt_tex);
  GLint viewport[4] = {};
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], 16) << "a second call still sets the viewport";

  testsupport::EglContext other;
  ASSERT_TRUE(other.ok());
  ASSERT_TRUE(other.makeCurrent());
  EXPECT_EQ(currentGlObjects(), nullptr) << "a new context has none of the first one's objects";
  GLuint unrelated[3] = {};
  glGenTextures(3, unrelated);  // so this context's names differ from the first's
  for (GLuint t : unrelated) glBindTexture(GL_TEXTURE_2D, t);
  ASSERT_EQ(setupGraphics(8, 8), 1);
  EXPECT_NE(currentGlObjects()->hTex, first.hTex);

  ASSERT_TRUE(context_.makeCurrent());
  EXPECT_EQ(currentGlObjects()->hTex, first.hTex);
  EXPECT_EQ(currentGlObjects()->gProgram, first.gProgram);
}

TEST_F(GlesRendererTest, UnknownColourIndexDrawsNothing) {
  const Frame f = lensassist_test::pageFrame(32, 32);
  const std::vector<uint8_t> thresholds(64, 100);
  testsupport::Framebuffer target(32, 32);
  ASSERT_EQ(setupGraphics(32, 32), 1);
  testsupport::LogRecorder log;
  for (int32_t index : {3, -1, 1000000}) {
    SCOPED_TRACE(index);
    clearTo(kSentinel);
    renderFrame(f.pixels.data(), 32, 32, 4, thresholds.data(), 0.0f, index);
    EXPECT_EQ(testsupport::firstBadPixel(testsupport::readPixels(0, 0, 32, 32), 32, 32, kSentinel), "");
  }
  EXPECT_TRUE(log.contains(ANDROID_LOG_ERROR, kLogTag, "renderFrame()::colourIndex 3 is out of range"));
}

TEST_F(GlesRendererTest, RenderWithoutSetupOnThisContextDrawsNothing) {
  testsupport::Framebuffer target(8, 8);
  clearTo(kSentinel);
  const std::vector<uint8_t> gray(64, 200), thresholds(4, 0);
  testsupport::LogRecorder log;
  renderFrame(gray.data(), 8, 8, 4, thresholds.data(), 0.0f, 0);
  EXPECT_EQ(testsupport::firstBadPixel(testsupport::readPixels(0, 0, 8, 8), 8, 8, kSentinel), "");
  EXPECT_TRUE(log.contains(ANDROID_LOG_ERROR, kLogTag, "renderFrame()::InitGLES has not run on this GL context"));
}

TEST_F(GlesRendererTest, SetupLogsTheGlStringsAndLocations) {
  testsupport::LogRecorder log;
  ASSERT_EQ(setupGraphics(12, 34), 1);
  EXPECT_TRUE(log.contains(ANDROID_LOG_INFO, kLogTag, "ViewPort: 12, 34"));
  EXPECT_TRUE(log.contains(ANDROID_LOG_INFO, kLogTag,
                           std::string("GL Version = ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + "\n"));
  const GlObjects* o = currentGlObjects();
  ASSERT_NE(o, nullptr);
  EXPECT_TRUE(log.contains(ANDROID_LOG_INFO, kLogTag,
                           "glGetAttribLocation(\"vPosition\") = " + std::to_string(o->gvPositionHandle) + "\n"));
  for (GLint location : {o->srcLoc, o->threshLoc, o->angleLoc, o->BGColorLoc, o->TextColorLoc})
    EXPECT_GE(location, 0);
}

TEST_F(GlesRendererTest, BrokenShaderIsLoggedAndGivesNoProgram) {
  testsupport::LogRecorder log;
  EXPECT_EQ(createProgram(kVertexShader, "void main() { gl_FragColor = undefinedThing; }\n"), 0u);
  bool logged = false;
  for (const auto& line : log.lines())
    logged |= line.priority == ANDROID_LOG_ERROR && line.message.rfind("Could not compile shader 35632:\n", 0) == 0;
  EXPECT_TRUE(logged) << "GL_FRAGMENT_SHADER is 35632";
  EXPECT_NE(createProgram(kVertexShader, kFragmentShader), 0u);
}

TEST(SlowRenderLogTest, OnlyRendersAboveTwentyFiveMillisecondsAreLogged) {
  testsupport::LogRecorder log;
  logSlowRender(25.0);
  EXPECT_TRUE(log.lines().empty());
  logSlowRender(25.1);
  EXPECT_TRUE(log.contains(ANDROID_LOG_ERROR, kLogTag, "Render Time taken : 25.10ms\n"));
}

// Both clocks read CLOCK_REALTIME in milliseconds: each value lies between two readings of that clock
// taken around the call (not the monotonic clock, which counts from boot).
TEST(RenderClockTest, BothClocksReadRealTimeInMilliseconds) {
  const auto realtimeMillis = [] {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
  };
  for (double (*clock)() : {&currentTimeMillis, &GLcurrentTimeMillis}) {
    const double before = realtimeMillis();
    const double value = clock();
    const double after = realtimeMillis();
    EXPECT_LE(before, value);
    EXPECT_LE(value, after);
  }
}

}  // namespace
}  // namespace lensassist
