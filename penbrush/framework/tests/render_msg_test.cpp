// Render messages on a real GL thread: member-function messages run in posting order with their
// arguments, a refusing queue leaves nothing behind (the sanitizer build checks for leaks), and
// PenGLRenderMsg draws only into the tiles that meet its dirty rectangle.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "platform/penengine/gl_engine.h"
#include "penbrush/framework/render_msg.h"
#include "testbrush/test_brush.h"

namespace Quill {
namespace {

// Checks how messages are made, queued, refused and run, with the help of two small types.
// Recorder writes each call down as text, so one vector comparison covers both order and
// arguments; the atomic count in Counted shows whether objects handed to a queue were freed. The
// fixture gives each test its own engine. Tests that post work call WaitIdle before they read the
// results, because the recorder and the brush counters have no lock.
struct Recorder {
  std::vector<std::string> calls;
  void none() { calls.push_back("none"); }
  void one(float a) { calls.push_back("one " + std::to_string(a)); }
  bool two(Vector2<float> p, float f) {
    calls.push_back("two " + std::to_string(p.x) + "," + std::to_string(p.y) + " " + std::to_string(f));
    return true;
  }
  void three(bool b, int w, int h) {
    calls.push_back(std::string("three ") + (b ? "1" : "0") + " " + std::to_string(w) + " " + std::to_string(h));
  }
};

// Counts its instances, so a test sees every message and object freed.
struct Counted {
  static std::atomic<int> live;
  Counted() { ++live; }
  ~Counted() { --live; }
};
std::atomic<int> Counted::live{0};

class RenderMsgTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp makes gtest skip the test body, so no test runs on an engine that did
  // not start.
  void SetUp() override { ASSERT_TRUE(engine.ok()) << engine.error(); }
  GLPenEngine engine;
};

TEST_F(RenderMsgTest, MemberFunctionMessagesRunInOrderWithTheirArguments) {
  Recorder recorder;
  GLRenderMsgQueue queue(engine.GetQueue());
  // Made first but posted third, so the expected list proves that posting order counts, not the
  // order of creation.
  IRenderMsg* task = MakeTask(&recorder, &Recorder::two, Vector2<float>(1.5f, -2), 3.0f);
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(task->m_type, MSG_BINARY_MEMBER_FUNC);
  EXPECT_TRUE(queue.enQueueFunc(&recorder, &Recorder::none));
  EXPECT_TRUE(queue.enQueueFunc(&recorder, &Recorder::one, 0.25f));
  EXPECT_TRUE(queue.enqueMsgOrDiscard(task));
  EXPECT_TRUE(queue.enQueueFunc(&recorder, &Recorder::three, true, 640, 480));
  engine.WaitIdle();
  // std::to_string prints six decimals; 0.25, 1.5, -2 and 3 are exact in binary, so the text
  // compares without rounding trouble.
  const std::vector<std::string> expected = {"none", "one 0.250000", "two 1.500000,-2.000000 3.000000",
                                             "three 1 640 480"};
  EXPECT_EQ(recorder.calls, expected);
}

TEST_F(RenderMsgTest, TypeCodesFollowTheArgumentCount) {
  Recorder r;
  const struct {
    const char* name;
    IRenderMsg* msg;
    int type;
  } rows[] = {
      {"no argument", MakeTask(&r, &Recorder::none), 6},
      {"one", MakeTask(&r, &Recorder::one, 1.0f), 8},
      {"two", MakeTask(&r, &Recorder::two, Vector2<float>(), 1.0f), 10},
      {"three", MakeTask(&r, &Recorder::three, false, 1, 2), 12},
  };
  // These messages never enter a queue, so the loop has to delete them itself. The expected code
  // is 6 plus 2 for each argument, as in 6 + 2 * 3 = 12 for three.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.msg->m_type, row.type);
    delete row.msg;
  }
}

TEST_F(RenderMsgTest, RefusedMessagesAreDeletedAndNeverRun) {
  Recorder recorder;
  engine.SetRefuseAll(true);
  GLRenderMsgQueue queue(engine.GetQueue());
  EXPECT_FALSE(queue.enQueueFunc(&recorder, &Recorder::one, 1.0f));
  EXPECT_FALSE(queue.enqueMsgOrDiscard(MakeTask(&recorder, &Recorder::three, true, 1, 2)));
  // A refused delete message must not leak its object.
  EXPECT_FALSE(queue.enQueueDelete(new Counted()));
  // A vector has no instance count, so the check below covers only the Counted object; a leak here
  // shows only in the sanitizer build.
  EXPECT_FALSE(queue.enQueueDelete(new std::vector<float>(64, 1.0f)));
  EXPECT_EQ(Counted::live, 0);
  BitmapGL* bitmap = engine.CreateBitmap(16, 16, 16, 16);
  auto* gl = new GLTestBrush();
  EXPECT_FALSE(PostPenGLRenderMsg(gl, bitmap, {0, 0, 16, 16}));
  // Once the queue accepts again and has drained, a message kept by mistake would show up in
  // recorder.calls or in the pending count.
  engine.SetRefuseAll(false);
  engine.WaitIdle();
  EXPECT_TRUE(recorder.calls.empty());
  EXPECT_EQ(engine.GetQueue()->GetPendingCount(), 0);
  // Refusing the draw message frees the message but not the brush it points to, which still
  // belongs to the test.
  delete gl;
  engine.DestroyBitmap(bitmap);
}

TEST_F(RenderMsgTest, AcceptedDeleteMessageDeletesOnTheGLThread) {
  GLRenderMsgQueue queue(engine.GetQueue());
  EXPECT_TRUE(queue.enQueueDelete(new Counted()));
  engine.WaitIdle();
  EXPECT_EQ(Counted::live, 0);
  // Without a queue nothing is posted and the message is freed.
  Recorder recorder;
  EXPECT_FALSE(GLRenderMsgQueue(nullptr).enQueueFunc(&recorder, &Recorder::none));
}

// A 64 x 64 bitmap in four 32 x 32 tiles: 0 (0,0), 1 (32,0), 2 (0,32), 3 (32,32).
TEST_F(RenderMsgTest, DrawsOnlyTheTilesThatMeetTheDirtyRectangle) {
  BitmapGL* bitmap = engine.CreateBitmap(64, 64, 32, 32);
  ASSERT_EQ(bitmap->GetFBOCount(), 4);
  struct Row {
    const char* name;
    RectF dirty;
    // Four numbers per tile visited: x, y, width, height. The dirty rectangle's right edge is
    // exclusive: one ending at x = 32 does not meet tile 1, which starts there, so only tile 0 is
    // listed.
    std::vector<int> viewports;
  } rows[] = {
      {"inside tile 3", {40, 40, 50, 50}, {32, 32, 32, 32}},
      {"across tiles 0 and 1", {20, 4, 40, 12}, {0, 0, 32, 32, 32, 0, 32, 32}},
      {"touching tile 1 only at its edge", {10, 10, 32, 20}, {0, 0, 32, 32}},
      {"outside the bitmap", {100, 100, 120, 120}, {}},
      {"empty", {0, 0, 0, 0}, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A new brush for each row starts the counters at zero and the viewport list empty.
    auto* gl = new GLTestBrush();
    ASSERT_TRUE(PostPenGLRenderMsg(gl, bitmap, row.dirty));
    engine.WaitIdle();
    std::vector<int> viewports;
    int updates = 0, clears = 0;
    // The brush's records belong to the GL thread, so they are copied to locals there, before the
    // brush is deleted.
    engine.RunSync([&] {
      viewports = gl->m_drawViewports;
      updates = gl->m_updates;
      clears = gl->m_clears;
      delete gl;
    });
    EXPECT_EQ(viewports, row.viewports);
    // One update and one clear per message, not per tile: the counts hold for two tiles as well as
    // for the rows that draw none.
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(clears, 1);
  }
  engine.DestroyBitmap(bitmap);
}

TEST_F(RenderMsgTest, TileWithEmptyScissorIsSkipped) {
  BitmapGL* bitmap = engine.CreateBitmap(64, 32, 32, 32);
  // The dirty rectangle below covers both tiles, so only this zero-width scissor can keep tile 0
  // out of the result.
  engine.RunSync([&] { bitmap->GetFBO(0)->setScissor(0, 0, 0, 32); });
  auto* gl = new GLTestBrush();
  ASSERT_TRUE(PostPenGLRenderMsg(gl, bitmap, {0, 0, 64, 32}));
  engine.WaitIdle();
  std::vector<int> viewports;
  engine.RunSync([&] {
    viewports = gl->m_drawViewports;
    delete gl;
  });
  EXPECT_EQ(viewports, (std::vector<int>{32, 0, 32, 32}));
  engine.DestroyBitmap(bitmap);
}

TEST_F(RenderMsgTest, MessageWithoutObjectOrTargetDoesNothing) {
  BitmapGL* bitmap = engine.CreateBitmap(16, 16, 16, 16);
  auto* gl = new GLTestBrush();
  PenGLRenderMsg noImpl;
  noImpl.m_target = bitmap;
  noImpl.m_dirty = {0, 0, 16, 16};
  PenGLRenderMsg noTarget;
  noTarget.m_impl = gl;
  noTarget.m_dirty = {0, 0, 16, 16};
  // Run directly rather than posted, since both messages live on the stack and a queue would take
  // ownership of them.
  engine.RunSync([&] {
    noImpl.run();
    noTarget.run();
  });
  EXPECT_EQ(gl->m_updates, 0);
  EXPECT_EQ(gl->m_clears, 0);
  delete gl;
  engine.DestroyBitmap(bitmap);
}

}  // namespace
}  // namespace Quill
