// AirBrushPenGL, the airbrush on the pen thread: places spray stamps densely along a smoothed path, each
// turned 137 degrees from the one before, and keeps spraying while the pen rests: every third sample
// that does not move the pen far enough adds stamps pushed around the resting point in a fixed cycle of
// eight directions. Size and alpha come from the settings; pressure and time are not used.
#ifndef PENBRUSH_AIRBRUSHPEN_AIRBRUSH_PEN_H
#define PENBRUSH_AIRBRUSHPEN_AIRBRUSH_PEN_H

#include "penbrush/airbrushpen/gl_airbrush.h"
#include "penbrush/framework/stamp_pen.h"
#include "platform/penengine/zq_path.h"

namespace Quill {

using AirBrushPenReturnCallback = StampReturnCallback<GLAirBrush>;

// The pen's state record, made by Construct.
struct SAirBrushPenGL : StampPenRecord {
  int colour = static_cast<int>(0xFF000000u);
  float size = 10.0f;  // stamp diameter
  ZqPoint lastPoint = {0, 0};
  ZqPoint segmentStart = {0, 0};
  RectF bounds = {0, 0, 0, 0};
  int stampCounter = 0;    // stamps since pen-down: rotation and the resting cycle
  int restingCounter = 0;  // consecutive samples closer than the minimum step
  int lastAction = 1;
  float minimumStep = 10.0f;
  bool singlePoint = true;
  bool drawNext = true;          // pen input: the next accepted sample draws a segment
  bool takeClosePoint = false;   // finger input: alternates within 50
  bool penInput = false;
  bool resting = false;
  bool eraser = false;
  bool curveEnabled = true;  // the spray always follows curves; the setting is not kept
};

class AirBrushPenGL : public StampGLPen<AirBrushPenGL, GLAirBrush, SAirBrushPenGL> {
 public:
  static constexpr const char* kClassName = "AirBrushPenGL";

  // Also sets the spray's colour and size.
  bool Construct() override;
  bool Draw(const PenEvent* event, RectF* rect) override;
  bool RedrawPen(const PenEvent* event, RectF* rect) override;
  using StampGLPen::RedrawPen;  // the list replay
  bool SetSize(float size) override;
  float GetMinSettingValue() override { return 10.0f; }
  float GetMaxSettingValue() override { return 50.0f; }
  bool SetColor(int color) override;
  int GetColor() override;
  bool SetCurveEnabled(bool) override { return false; }
  bool IsCurveEnabled() override { return true; }
  int GetBitmapType() override { return 1; }
  bool GetPenAttribute(PenAttribute attribute) override;

  bool StartPen(const PenEvent* event, RectF* rect);
  bool MovePen(const PenEvent* event, RectF* rect);
  bool EndPen(const PenEvent* event, RectF* rect);
  bool DrawLine(float x, float y);
  void DrawPoint(ZqPoint* centre, float size);
  // Stamps on a segment of length L: one every tenth of the size, at least 1.
  static int GetRepeat(float length, float size);

 private:
  // Stamps along the measured path at i * L / n; returns whether one was drawn.
  bool stampPath();
};

}  // namespace Quill

#endif  // PENBRUSH_AIRBRUSHPEN_AIRBRUSH_PEN_H
