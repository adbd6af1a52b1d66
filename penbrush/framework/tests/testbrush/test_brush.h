// A minimal brush built on the framework, for the framework's tests: each pen event fills a square of
// the pen's size around the event's point with the pen colour. Its GL object counts what the engine
// and the draw messages do to it, so tests can check tiling and life cycle.
#ifndef PENBRUSH_FRAMEWORK_TESTS_TESTBRUSH_TEST_BRUSH_H
#define PENBRUSH_FRAMEWORK_TESTS_TESTBRUSH_TEST_BRUSH_H

#include <atomic>
#include <vector>

#include "penbrush/framework/brush_selector.h"
#include "penbrush/framework/managed_object.h"
#include "penbrush/framework/parameter_binding.h"
#include "platform/penengine/pen.h"

namespace Quill {

class TestFillShader {
 public:
  TestFillShader();
  ~TestFillShader();
  ParameterBinding<BINDING_MAT4> uProjectionMatrix;
  ParameterBinding<BINDING_VEC4> uColor;
  OpenGLShaderProgram* m_program;
  static const char* szVertexShader;
  static const char* szFragmentShader;
  static std::atomic<int> s_instances;
};

class GLTestBrush : public IPenGL {
 public:
  ~GLTestBrush() override;
  void init() override;
  void release() override;
  void setViewport(int x, int y, unsigned width, unsigned height) override;
  void setColor(unsigned color) override;
  void setAlpha(float) override {}
  void update() override { ++m_updates; }
  void addPoint(Vector2<float>, float) override {}
  void clear() override;
  void draw(FrameBuffer* target) override;
  void setTextureIndex(int) override {}
  void ReleaseGLObject() override { ++m_releasedGL; }
  void RestoreGLObject() override { ++m_restoredGL; }

  // Message: the next draws fill the square from corner a to corner b.
  void fillRect(Vector2<float> a, Vector2<float> b);

  TestFillShader* m_shader = nullptr;
  GraphicsObject* m_quad = nullptr;
  Matrix4<float> m_projection;
  Vector4<float> m_color{0, 0, 0, 1};
  bool m_pending = false;
  Vector2<float> m_a, m_b;
  // What the engine and the messages did (GL thread only).
  int m_updates = 0, m_clears = 0, m_releases = 0, m_releasedGL = 0, m_restoredGL = 0;
  std::vector<int> m_drawViewports;  // x, y, width, height per draw
  static std::atomic<int> s_live;
  GLTestBrush() { ++s_live; }
};

class TestBrushGL : public IGLBasedPen {
 public:
  bool Construct() override;
  bool Draw(const PenEvent* event, RectF* rect) override;
  bool SetBitmap(const Bitmap* bitmap) override;
  bool SetSize(float size) override;
  float GetSize() override { return m_size; }
  bool SetColor(int color) override;
  int GetColor() override { return m_color; }
  bool SetEraserEnabled(bool) override { return true; }
  bool SetAdvancedSetting(const String* setting) override;
  const String* GetAdvancedSetting() override { return m_hasAdvanced ? &m_advanced : nullptr; }
  float GetMinSettingValue() override { return 1; }
  float GetMaxSettingValue() override { return 64; }
  // The engine's rectangle, with the sum of the pressures added to its right edge and the sum of the
  // times to its bottom when they are handed over, so tests see which arrays reach the pen.
  RectF GetStrokeRect(PointF* points, float* pressures, int32_t* times, int count, float size, bool flag,
                      String* advanced) override;
  int GetBitmapType() override { return 2; }
  bool GetPenAttribute(PenAttribute attribute) override { return attribute == ATTRIBUTE_GL_BITMAP; }
  GLTestBrush* gl() const { return static_cast<GLTestBrush*>(m_glImpl); }

 private:
  float m_size = 8;
  int m_color = static_cast<int>(0xFF000000u);
  String m_advanced;
  bool m_hasAdvanced = false;
};

struct TestBrushTraits {
  static constexpr const char* kName = "TestBrush";
  static constexpr const char* kClassPath = "com/velmora/android/sdk/pen/pen/preload/TestBrush";
  static constexpr const char* kStrokeRectTrace = "AirTestBrush Test 01";
};

class TestBrush : public BrushSelector<TestBrushTraits, TestBrushGL> {};

}  // namespace Quill

#endif  // PENBRUSH_FRAMEWORK_TESTS_TESTBRUSH_TEST_BRUSH_H
