// BrushPenGL, the brush pen on the pen thread: turns each event into a dense row of tip stamps along a
// smoothed path. The stamp radius follows pressure and speed, its opacity falls with speed, every stamp
// is shifted sideways by the stylus tilt and uses one of seven tips in turn. The stamps go into the
// event's vertex buffer of its GLBrushPen, which the scope object hands to the GL thread.
#ifndef PENBRUSH_BRUSHPEN_BRUSHPEN_PEN_H
#define PENBRUSH_BRUSHPEN_BRUSHPEN_PEN_H

#include <cstdint>

#include "penbrush/brushpen/gl_brushpen.h"
#include "penbrush/framework/stamp_pen.h"
#include "penbrush/framework/stamp_reach.h"
#include "platform/penengine/zq_path.h"

namespace Quill {

using BrushPenReturnCallback = StampReturnCallback<GLBrushPen>;

// The pen's state record, made by Construct.
struct SBrushPenGL : StampPenRecord {
  int colour = static_cast<int>(0xFF000000u);  // alpha forced to 0xFF
  float size = 6.0f;
  bool curveEnabled = true;   // stored and returned only
  bool eraser = false;
  bool noSegmentYet = true;
  bool firstMovePending = false;
  bool acceptToggle = true;   // alternating acceptance of close samples; at pen-up cubic or quadratic tail
  int lastAction = 1;         // 0 down, 1 up, 2 move
  ZqPoint segmentStart = {0, 0};
  ZqPoint lastPoint = {0, 0};
  ZqPoint midpoint = {0, 0};
  float width = 0;            // stamp diameter at the end of the last segment
  ZqPoint lastStamp = {0, 0};
  ZqPoint tilt = {0, 0};      // sideways stamp offset per unit of radius
  int alpha = 0;              // 0..255 at the end of the last segment
  int64_t lastTime = 0;
  float speed = 0;
  int stampCounter = 0;       // chooses the tip
  float widthRamp = 1.0f;
  float timeGuess = 1.0f;
  ZqPoint grainOrigin = {0, 0};
  RectF bounds = {0, 0, 0, 0};
  float minStep = 4.0f;
  float minDistance = 4.0f;
  float speedScale = 1.0f;
  float fixedWidth = 0;
  bool fixedWidthEnabled = false;
};

class BrushPenGL : public StampGLPen<BrushPenGL, GLBrushPen, SBrushPenGL> {
 public:
  static constexpr const char* kClassName = "BrushPenGL";

  bool Draw(const PenEvent* event, RectF* rect) override;
  bool RedrawPen(const PenEvent* event, RectF* rect) override;
  using StampGLPen::RedrawPen;  // the list replay
  float GetMinSettingValue() override { return 6.0f; }
  float GetMaxSettingValue() override { return 20.0f; }
  bool SetScreenResolution(int width, int height) override;
  bool SetFixedWidthEnabled(bool enabled) override;
  bool IsFixedWidthEnabled() override;
  bool SetFixedWidth(float width) override;
  float GetFixedWidth() override;
  int GetBitmapType() override { return 1; }
  bool GetPenAttribute(PenAttribute attribute) override;

  bool StartPen(const PenEvent* event, RectF* rect);
  bool MovePen(const PenEvent* event, RectF* rect);
  bool EndPen(const PenEvent* event, RectF* rect);
  bool drawLine(float x, float y, float pressure, long long time);
  void drawPattern(const ZqPoint* position, int alpha, float radius, ZqPoint* direction);
  static int getAlpha(float speed);
  // Width factor of the speed: about 1.007 when slow, 0.673 at 50, 0.34 when fast.
  static double speedFactor(double v);

 private:
  float pressureOf(float pressure, int toolType) const;
  void setTilt(float orientation, float tilt);
  int64_t timeStep(int64_t time);
  // Stamps along the measured path from the current width and alpha towards the targets; `swell` makes
  // the radius grow towards the middle of the path; `lastPosition` gets the last position walked to.
  // Returns false when the path has no length.
  bool stampPath(float targetWidth, int targetAlpha, bool swell, ZqPoint* lastPosition);
  // Where the stamps of that walk can paint into the bitmap.
  StampReach reachOf(float targetWidth, bool swell) const;
};

}  // namespace Quill

#endif  // PENBRUSH_BRUSHPEN_BRUSHPEN_PEN_H
