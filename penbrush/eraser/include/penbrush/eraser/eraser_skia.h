// EraserSkia, the CPU eraser: erases directly in the pixels of the bitmap it is given, placing soft-edged
// discs along a midpoint-smoothed path and drawing them with a paint that replaces the pixels with the
// paint colour (transparent black unless a colour is set). It runs on the calling thread only.
#ifndef PENBRUSH_ERASER_ERASER_SKIA_H
#define PENBRUSH_ERASER_ERASER_SKIA_H

#include <pthread.h>

#include "platform/penengine/pen.h"
#include "platform/penengine/skia.h"

namespace Quill {

struct SEraser {
  SEraser();
  ~SEraser();
  SEraser(const SEraser&) = delete;
  SEraser& operator=(const SEraser&) = delete;
  SkCanvas* canvas = nullptr;
  SkBitmap bitmap;
  SkPaint paint;
  Bitmap* target = nullptr;
  String advanced;
  SkPathMeasure measure;
  SkPath segmentPath;
  bool noSegmentYet = true;
  int lastAction = 1;
  SkPoint lastPoint = {0, 0};
  SkPoint segmentStart = {0, 0};
  bool acceptToggle = false;
  SkRect bounds = {0, 0, 0, 0};
  float minStep = 5.0f;
  pthread_mutex_t canvasLock;
  bool redrawMode = false;
  SkPath discs;  // not drawn yet
};

class EraserSkia : public Pen {
 public:
  EraserSkia();
  ~EraserSkia() override;

  bool Construct() override;
  void OnLoad(void*) override {}
  void OnUnload() override {}
  bool SetProperty(const Bundle*) override { return true; }
  bool GetProperty(Bundle*) override { return true; }
  bool Draw(const PenEvent* event, RectF* rect) override;
  bool RedrawPen(const PenEvent* event, RectF* rect) override;
  bool RedrawPen(const List*, RectF*) override { return true; }
  bool SetBitmap(const Bitmap* bitmap) override;
  const void* GetBitmap() override;
  bool SetReferenceBitmap(const Bitmap*) override { return true; }
  bool SetSize(float size) override;
  float GetSize() override;
  float GetMinSettingValue() override { return 1.0f; }
  float GetMaxSettingValue() override { return 30.0f; }
  bool SetColor(int color) override;
  int GetColor() override;
  bool SetCurveEnabled(bool) override { return false; }
  bool IsCurveEnabled() override { return true; }
  bool SetEraserEnabled(bool) override { return true; }
  bool IsEraserEnabled() override { return false; }
  bool SetScreenResolution(int, int) override { return true; }
  RectF GetStrokeRect(PointF* points, float* pressures, int32_t* times, int count, float size, bool flag,
                      String* advanced) override;
  bool SetAdvancedSetting(const String*) override { return false; }
  const String* GetAdvancedSetting() override;
  bool SetFixedWidthEnabled(bool) override { return true; }
  bool IsFixedWidthEnabled() override { return true; }
  bool SetFixedWidth(float) override { return true; }
  float GetFixedWidth() override { return 0.0f; }
  int GetBitmapType() override { return 2; }
  int GetReferenceBitmapType() override { return 0; }
  bool GetPenAttribute(PenAttribute attribute) override;

  bool StartPen(const PenEvent* event, RectF* rect);
  bool MovePen(const PenEvent* event, RectF* rect);
  bool EndPen(const PenEvent* event, RectF* rect);
  void drawLine(float x, float y);
  void drawPoint(const SkPoint* position, float radius);
  static int getRepeat(float length, float size);

  const SEraser* GetState() const { return m; }

 private:
  // The checks every event operation makes first.
  bool ready(const PenEvent* event, const RectF* rect, const char* signature);
  // Discs along the measured segment at i * L / n.
  void discsAlongSegment();
  void flush();

  SEraser* m = nullptr;
};

}  // namespace Quill

#endif  // PENBRUSH_ERASER_ERASER_SKIA_H
