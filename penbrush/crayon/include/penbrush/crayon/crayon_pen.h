// CrayonGL, the crayon on the pen thread: turns each event into a row of crayon stamps along a smoothed
// path. A stamp's size grows with the tilt and with firm pressure, its opacity follows the pressure, it
// carries the averaged pen orientation (which cuts it to a band when the crayon is tilted) and the
// paper position, which a fixed jitter sequence nudges as the stroke goes on.
#ifndef PENBRUSH_CRAYON_CRAYON_PEN_H
#define PENBRUSH_CRAYON_CRAYON_PEN_H

#include "penbrush/crayon/gl_crayon.h"
#include "penbrush/framework/stamp_pen.h"
#include "platform/penengine/zq_path.h"

namespace Quill {

using CrayonPenReturnCallback = StampReturnCallback<GLCrayon>;

// Grows the rectangle by 2 * w + 4 on every side.
void ExtendRectByStrokeWidthGL(RectF* rect, float w);

// The pen's state record, made by Construct.
struct SCrayonGL : StampPenRecord {
  int colour = static_cast<int>(0xFF03A9F4u);  // alpha forced to 0xFF
  float size = 36.0f;
  ZqPoint lastPoint = {0, 0};
  ZqPoint segmentStart = {0, 0};
  ZqPoint paperOffset = {0, 0};
  float pointSize = 0;          // at the end of the last segment
  float alpha = -1.0f;          // at the end of the last segment; below 0 not yet set
  bool curveEnabled = true;     // stored and returned only
  bool eraser = false;
  bool noSegmentYet = true;
  bool acceptToggle = true;
  int lastAction = 1;
  float minDistance = 5.0f;     // size / 5
  float minStep = 5.0f;
  RectF bounds = {0, 0, 0, 0};
  bool replaying = false;
  float tiltWindow[70] = {};
  int tiltIndex = 0;
  float orientationWindow[50] = {};  // unwrapped
  int orientationIndex = 0;
  float lastOrientation = 0;
  int segmentCounter = 0;       // segments since the last paper jitter
  ZqPoint replayDelta = {0, 0};
  int stampCounter = 0;
  int jitterIndex = 0;
  int pressureCounter = 0;
};

class CrayonGL : public StampGLPen<CrayonGL, GLCrayon, SCrayonGL> {
 public:
  static constexpr const char* kClassName = "CrayonGL";

  bool Draw(const PenEvent* event, RectF* rect) override;
  bool RedrawPen(const PenEvent* event, RectF* rect) override;
  using StampGLPen::RedrawPen;  // the list replay
  bool SetSize(float size) override;
  float GetMinSettingValue() override { return 2.0f; }
  float GetMaxSettingValue() override { return 15.0f; }
  int GetBitmapType() override { return 1; }
  bool GetPenAttribute(PenAttribute attribute) override;

  bool StartPen(const PenEvent* event, RectF* rect);
  bool MovePen(const PenEvent* event, RectF* rect);
  bool EndPen(const PenEvent* event, RectF* rect);
  bool drawLine(float x, float y, float pressure, float tilt, float orientation, float dx, float dy);
  void drawPoint(ZqPoint* position, float size, float alpha, float angle, float tilt, float dx, float dy);
  static int getRepeat(float length, float pointSize, float size);
  static float getDp(float from, float to, int n);
  float GetPressureAlpha(float pressure);
  static float AdjustTilt(float tilt);
  static float GetPointSize(float size, float tilt, float pressure);

 private:
  // Window update: the sample's tilt and orientation go into the running windows; gives the tilt
  // factor and the averaged orientation.
  void updateWindows(float tilt, float orientation, float* tiltFactor, float* angle);
  void jitterPaper();
  void fillWindows(float tilt, float orientation);
  // Stamps n times along the measured path from the point size and alpha towards the targets.
  void stampPath(int n, float targetSize, float targetAlpha, float angle, float tiltFactor, float dx, float dy);
};

}  // namespace Quill

#endif  // PENBRUSH_CRAYON_CRAYON_PEN_H
