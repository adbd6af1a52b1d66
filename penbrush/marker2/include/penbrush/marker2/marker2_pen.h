// Marker2GL, the highlighter on the pen thread: places round stamps of one fixed size along a
// midpoint-smoothed path, without pressure, time or speed, and writes them into the event's vertex
// buffer of its GLMarker2. Every draw recomposites the whole stroke, so every Draw reports the stroke's
// rectangle so far.
#ifndef PENBRUSH_MARKER2_MARKER2_PEN_H
#define PENBRUSH_MARKER2_MARKER2_PEN_H

#include "penbrush/marker2/gl_marker2.h"
#include "penbrush/framework/stamp_pen.h"
#include "platform/penengine/zq_path.h"

namespace Quill {

using Marker2ReturnCallback = StampReturnCallback<GLMarker2>;

// The pen's state record, made by Construct.
struct SMarker2GL : StampPenRecord {
  int colour = static_cast<int>(0xFF000000u);  // an alpha of 0 is stored as 1
  float size = 40.0f;                           // stamp diameter
  bool firstPoint = false;  // after pen-down until the first accepted move point
  bool takeClosePoint = false;
  int lastAction = 1;
  ZqPoint lastPoint = {0, 0};
  ZqPoint segmentStart = {0, 0};
  RectF bounds = {0, 0, 0, 0};
  float thinningDistance = 5.0f;  // resolution x 1.25
  RectF strokeRect = {0, 0, 0, 0};
  float minimumStepFactor = 0;  // never set otherwise: no point is too close to be taken
  bool eraser = false;
  float resolution = 4.0f;  // min(screen width, height) / 360
  bool curveEnabled = true;  // a highlighter always follows curves; the setting is not kept
};

class Marker2GL : public StampGLPen<Marker2GL, GLMarker2, SMarker2GL> {
 public:
  static constexpr const char* kClassName = "Marker2GL";

  bool Construct() override;
  bool Draw(const PenEvent* event, RectF* rect) override;
  bool RedrawPen(const PenEvent* event, RectF* rect) override;
  using StampGLPen::RedrawPen;  // the list replay
  // Also gives the GL object its mask.
  bool SetBitmap(const Bitmap* bitmap) override;
  float GetMinSettingValue() override { return 1.0f; }
  float GetMaxSettingValue() override { return 30.0f; }
  bool SetColor(int color) override;
  int GetColor() override;
  bool SetCurveEnabled(bool) override { return false; }
  bool IsCurveEnabled() override { return true; }
  bool SetScreenResolution(int width, int height) override;
  int GetBitmapType() override { return 1; }
  bool GetPenAttribute(PenAttribute attribute) override;

  bool StartPen(const PenEvent* event, RectF* rect);
  bool MovePen(const PenEvent* event, RectF* rect);
  bool EndPen(const PenEvent* event, RectF* rect);
  bool drawLine(float x, float y);
  void drawPoint(const ZqPoint* centre, float radius);
  // Stamps on a segment of length L: fewer as the size grows, never fewer than 3.
  static int getRepeat(float length, float size);
  void SetCorrectRect(RectF* rect) { ClampToBounds(rect); }
  void PostEraserSwitch(bool on);

 private:
  // Discs along the measured path at i * L / n; each position joins `rect` when one is given.
  bool stampPath(RectF* rect);
  float thinningFor(const PenEvent* event) const;
};

}  // namespace Quill

#endif  // PENBRUSH_MARKER2_MARKER2_PEN_H
