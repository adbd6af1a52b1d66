// The stamp brushes' pen-thread cost per move event (four historical samples and the current one) over
// a long stroke, against the budget of a tenth of a 240 Hz stylus interval (0.42 ms). The queue runs
// the buffer hand-overs and deletions at once on the posting thread and drops the draw messages, so
// the GL thread costs nothing here. The CPU eraser's cost per move event on a 1080 x 1920 bitmap, where
// it draws into the pixels itself, against 1 ms. Apart from that, for the two brushes that composite a
// stroke buffer over the whole tile at every draw: the wall time per event with the GL thread of the
// engine on Mesa drawing each draw message before the next event (one 1080 x 1920 tile); the same for
// the airbrush, whose 150-pixel quads overlap about ten deep. The airbrush's pen side also for a pen
// resting 10 s at 240 Hz, spraying every third sample.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "penbrush/airbrushpen/airbrush_pen.h"
#include "penbrush/brushpen/brushpen_pen.h"
#include "penbrush/crayon/crayon_pen.h"
#include "penbrush/eraser/eraser_skia.h"
#include "platform/penengine/gl_engine.h"
#include "penbrush/marker2/marker2_pen.h"
#include "penbrush/watercolorbrush/watercolor_pen.h"

namespace Quill {
namespace {

class HandOverQueue : public IGLMsgQueue {
 public:
  bool Post(IRenderMsg* msg) override {
    if (msg->m_type == 3 || msg->m_type == 10) msg->run();  // deletions and hand-overs: no GL in them
    delete msg;
    return true;
  }
  bool IsGLThread() const override { return false; }
  int GetPendingCount() const override { return 0; }
};

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;

// A stroke of `events` events going round a circle, five samples each, 1 ms and 4.8 pixels apart.
std::vector<PenEvent> longStroke(int events) {
  std::vector<PenEvent> stroke(static_cast<size_t>(events));
  auto at = [](int k, float* x, float* y) {
    *x = 540 + 400 * std::cos(k * 0.012f);
    *y = 960 + 400 * std::sin(k * 0.012f);
  };
  int k = 0;
  for (int i = 0; i < events; ++i) {
    PenEvent& e = stroke[static_cast<size_t>(i)];
    const int action = i == 0 ? PenEvent::ACTION_DOWN : (i == events - 1 ? PenEvent::ACTION_UP : PenEvent::ACTION_MOVE);
    float x, y;
    if (action == PenEvent::ACTION_MOVE) {
      for (int h = 0; h < 4; ++h, ++k) {
        at(k, &x, &y);
        e.AddHistory(x, y, 0.8f, 0.4f, 0.3f, 1000 + 1000 * k);
      }
    }
    at(k, &x, &y);
    PenEvent current;
    current.Construct(action, 2, 1000, 1000 + 1000 * k, x, y, x, y, 0.8f, 0.4f, 0.3f);
    for (int h = 0; h < e.getHistorySize(); ++h)
      current.AddHistory(e.getHistoricalX(h), e.getHistoricalY(h), 0.8f, 0.4f, 0.3f, e.getHistoricalEventTime(h));
    e = current;
    ++k;
  }
  return stroke;
}

template <class Pen>
void BM_MoveEvents(benchmark::State& state) {
  const int events = static_cast<int>(state.range(0));
  GLPenEngine engine;
  HandOverQueue queue;
  BitmapGL* bitmapGL = nullptr;
  engine.RunSync([&] { bitmapGL = new BitmapGL(&queue, kWidth, kHeight, 512, 512); });
  Bitmap bitmap;
  bitmap.Construct(kWidth, kHeight, 1, bitmapGL);
  auto* pen = new Pen();
  pen->Construct();
  // The bitmap first: with no queue yet the pen posts no GL work (frame buffers) that this queue would
  // run off the GL thread.
  pen->SetBitmap(&bitmap);
  pen->SetMsgQueue(&queue);
  pen->SetSize(static_cast<float>(state.range(1)));
  const std::vector<PenEvent> stroke = longStroke(events);
  int64_t floats = 0;
  for (auto _ : state) {
    for (const PenEvent& e : stroke) {
      RectF rect = {0, 0, 0, 0};
      pen->Draw(&e, &rect);
      benchmark::DoNotOptimize(rect);
      // The hand-over ran at once: the GL object holds this event's vertices.
      if (pen->gl()->GetGPUData() != nullptr) floats += static_cast<int64_t>(pen->gl()->GetGPUData()->size());
    }
  }
  state.SetItemsProcessed(state.iterations() * events);
  state.counters["floats_per_event"] = static_cast<double>(floats) / static_cast<double>(state.iterations() * events);
  // Seconds per event, to set against the budget of 1 / 2400 s.
  state.counters["s_per_event"] = benchmark::Counter(static_cast<double>(state.iterations() * events),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  delete pen;  // its GL object never reached a GL thread: deleted here
  engine.RunSync([&] { delete bitmapGL; });
}
BENCHMARK_TEMPLATE(BM_MoveEvents, BrushPenGL)->Args({1000, 12})->Args({1000, 20});
BENCHMARK_TEMPLATE(BM_MoveEvents, CrayonGL)->Args({1000, 10})->Args({1000, 2});
BENCHMARK_TEMPLATE(BM_MoveEvents, WaterColorBrushGL)->Args({1000, 10})->Args({1000, 30});
BENCHMARK_TEMPLATE(BM_MoveEvents, Marker2GL)->Args({1000, 12})->Args({1000, 30});

BENCHMARK_TEMPLATE(BM_MoveEvents, AirBrushPenGL)->Args({1000, 150})->Args({1000, 30});

// A pen resting at one point: 2400 events (10 s at 240 Hz), each a sample within a pixel of it.
std::vector<PenEvent> restingPen(int events) {
  std::vector<PenEvent> samples(static_cast<size_t>(events));
  for (int i = 0; i < events; ++i) {
    const int action = i == 0 ? PenEvent::ACTION_DOWN : (i == events - 1 ? PenEvent::ACTION_UP : PenEvent::ACTION_MOVE);
    const float x = 540 + 0.3f * static_cast<float>(i % 3), y = 960 + 0.2f * static_cast<float>(i % 5);
    samples[static_cast<size_t>(i)].Construct(action, 2, 0, 4167 * i, x, y, x, y, 0.8f, 0.4f, 0.3f);
  }
  return samples;
}

void BM_AirBrushResting(benchmark::State& state) {
  GLPenEngine engine;
  HandOverQueue queue;
  BitmapGL* bitmapGL = nullptr;
  engine.RunSync([&] { bitmapGL = new BitmapGL(&queue, kWidth, kHeight, 512, 512); });
  Bitmap bitmap;
  bitmap.Construct(kWidth, kHeight, 1, bitmapGL);
  auto* pen = new AirBrushPenGL();
  pen->Construct();
  pen->SetBitmap(&bitmap);
  pen->SetMsgQueue(&queue);
  const std::vector<PenEvent> samples = restingPen(2400);
  int64_t floats = 0;
  for (auto _ : state) {
    for (const PenEvent& e : samples) {
      RectF rect = {0, 0, 0, 0};
      pen->Draw(&e, &rect);
      if (pen->gl()->GetGPUData() != nullptr) floats += static_cast<int64_t>(pen->gl()->GetGPUData()->size());
    }
  }
  const double events = static_cast<double>(state.iterations()) * static_cast<double>(samples.size());
  state.SetItemsProcessed(static_cast<int64_t>(events));
  state.counters["floats_per_event"] = static_cast<double>(floats) / events;
  state.counters["s_per_event"] = benchmark::Counter(events, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  delete pen;
  engine.RunSync([&] { delete bitmapGL; });
}
BENCHMARK(BM_AirBrushResting);

template <class Pen>
void BM_GLDrawMessages(benchmark::State& state) {
  const int events = static_cast<int>(state.range(0));
  GLPenEngine engine;
  if (!engine.ok()) {
    state.SkipWithError(engine.error().c_str());
    return;
  }
  BitmapGL* bitmapGL = engine.CreateBitmap(kWidth, kHeight, kWidth, kHeight);
  Bitmap bitmap;
  bitmap.Construct(kWidth, kHeight, 1, bitmapGL);
  auto* pen = new Pen();
  pen->Construct();
  pen->SetMsgQueue(engine.GetQueue());
  pen->SetBitmap(&bitmap);
  pen->SetSize(static_cast<float>(state.range(1)));
  const std::vector<PenEvent> stroke = longStroke(events);
  engine.WaitIdle();
  for (auto _ : state) {
    for (const PenEvent& e : stroke) {
      RectF rect = {0, 0, 0, 0};
      pen->Draw(&e, &rect);
      engine.WaitIdle();
    }
  }
  state.SetItemsProcessed(state.iterations() * events);
  state.counters["s_per_event"] = benchmark::Counter(static_cast<double>(state.iterations() * events),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  delete pen;
  engine.WaitIdle();
  engine.DestroyBitmap(bitmapGL);
}
BENCHMARK_TEMPLATE(BM_GLDrawMessages, WaterColorBrushGL)->Args({200, 10})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(BM_GLDrawMessages, AirBrushPenGL)->Args({200, 150})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(BM_GLDrawMessages, Marker2GL)->Args({200, 12})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CpuEraserMoveEvents(benchmark::State& state) {
  const int events = static_cast<int>(state.range(0));
  std::vector<uint8_t> pixels(static_cast<size_t>(kWidth) * kHeight * 4, 0xFF);
  Bitmap bitmap;
  bitmap.Construct(pixels.data(), kWidth, kHeight, kWidth * 4, 1, false, false);
  EraserSkia pen;
  pen.Construct();
  pen.SetBitmap(&bitmap);
  pen.SetSize(static_cast<float>(state.range(1)));
  const std::vector<PenEvent> stroke = longStroke(events);
  for (auto _ : state) {
    for (const PenEvent& e : stroke) {
      RectF rect = {0, 0, 0, 0};
      pen.Draw(&e, &rect);
      benchmark::DoNotOptimize(rect);
    }
  }
  state.SetItemsProcessed(state.iterations() * events);
  state.counters["s_per_event"] = benchmark::Counter(static_cast<double>(state.iterations() * events),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CpuEraserMoveEvents)->Args({1000, 30});

}  // namespace
}  // namespace Quill
BENCHMARK_MAIN();
