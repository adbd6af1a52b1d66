// WaterColorBrushGL, the watercolour brush on the pen thread: turns each event into a row of rotated
// pattern stamps along a midpoint-smoothed path, their diameter following the pressure and their
// opacity the pen's speed, and writes them into the event's vertex buffer of its GLWaterColorBrush.
#ifndef PENBRUSH_WATERCOLORBRUSH_WATERCOLOR_PEN_H
#define PENBRUSH_WATERCOLORBRUSH_WATERCOLOR_PEN_H

#include "penbrush/watercolorbrush/gl_watercolor.h"
#include "penbrush/framework/stamp_pen.h"
#include "platform/penengine/zq_path.h"

namespace Quill {

using WaterColorBrushPenReturnCallback = StampReturnCallback<GLWaterColorBrush>;

// The pen's state record, made by Construct.
struct SWaterColorBrushGL : StampPenRecord {
  int colour = static_cast<int>(0xFF000000u);  // alpha forced to 0xFF
  float size = 10.0f;
  ZqPoint lastPoint = {0, 0};
  ZqPoint segmentStart = {0, 0};  // midpoint of the last two accepted points
  int64_t lastTime = 0;
  float speed = 0;                // at the end of the last segment
  float stampDiameter = 0;        // at the end of the last segment
  bool singlePoint = true;        // no segment drawn since pen-down
  bool takeClosePoint = true;
  int lastAction = 1;
  float minimumStep = 0.1f;
  float thinningDistance = 0.1f;
  RectF bounds = {0, 0, 0, 0};
  bool eraser = false;
  float resolutionFactor = 1.0f;
  bool curveEnabled = true;  // the brush always follows curves; the setting is not kept
};

class WaterColorBrushGL : public StampGLPen<WaterColorBrushGL, GLWaterColorBrush, SWaterColorBrushGL> {
 public:
  static constexpr const char* kClassName = "WaterColorBrushGL";

  bool Draw(const PenEvent* event, RectF* rect) override;
  bool RedrawPen(const PenEvent* event, RectF* rect) override;
  bool RedrawPen(const List* events, RectF* rect) override;
  // Also gives the GL object its frame buffer.
  bool SetBitmap(const Bitmap* bitmap) override;
  float GetMinSettingValue() override { return 7.0f; }
  float GetMaxSettingValue() override { return 30.0f; }
  bool SetCurveEnabled(bool) override { return true; }
  bool IsCurveEnabled() override { return true; }
  bool SetScreenResolution(int width, int height) override;
  int GetBitmapType() override { return 1; }
  bool GetPenAttribute(PenAttribute attribute) override;

  bool StartPen(const PenEvent* event, RectF* rect);
  bool MovePen(const PenEvent* event, RectF* rect);
  bool EndPen(const PenEvent* event, RectF* rect);
  bool DrawLine(float x, float y, float pressure, long long time);
  void DrawPoint(ZqPoint* centre, float diameter, float speed);
  // Stamps on a segment of length L: the nearest whole number of spacings of a twelfth of the mean
  // diameter.
  static int GetRepeat(float length, float d0, float d1);
  static float GetDp(float d0, float d1, int n);
  void SetCorrectRect(RectF* rect) { ClampToBounds(rect); }
  void PostEraserSwitch(bool on);

 private:
  // Entry 0 of a recorded stroke acts as its pen-down; returns its pressure.
  float startReplay(const PenEvent* event);
  // Entries 1 on of a recorded stroke, each joining rect, then its closing up event; max p grows.
  void replayStroke(const PenEvent* event, RectF* rect, float* maxPressure);
  // Stamps n times along the measured path from the stored diameter and speed towards d1 and vEnd;
  // each position joins `rect` when one is given. Returns whether one was drawn.
  bool stampPath(int n, float d1, float vEnd, RectF* rect);
  void postClearFrameBuffer();
};

}  // namespace Quill

#endif  // PENBRUSH_WATERCOLORBRUSH_WATERCOLOR_PEN_H
