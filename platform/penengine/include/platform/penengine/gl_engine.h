// The GL thread of the pen engine stand-in: one thread with its own headless EGL context (Mesa,
// surfaceless), its managed message queue and release/restore notifier, plus the hooks tests use:
// run code on the GL thread, wait until the queue is empty, make GL bitmaps and read a tile's pixels,
// refuse every post or chosen ones, and lose the GL context and get a new one.
#ifndef PLATFORM_PENENGINE_GL_ENGINE_H
#define PLATFORM_PENENGINE_GL_ENGINE_H

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/penengine/bitmap.h"
#include "platform/penengine/gl_queue.h"
#include "platform/penengine/gl_resource_registry.h"

namespace Quill {

class GLPenEngine {
 public:
  // Starts the GL thread; check ok() (error() says what failed).
  GLPenEngine();
  // Runs every message still queued, then stops the thread and drops its context.
  ~GLPenEngine();
  GLPenEngine(const GLPenEngine&) = delete;
  GLPenEngine& operator=(const GLPenEngine&) = delete;

  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }
  IGLManagedMsgQueue* GetQueue();

  // Runs `work` on the GL thread and returns when it has run; even a refusing queue takes it.
  void RunSync(const std::function<void()>& work);
  // Returns when every message accepted so far has run.
  void WaitIdle();
  // Makes the queue refuse (true) or accept (false) every post from now on.
  void SetRefuseAll(bool refuse);
  // Refuses, from now on, each post for which `refuse` answers true (it runs on the posting thread under
  // the queue's lock and must not call the engine); an empty function refuses nothing of its own.
  void SetRefuseFilter(std::function<bool(const IRenderMsg&)> refuse);
  // Messages run so far.
  uint64_t GetRunCount() const;
  // Messages whose run() threw; each was logged and the thread went on.
  uint64_t GetFailedCount() const;

  // A GL bitmap of width x height in tiles of tileWidth x tileHeight, every tile transparent.
  BitmapGL* CreateBitmap(int width, int height, int tileWidth, int tileHeight);
  void DestroyBitmap(BitmapGL* bitmap);
  // Tile i's pixels, 0xRRGGBBAA, row r = canvas row (tile top + r), after every queued message ran.
  std::vector<uint32_t> ReadTile(BitmapGL* bitmap, int tile);
  // Fills every tile with the colour (0xRRGGBBAA).
  void FillBitmap(BitmapGL* bitmap, uint32_t rgba);

  // Simulates losing the GL context: OnRelease to subscribers, a new context, every GL wrapper
  // rebuilt (empty), OnRestore to subscribers.
  void LoseContext();
  int GetSubscriberCount() const;

 private:
  class Queue;
  class Notifier;
  struct Egl;
  void threadMain();
  bool post(ITask* task, bool internal);

  std::unique_ptr<Egl> egl_;
  std::unique_ptr<Queue> queue_;
  std::unique_ptr<Notifier> notifier_;
  GLResourceRegistry registry_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<ITask*> tasks_;
  bool running_ = false;
  bool stop_ = false;
  bool refuse_ = false;
  std::function<bool(const IRenderMsg&)> refuseFilter_;
  uint64_t runCount_ = 0;
  uint64_t failedCount_ = 0;
  bool ok_ = false;
  std::string error_;
  std::thread thread_;
  std::thread::id threadId_;
};

}  // namespace Quill

#endif  // PLATFORM_PENENGINE_GL_ENGINE_H
