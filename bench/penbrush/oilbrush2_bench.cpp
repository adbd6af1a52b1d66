// The oil brush's cost per pen event. Pen thread: events of a long stroke turned into render messages,
// posted to a queue that accepts and frees them at once (so the GL thread costs nothing). GL thread:
// the same events drawn on Mesa's software renderer, timed from the first post until the queue is empty;
// indicative only, since a handset draws on its GPU.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/penengine/gl_engine.h"
#include "penbrush/oilbrush2/gl_oilbrush2.h"
#include "penbrush/oilbrush2/oilbrush2_pen.h"

namespace Quill {
namespace {

// Accepts every message and frees it without running it.
class DiscardingQueue : public IGLMsgQueue {
 public:
  bool Post(IRenderMsg* msg) override {
    delete msg;
    ++posted;
    return true;
  }
  bool IsGLThread() const override { return false; }
  int GetPendingCount() const override { return 0; }
  int64_t posted = 0;
};

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

PenEvent strokeEvent(int i, int events) {
  PenEvent e;
  const int action = i == 0 ? PenEvent::ACTION_DOWN : (i == events - 1 ? PenEvent::ACTION_UP : PenEvent::ACTION_MOVE);
  const float t = static_cast<float>(i);
  e.Construct(action, 100 + 3.0f * t, 300 + 120.0f * std::sin(t * 0.05f), 1, 0, 0);
  return e;
}

void BM_PenThreadEvents(benchmark::State& state) {
  const int events = static_cast<int>(state.range(0));
  GLPenEngine engine;
  DiscardingQueue queue;
  BitmapGL* bitmapGL = nullptr;
  engine.RunSync([&] { bitmapGL = new BitmapGL(&queue, kWidth, kHeight, 512, 512); });
  Bitmap bitmap;
  bitmap.Construct(kWidth, kHeight, 1, bitmapGL);
  auto* pen = new OilBrush2GL();
  pen->Construct();
  pen->SetMsgQueue(&queue);
  pen->SetBitmap(&bitmap);
  pen->SetSize(20);
  std::vector<PenEvent> stroke(static_cast<size_t>(events));
  for (int i = 0; i < events; ++i) stroke[static_cast<size_t>(i)] = strokeEvent(i, events);
  for (auto _ : state) {
    for (const PenEvent& e : stroke) {
      RectF rect = {0, 0, 0, 0};
      pen->Draw(&e, &rect);
      benchmark::DoNotOptimize(rect);
    }
  }
  state.SetItemsProcessed(state.iterations() * events);
  state.counters["messages_per_event"] =
      static_cast<double>(queue.posted) / static_cast<double>(state.iterations() * events);
  delete pen;  // its GL object never ran: deleted on this thread
  engine.RunSync([&] { delete bitmapGL; });
}
BENCHMARK(BM_PenThreadEvents)->Arg(500);

void BM_GLThreadPerEvent(benchmark::State& state) {
  const int events = static_cast<int>(state.range(0));
  GLPenEngine engine;
  BitmapGL* bitmapGL = engine.CreateBitmap(kWidth, kHeight, 512, 512);
  Bitmap bitmap;
  bitmap.Construct(kWidth, kHeight, 1, bitmapGL);
  auto* pen = new OilBrush2GL();
  pen->Construct();
  pen->SetMsgQueue(engine.GetQueue());
  pen->SetBitmap(&bitmap);
  pen->SetSize(20);
  engine.WaitIdle();
  for (auto _ : state) {
    for (int i = 0; i < events; ++i) {
      const PenEvent e = strokeEvent(i, events);
      RectF rect = {0, 0, 0, 0};
      pen->Draw(&e, &rect);
    }
    engine.WaitIdle();
  }
  state.SetItemsProcessed(state.iterations() * events);
  delete pen;
  engine.WaitIdle();
  engine.DestroyBitmap(bitmapGL);
}
BENCHMARK(BM_GLThreadPerEvent)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace Quill
BENCHMARK_MAIN();
