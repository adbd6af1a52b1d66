// OilBrush2GL, the oil brush's pen on the pen thread: keeps the settings and the last eight accepted
// points, thins and densifies incoming points, reports each event's dirty rectangle and posts the GL
// work to its GLOilBrush2 as render messages. It never calls GL.
#ifndef PENBRUSH_OILBRUSH2_OILBRUSH2_PEN_H
#define PENBRUSH_OILBRUSH2_OILBRUSH2_PEN_H

#include "pen.h"
#include "render_msg.h"

namespace Quill {

class GLOilBrush2;

// The oil brush's Draw scope object: it posts the event's draw message (the brush's geometry travels in
// messages of its own).
using OilBrush2PenReturnCallback = PenReturnCallback;

class OilBrush2GL : public IGLBasedPen {
 public:
  // The pen's state record, made by Construct.
  struct State {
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
  };

  OilBrush2GL();
  ~OilBrush2GL() override;

  bool Construct() override;
  void OnLoad(void*) override {}
  void OnUnload() override {}
  bool SetProperty(const Bundle*) override { return true; }
  bool GetProperty(Bundle*) override { return true; }
  bool Draw(const PenEvent* event, RectF* rect) override;
  bool RedrawPen(const PenEvent* event, RectF* rect) override;
  bool RedrawPen(const List*, RectF*) override { return true; }
  bool SetBitmap(const Bitmap* bitmap) override;
  bool SetReferenceBitmap(const Bitmap*) override { return true; }
  bool SetSize(float size) override;
  float GetSize() override;
  float GetMinSettingValue() override { return 5.0f; }
  float GetMaxSettingValue() override { return 45.0f; }
  bool SetColor(int color) override;
  int GetColor() override;
  bool SetCurveEnabled(bool) override { return true; }
  bool IsCurveEnabled() override { return true; }
  bool SetEraserEnabled(bool enabled) override;
  bool IsEraserEnabled() override;
  bool SetScreenResolution(int, int) override { return true; }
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
  void AddPoint(const PointF& point, RectF* rect, bool& first);
  static float GetLength(const PointF* a, const PointF* b);
  void SetCorrectRect(RectF* rect) const;

  const State* GetState() const { return m; }
  GLOilBrush2* gl() const;

 private:
  bool hasGL() const { return m_queue != nullptr && m_glImpl != nullptr; }
  // Adds the point to the ring without a distance test and posts endPen.
  void finishStroke(const PenEvent* event, const PointF& point);
  void growAndClamp(RectF* rect) const;

  State* m = nullptr;
};

}  // namespace Quill

#endif  // PENBRUSH_OILBRUSH2_OILBRUSH2_PEN_H
