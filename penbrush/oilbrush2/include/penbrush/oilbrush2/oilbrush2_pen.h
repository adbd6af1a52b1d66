// OilBrush2GL, the oil brush's pen on the pen thread: keeps the settings and the last eight accepted
// points, thins and densifies incoming points, reports each event's dirty rectangle and posts the GL
// work to its GLOilBrush2 as render messages. It never calls GL.
#ifndef PENBRUSH_OILBRUSH2_OILBRUSH2_PEN_H
#define PENBRUSH_OILBRUSH2_OILBRUSH2_PEN_H

#include "penbrush/oilbrush2/gl_oilbrush2.h"
#include "penbrush/framework/render_msg.h"
#include "penbrush/framework/stamp_pen.h"

namespace Quill {

// The oil brush's Draw scope object: it posts the event's draw message (the brush's geometry travels in
// messages of its own).
using OilBrush2PenReturnCallback = PenReturnCallback;

// The pen's state record, made by Construct.
struct SOilBrush2GL {
  int colour = 0;          // 0xAARRGGBB, alpha forced to 0xFF
  float size = 0;          // pixels
  float step = 0;          // size * 0.07: point spacing and minimum distance between accepted points
  int lastAction = 1;      // of the last accepted event: 0 down, 1 up, 2 move
  int ringIndex = -1;      // slot of the newest point
  int pointCount = 0;      // points accepted in this stroke
  bool eraser = false;
  String advanced;
  RectF bounds = {0, 0, 0, 0};  // the bitmap's rectangle
  PointF ring[8] = {};          // the last eight accepted points, written cyclically
  bool curveEnabled = true;     // the brush always follows curves; the setting is not kept
};

class OilBrush2GL : public StampGLPen<OilBrush2GL, GLOilBrush2, SOilBrush2GL> {
 public:
  static constexpr const char* kClassName = "OilBrush2GL";

  OilBrush2GL();
  ~OilBrush2GL() override;

  // Also sets the brush's colour and size.
  bool Construct() override;
  bool Draw(const PenEvent* event, RectF* rect) override;
  bool RedrawPen(const PenEvent* event, RectF* rect) override;
  using StampGLPen::RedrawPen;  // the list replay
  // Also sets the size again and has the GL object make the brush's frame buffer.
  bool SetBitmap(const Bitmap* bitmap) override;
  bool SetSize(float size) override;
  float GetMinSettingValue() override { return 5.0f; }
  float GetMaxSettingValue() override { return 45.0f; }
  bool SetColor(int color) override;
  bool SetCurveEnabled(bool) override { return true; }
  bool IsCurveEnabled() override { return true; }
  int GetBitmapType() override { return 2; }
  bool GetPenAttribute(PenAttribute attribute) override;

  bool StartPen(const PenEvent* event, RectF* rect);
  bool MovePen(const PenEvent* event, RectF* rect);
  bool EndPen(const PenEvent* event, RectF* rect);
  void AddPoint(const PointF& point, RectF* rect, bool& first);
  static float GetLength(const PointF* a, const PointF* b);
  void SetCorrectRect(RectF* rect) const { ClampToBounds(rect); }

 private:
  // Adds the point to the ring without a distance test and posts endPen.
  void finishStroke(const PenEvent* event, const PointF& point);
  void growAndClamp(RectF* rect) const;
};

}  // namespace Quill

#endif  // PENBRUSH_OILBRUSH2_OILBRUSH2_PEN_H
