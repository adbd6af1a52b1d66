// The stand-in's GL thread on Mesa's surfaceless EGL platform.
#include "platform/penengine/gl_engine.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <pthread.h>

#include <exception>
#include <future>

#include "platform/log/platform_log.h"

namespace Quill {
namespace {

// Runs a queue of GL tasks on one dedicated thread that has its own EGL context. Work enters
// through post(), either as messages from the queue object or as internal tasks from RunSync(),
// and threadMain() runs it first in, first out. mutex_ guards the task deque, the stop, refuse and
// running flags and the counters. Subscribers and GL objects are touched on the GL thread instead,
// which is why bitmap creation, pixel reads and context loss are all built on RunSync().
const char kTag[] = "qen_log";
// Set by threadMain() on entry and cleared on exit, so it stays null on threads that are not an
// engine's GL thread.
thread_local IGLMsgQueue* t_currentQueue = nullptr;

// A task of the engine's own, run even when the queue refuses posts.
class FunctionTask : public ITask {
 public:
  explicit FunctionTask(std::function<void()> work) : work_(std::move(work)) {}
  void run() override { work_(); }

 private:
  std::function<void()> work_;
};

}  // namespace

IGLMsgQueue* GetCurrentMsgQueue() { return t_currentQueue; }

uintptr_t Thread::self() { return static_cast<uintptr_t>(pthread_self()); }

struct GLPenEngine::Egl {
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLConfig config = nullptr;
  EGLContext context = EGL_NO_CONTEXT;

  // Errors travel as text and an empty string means success. Must run on the GL thread, because
  // the context becomes current on the calling thread.
  std::string open() {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr) return "eglGetPlatformDisplayEXT is not available";
    // A plain eglGetDisplay needs a window system; the surfaceless platform does not.
    display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) return "no surfaceless EGL display";
    if (!eglBindAPI(EGL_OPENGL_ES_API)) return "eglBindAPI failed";
    const EGLint attribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8,
                              EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8, EGL_NONE};
    EGLint count = 0;
    if (!eglChooseConfig(display, attribs, &config, 1, &count) || count < 1) return "no RGBA8 ES2 EGL config";
    return makeContext();
  }
  // No surface is bound, so drawing has to go into frame buffer objects. LoseContext() calls this
  // again with the display and config that open() chose.
  std::string makeContext() {
    const EGLint attribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    context = eglCreateContext(display, config, EGL_NO_CONTEXT, attribs);
    if (context == EGL_NO_CONTEXT) return "eglCreateContext failed";
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) return "eglMakeCurrent failed";
    return "";
  }
  void dropContext() {
    if (context == EGL_NO_CONTEXT) return;
    // EGL puts off destroying a context that is still current, so it is unbound first.
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display, context);
    context = EGL_NO_CONTEXT;
    // The display stays initialised: other contexts of the process may use it.
  }
};

class GLPenEngine::Notifier : public IReleaseRestoreNotifier {
 public:
  unsigned Subscribe(IManagedObject* object) override {
    // Ids count up from 1 and freed ones are not handed out again, so an old id does not hit a
    // newer subscriber.
    subscribers_[++lastId_] = object;
    return lastId_;
  }
  void Unsubscribe(unsigned id) override { subscribers_.erase(id); }
  void notify(bool release) {
    // Iterates over a copy, because a callback may subscribe or unsubscribe and change the map
    // during the loop. An object subscribed during the pass is first called in the next one.
    const auto subscribers = subscribers_;
    for (const auto& entry : subscribers) {
      if (subscribers_.count(entry.first) == 0) continue;  // unsubscribed by an earlier call
      if (release)
        entry.second->OnRelease();
      else
        entry.second->OnRestore();
    }
  }
  int count() const { return static_cast<int>(subscribers_.size()); }

 private:
  std::map<unsigned, IManagedObject*> subscribers_;  // GL thread only
  unsigned lastId_ = 0;
};

class GLPenEngine::Queue : public IGLManagedMsgQueue {
 public:
  explicit Queue(GLPenEngine* engine) : engine_(engine) {}
  // True hands the message to the engine, which deletes it after running it; on false it still
  // belongs to the caller.
  bool Post(IRenderMsg* msg) override { return msg != nullptr && engine_->post(msg, false); }
  bool IsGLThread() const override { return std::this_thread::get_id() == engine_->threadId_; }
  int GetPendingCount() const override {
    std::lock_guard<std::mutex> lock(engine_->mutex_);
    // Internal tasks are counted too, but not the task being run, which has already left the
    // deque.
    return static_cast<int>(engine_->tasks_.size());
  }
  void* GetUserData() const override { return engine_; }
  IReleaseRestoreNotifier* GetNotifier() override { return engine_->notifier_.get(); }

 private:
  GLPenEngine* engine_;
};

GLPenEngine::GLPenEngine() : egl_(new Egl), queue_(new Queue(this)), notifier_(new Notifier) {
  std::promise<std::string> started;
  std::future<std::string> result = started.get_future();
  thread_ = std::thread([this, &started] {
    std::string error = egl_->open();
    started.set_value(error);
    if (error.empty()) threadMain();
  });
  // Blocks until open() has finished, so ok_ and error_ are settled when the constructor returns.
  error_ = result.get();
  ok_ = error_.empty();
  // After a failed open() the thread ends without entering threadMain(). It still has to be
  // joined, since destroying a joinable std::thread terminates the process.
  if (!ok_) thread_.join();
}

GLPenEngine::~GLPenEngine() {
  if (thread_.joinable()) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Set under the lock so that the GL thread cannot miss it between testing its condition and
      // going to sleep. From here on post() refuses new work.
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  for (ITask* task : tasks_) delete task;  // only when the thread never ran
}

IGLManagedMsgQueue* GLPenEngine::GetQueue() { return queue_.get(); }

bool GLPenEngine::post(ITask* task, bool internal) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!ok_ || stop_) return false;
    // Internal tasks skip this test, which also keeps the cast valid: Queue::Post() passes an
    // IRenderMsg, while a FunctionTask is not one.
    if (!internal && (refuse_ || (refuseFilter_ && refuseFilter_(*static_cast<const IRenderMsg*>(task)))))
      return false;
    tasks_.push_back(task);
  }
  wake_.notify_one();
  return true;
}

void GLPenEngine::threadMain() {
  threadId_ = std::this_thread::get_id();
  t_currentQueue = queue_.get();
  // Wrappers made on this thread from now on join registry_, where LoseContext() finds them again.
  GLResourceRegistry::setCurrent(&registry_);
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !tasks_.empty(); });
    if (tasks_.empty()) break;  // stopping, and everything queued has run
    ITask* task = tasks_.front();
    tasks_.pop_front();
    running_ = true;
    // The lock is open while the task runs, so a message can post further messages without
    // deadlock.
    lock.unlock();
    bool failed = false;
    // A failing message must not end the GL thread: every later message still has to run.
    try {
      task->run();
    } catch (const std::exception& e) {
      failed = true;
      platform_log::print(ANDROID_LOG_ERROR, kTag, "GL thread: message failed: %s", e.what());
    } catch (...) {
      failed = true;
      platform_log::print(ANDROID_LOG_ERROR, kTag, "GL thread: message failed");
    }
    delete task;
    lock.lock();
    running_ = false;
    // RunSync() tasks count as well. Their caller is woken from inside run(), so it can get ahead
    // of this line; WaitIdle() gives a settled count.
    ++runCount_;
    if (failed) ++failedCount_;
    if (tasks_.empty()) idle_.notify_all();
  }
  lock.unlock();
  GLResourceRegistry::setCurrent(nullptr);
  t_currentQueue = nullptr;
  egl_->dropContext();
}

// The task refers to locals of this call, which stay alive because the call waits for it. Call it
// from another thread than the GL thread, which would wait for itself. If post() refuses, as after
// a failed start, the work is skipped.
void GLPenEngine::RunSync(const std::function<void()>& work) {
  std::promise<void> done;
  std::future<void> finished = done.get_future();
  auto* task = new FunctionTask([&] {
    work();
    done.set_value();
  });
  if (!post(task, true)) {
    delete task;
    return;
  }
  finished.wait();
}

void GLPenEngine::WaitIdle() {
  std::unique_lock<std::mutex> lock(mutex_);
  // The deque alone is not enough, since the last task leaves it before it runs. After a failed
  // start there is no thread to wait for, so this returns at once.
  idle_.wait(lock, [this] { return !ok_ || (tasks_.empty() && !running_); });
}

void GLPenEngine::SetRefuseAll(bool refuse) {
  std::lock_guard<std::mutex> lock(mutex_);
  refuse_ = refuse;
}

void GLPenEngine::SetRefuseFilter(std::function<bool(const IRenderMsg&)> refuse) {
  std::lock_guard<std::mutex> lock(mutex_);
  refuseFilter_ = std::move(refuse);
}

uint64_t GLPenEngine::GetRunCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return runCount_;
}

uint64_t GLPenEngine::GetFailedCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return failedCount_;
}

BitmapGL* GLPenEngine::CreateBitmap(int width, int height, int tileWidth, int tileHeight) {
  if (width <= 0 || height <= 0 || tileWidth <= 0 || tileHeight <= 0) return nullptr;
  BitmapGL* bitmap = nullptr;
  // The wrappers need the current context and registry of the GL thread. The result stays null if
  // the engine never started.
  RunSync([&] { bitmap = new BitmapGL(queue_.get(), width, height, tileWidth, tileHeight); });
  return bitmap;
}

void GLPenEngine::DestroyBitmap(BitmapGL* bitmap) {
  if (bitmap != nullptr) RunSync([&] { delete bitmap; });
}

std::vector<uint32_t> GLPenEngine::ReadTile(BitmapGL* bitmap, int tile) {
  std::vector<uint32_t> pixels;
  if (bitmap == nullptr || tile < 0 || tile >= bitmap->GetFBOCount()) return pixels;
  WaitIdle();
  RunSync([&] {
    FrameBuffer* fbo = bitmap->GetFBO(tile);
    const int w = fbo->getWidth(), h = fbo->getHeight();
    std::vector<uint8_t> bytes(static_cast<size_t>(w) * h * 4, 0xA5);  // a value no test draws
    glBindFramebuffer(GL_FRAMEBUFFER, fbo->getId());
    // Keeps rows tightly packed whatever alignment was set before, as the buffer holds exactly w *
    // h * 4 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    pixels.resize(static_cast<size_t>(w) * h);
    // Bytes arrive as R, G, B, A and are packed with red on top: 0x11, 0x22, 0x33, 0x44 become
    // 0x11223344, whatever the byte order of the CPU.
    for (size_t i = 0; i < pixels.size(); ++i)
      pixels[i] = (uint32_t{bytes[4 * i]} << 24) | (uint32_t{bytes[4 * i + 1]} << 16) |
                  (uint32_t{bytes[4 * i + 2]} << 8) | bytes[4 * i + 3];
  });
  return pixels;
}

void GLPenEngine::FillBitmap(BitmapGL* bitmap, uint32_t rgba) {
  if (bitmap == nullptr) return;
  // Channels are scaled to 0..1 without premultiplying: 0xFF800040 gives red 1.0, green 128/255,
  // blue 0 and alpha 64/255.
  RunSync([&] {
    for (int i = 0; i < bitmap->GetFBOCount(); ++i)
      bitmap->GetFBO(i)->clear(float(rgba >> 24) / 255.0f, float((rgba >> 16) & 0xFF) / 255.0f,
                               float((rgba >> 8) & 0xFF) / 255.0f, float(rgba & 0xFF) / 255.0f);
  });
}

void GLPenEngine::LoseContext() {
  WaitIdle();
  RunSync([&] {
    // Subscribers hear of the release while the old context is still current, and of the restore
    // only after the wrappers have been rebuilt, so they can use GL in both callbacks.
    notifier_->notify(true);
    egl_->dropContext();
    const std::string error = egl_->makeContext();
    if (!error.empty()) platform_log::print(ANDROID_LOG_ERROR, kTag, "GL context restore: %s", error.c_str());
    registry_.recreateAll();
    notifier_->notify(false);
  });
}

int GLPenEngine::GetSubscriberCount() const {
  int count = 0;
  // The subscriber map belongs to the GL thread, so even counting it goes through there. The cast
  // is needed because RunSync() is not const.
  const_cast<GLPenEngine*>(this)->RunSync([&] { count = notifier_->count(); });
  return count;
}

}  // namespace Quill
