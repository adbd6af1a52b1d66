// The GL object life cycle on real GL threads: the shader cache shares one instance per shader class
// and GL thread, context loss reaches a GL object once per loss, Register is checked, and uniform
// bindings of the wrong type, or never made, throw the GL layer's exceptions.
#include <gtest/gtest.h>

#include <string>

#include "platform/penengine/gl_engine.h"
#include "testsupport/log_recorder.h"
#include "penbrush/framework/parameter_binding.h"
#include "penbrush/framework/shader_cache.h"
#include "penbrush/framework/shader_class.h"
#include "testbrush/test_brush.h"

namespace Quill {
namespace {

// A shader that declares uColor as a vec4 uniform but binds it as a float.
class WrongTypeShader {
 public:
  WrongTypeShader()
      : m_program(CreateBoundProgram(TestFillShader::szVertexShader, TestFillShader::szFragmentShader,
                                     {"uProjectionMatrix", "uMissing", "uColor"}, uProjectionMatrix, uMissing,
                                     uColor)) {}
  ~WrongTypeShader() { DestroyBoundProgram(m_program, uProjectionMatrix, uMissing, uColor); }
  ParameterBinding<BINDING_MAT4> uProjectionMatrix;
  ParameterBinding<BINDING_FLOAT> uMissing;
  ParameterBinding<BINDING_FLOAT> uColor;
  OpenGLShaderProgram* m_program;
};

class GLLifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(engine.ok()) << engine.error(); }
  GLPenEngine engine;
};

TEST_F(GLLifecycleTest, ShaderIsSharedWithinOneGLThreadAndCounted) {
  const int before = TestFillShader::s_instances;
  TestFillShader* a = nullptr;
  TestFillShader* b = nullptr;
  ShaderManager* manager = ShaderManager::GetInstance();
  engine.RunSync([&] {
    a = manager->GetShader<TestFillShader>();
    b = manager->GetShader<TestFillShader>();
  });
  EXPECT_EQ(a, b);
  EXPECT_EQ(TestFillShader::s_instances, before + 1);
  int count = 0;
  engine.RunSync([&] {
    count = manager->FindShader({typeid(TestFillShader).name(), Thread::self()})->count;
    manager->ReleaseShader(a);
  });
  EXPECT_EQ(count, 2);
  EXPECT_EQ(TestFillShader::s_instances, before + 1) << "the first release leaves a count of 1";
  engine.RunSync([&] { manager->ReleaseShader(b); });
  EXPECT_EQ(TestFillShader::s_instances, before) << "the second release destroys the shader";
}

TEST_F(GLLifecycleTest, EachGLThreadHasItsOwnInstance) {
  GLPenEngine other;
  ASSERT_TRUE(other.ok());
  TestFillShader* a = nullptr;
  TestFillShader* b = nullptr;
  engine.RunSync([&] { a = ShaderManager::GetInstance()->GetShader<TestFillShader>(); });
  other.RunSync([&] { b = ShaderManager::GetInstance()->GetShader<TestFillShader>(); });
  EXPECT_NE(a, b);
  // Giving a shader back on the wrong thread finds no entry there and changes nothing.
  testsupport::LogRecorder log;
  other.RunSync([&] { ShaderManager::GetInstance()->ReleaseShader(a); });
  bool mismatch = false;
  for (const auto& line : log.lines())
    mismatch |= line.tag == "qen_log" && line.message.find("(pointer mismatch).") != std::string::npos;
  EXPECT_TRUE(mismatch);
  engine.RunSync([&] { ShaderManager::GetInstance()->ReleaseShader(a); });
  other.RunSync([&] { ShaderManager::GetInstance()->ReleaseShader(b); });
}

TEST_F(GLLifecycleTest, ReleaseOfAnUnknownShaderIsLoggedAndIgnored) {
  testsupport::LogRecorder log;
  TestFillShader* stray = reinterpret_cast<TestFillShader*>(&log);
  engine.RunSync([&] { ShaderManager::GetInstance()->ReleaseShader(stray); });
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].message.find("not in shader manager (not found)."), std::string::npos);
}

TEST_F(GLLifecycleTest, ContextLossReleasesAndRestoresOnce) {
  auto* gl = new GLTestBrush();
  engine.RunSync([&] { gl->init(); });
  EXPECT_EQ(engine.GetSubscriberCount(), 1);
  engine.RunSync([&] {
    gl->OnRelease();
    gl->OnRelease();  // the second call finds the object released already
  });
  EXPECT_EQ(gl->m_releasedGL, 1);
  engine.RunSync([&] {
    gl->OnRestore();
    gl->OnRestore();
  });
  EXPECT_EQ(gl->m_restoredGL, 1);
  // A real loss goes through the GL thread's notifier.
  engine.LoseContext();
  EXPECT_EQ(gl->m_releasedGL, 2);
  EXPECT_EQ(gl->m_restoredGL, 2);
  engine.RunSync([&] {
    gl->release();
    delete gl;
  });
  EXPECT_EQ(engine.GetSubscriberCount(), 0);
}

// release() nulls what it gives back, so a second call finds nothing left to release.
TEST_F(GLLifecycleTest, ReleaseTwiceGivesBackOnce) {
  const int before = TestFillShader::s_instances;
  auto* gl = new GLTestBrush();
  engine.RunSync([&] { gl->init(); });
  EXPECT_EQ(TestFillShader::s_instances, before + 1);
  engine.RunSync([&] {
    gl->release();
    gl->release();
  });
  EXPECT_EQ(TestFillShader::s_instances, before);
  EXPECT_EQ(gl->m_shader, nullptr);
  EXPECT_EQ(gl->m_quad, nullptr);
  engine.RunSync([&] { delete gl; });
}

TEST_F(GLLifecycleTest, RestoreWithoutReleaseDoesNothing) {
  GLTestBrush gl;
  gl.OnRestore();
  EXPECT_EQ(gl.m_restoredGL, 0);
}

TEST_F(GLLifecycleTest, RegisterIsCheckedForThreadAndRepetition) {
  testsupport::LogRecorder log;
  GLTestBrush offThread;
  offThread.Register();
  EXPECT_FALSE(offThread.IsSubscribed());
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].message.find("GL thread NOT found. This function should be called on GL thread"),
            std::string::npos);
  log.clear();
  auto* gl = new GLTestBrush();
  engine.RunSync([&] {
    gl->Register();
    gl->Register();
  });
  EXPECT_EQ(engine.GetSubscriberCount(), 1);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].message.find("Object Already subscribed to obtain Release/Restore calls!"),
            std::string::npos);
  engine.RunSync([&] { delete gl; });  // the destructor unsubscribes
  EXPECT_EQ(engine.GetSubscriberCount(), 0);
}

TEST_F(GLLifecycleTest, BindingOfTheWrongTypeThrowsInvalidArgument) {
  testsupport::LogRecorder log;
  std::string what;
  engine.RunSync([&] {
    try {
      WrongTypeShader shader;
    } catch (const InvalidArgumentException& e) {
      what = e.what();
    }
  });
  EXPECT_EQ(what, "ParameterBinding<>::bind - invalid parameter type!");
  EXPECT_TRUE(log.contains(ANDROID_LOG_INFO, "qen_log", "uColor: Found 6 but given 7"));
  EXPECT_TRUE(log.contains(ANDROID_LOG_ERROR, "qen_log", "ParameterBinding<>::bind - invalid parameter type!"));
}

TEST_F(GLLifecycleTest, UnboundBindingThrowsNotSupported) {
  ParameterBinding<BINDING_FLOAT> unbound;
  EXPECT_THROW(unbound = 1.0f, NotSupportedException);
}

// Exceptions from building a shader on the GL thread are caught there: the GL object keeps a null
// shader and the thread goes on running messages.
TEST_F(GLLifecycleTest, ShaderFailureOnTheGLThreadIsReportedAndTheThreadSurvives) {
  testsupport::LogRecorder log;
  WrongTypeShader* shader = nullptr;
  bool acquired = true;
  engine.RunSync([&] { acquired = AcquireShader(shader); });
  EXPECT_FALSE(acquired);
  EXPECT_EQ(shader, nullptr);
  bool ran = false;
  bool cached = true;
  engine.RunSync([&] {
    ran = true;
    cached = ShaderManager::GetInstance()->FindShader({typeid(WrongTypeShader).name(), Thread::self()}) != nullptr;
  });
  EXPECT_FALSE(cached) << "a shader that failed is not cached";
  EXPECT_TRUE(ran);
  bool reported = false;
  for (const auto& line : log.lines())
    reported |= line.priority == ANDROID_LOG_ERROR && line.message.find("could not be built") != std::string::npos;
  EXPECT_TRUE(reported);
}

}  // namespace
}  // namespace Quill
