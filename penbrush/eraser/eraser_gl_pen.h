// EraserGL, the GL eraser on the pen thread: places round stamps along a midpoint-smoothed path and
// writes them into the event's vertex buffer of its GLEraser; the erasing strength is the pen colour's
// alpha byte.
#ifndef PENBRUSH_ERASER_ERASER_GL_PEN_H
#define PENBRUSH_ERASER_ERASER_GL_PEN_H

#include "gl_eraser.h"
#include "penbrush/framework/stamp_pen.h"
#include "platform/penengine/zq_path.h"

namespace Quill {

using EraserReturnCallback = StampReturnCallback<GLEraser>;

// The pen's state record, made by Construct.
struct SEraserGL : StampPenRecord {
  int colour = 0;  // its alpha byte (at least 1) is the erasing strength
  float size = 40.0f;
  bool noSegmentYet = false;
  int lastAction = 1;
  ZqPoint lastPoint = {0, 0};
  ZqPoint segmentStart = {0, 0};
  bool acceptToggle = false;
  RectF bounds = {0, 0, 0, 0};
  float minStep = 5.0f;
  bool eraser = false;       // not kept: the pen always erases and has no eraser switch
  bool curveEnabled = true;  // not kept: the pen always follows curves
};

class EraserGL : public StampGLPen<EraserGL, GLEraser, SEraserGL> {
 public:
  static constexpr const char* kClassName = "EraserGL";

  bool Draw(const PenEvent* event, RectF* rect) override;
  bool RedrawPen(const PenEvent* event, RectF* rect) override;
  using StampGLPen::RedrawPen;  // the list replay
  // Also gives the GL object the layer it erases.
  bool SetBitmap(const Bitmap* bitmap) override;
  float GetMinSettingValue() override { return 1.0f; }
  float GetMaxSettingValue() override { return 30.0f; }
  bool SetColor(int color) override;
  int GetColor() override;
  bool SetCurveEnabled(bool) override { return false; }
  bool IsCurveEnabled() override { return true; }
  bool SetEraserEnabled(bool) override { return true; }
  bool IsEraserEnabled() override { return false; }
  int GetBitmapType() override { return 2; }
  bool GetPenAttribute(PenAttribute attribute) override;

  bool StartPen(const PenEvent* event, RectF* rect);
  bool MovePen(const PenEvent* event, RectF* rect);
  bool EndPen(const PenEvent* event, RectF* rect);
  void drawLine(float x, float y);
  void drawPoint(const ZqPoint* position, float radius);
  static int getRepeat(float length, float size);
  // The pen has no eraser switch: nothing to tell its GL object.
  void PostEraserSwitch(bool) {}

 private:
  // Discs along the measured path at i * L / n; each position joins `rect` when it is given.
  void stampPath(RectF* rect);
  void postCopyCurrentLayer();
};

}  // namespace Quill

#endif  // PENBRUSH_ERASER_ERASER_GL_PEN_H
