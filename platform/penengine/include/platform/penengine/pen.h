// The engine's pen classes that the plug-ins implement: the GL object base IPenGLImpl, the pen base Pen,
// the GL pen base IGLBasedPen and the pen selector IPenSelecter with the table that maps Java's 32-bit
// selector handles to selectors.
#ifndef PLATFORM_PENENGINE_PEN_H
#define PLATFORM_PENENGINE_PEN_H

#include <cstdint>
#include <vector>

#include "platform/penengine/bitmap.h"
#include "platform/penengine/gl_queue.h"
#include "platform/penengine/pen_event.h"
#include "platform/penengine/quill_math.h"
#include "platform/penengine/quill_types.h"

namespace Quill {

// A brush's GL object: lives on the GL thread, where the engine calls init() and release().
class IPenGLImpl {
 public:
  IPenGLImpl();
  virtual ~IPenGLImpl();
  IPenGLImpl(const IPenGLImpl&) = delete;
  IPenGLImpl& operator=(const IPenGLImpl&) = delete;

  virtual void init() = 0;
  virtual void release() = 0;
  virtual void setViewport(int x, int y, unsigned width, unsigned height) = 0;
  virtual void setColor(unsigned color) = 0;
  virtual void setAlpha(float alpha) = 0;
  virtual void update() = 0;
  virtual void setReferenceBitmap(FrameBuffer* reference);
  virtual void addPoint(Vector2<float> point, float pressure) = 0;
  virtual void clear() = 0;
  virtual void draw(FrameBuffer* target) = 0;
  virtual void setTextureIndex(int index) = 0;
  virtual void ReleaseGLObject();
  virtual void RestoreGLObject();

  void setRedrawState(bool redraw) { m_redraw = redraw; }
  bool getRedrawState() const { return m_redraw; }
  const RectF& getRedrawRect() const { return m_redrawRect; }
  void setRedrawRect(const RectF& rect) { m_redrawRect = rect; }

  // 0xAARRGGBB to components in 0..1.
  static void converToRGBA(unsigned color, float* r, float* g, float* b, float* a);
  // Drawing into the tile whose offset is (x, y) = (-tile left, -tile top); see README.md.
  void startTiledRendering(int x, int y);
  void stopTiledRendering();
  int getTileOffsetX() const { return m_tileOffsetX; }
  int getTileOffsetY() const { return m_tileOffsetY; }
  bool isTiledRendering() const { return m_tiled; }
  void setBackgroundOffset(int x, int y);

  // Engine bookkeeping, GL thread only: whether init() ran.
  bool m_engineInitialized = false;

 protected:
  bool m_redraw = false;
  RectF m_redrawRect = {0, 0, 0, 0};
  bool m_tiled = false;
  int m_tileOffsetX = 0;
  int m_tileOffsetY = 0;
  int m_backgroundOffsetX = 0;
  int m_backgroundOffsetY = 0;
};

// The pen interface: 34 virtual slots, each with a neutral default.
class Pen {
 public:
  enum PenAttribute {
    ATTRIBUTE_PRESSURE = 0,
    ATTRIBUTE_TILT = 1,
    ATTRIBUTE_GL_BITMAP = 2,
    ATTRIBUTE_CURVE = 3,
    ATTRIBUTE_FIXED_WIDTH = 4,
    ATTRIBUTE_CPU_ERASER = 5,
    ATTRIBUTE_REPLAY = 6,
  };

  Pen();
  virtual ~Pen();
  Pen(const Pen&) = delete;
  Pen& operator=(const Pen&) = delete;

  virtual bool Construct();
  virtual void OnLoad(void* context);
  virtual void OnUnload();
  virtual bool SetProperty(const Bundle* bundle);
  virtual bool GetProperty(Bundle* bundle);
  virtual bool Draw(const PenEvent* event, RectF* rect);
  virtual bool RedrawPen(const PenEvent* event, RectF* rect);
  virtual bool RedrawPen(const List* events, RectF* rect);
  virtual bool SetBitmap(const Bitmap* bitmap);
  virtual const void* GetBitmap();
  virtual bool SetReferenceBitmap(const Bitmap* bitmap);
  virtual bool SetSize(float size);
  virtual float GetSize();
  virtual float GetMinSettingValue();
  virtual float GetMaxSettingValue();
  virtual bool SetColor(int color);
  virtual int GetColor();
  virtual bool SetCurveEnabled(bool enabled);
  virtual bool IsCurveEnabled();
  virtual bool SetEraserEnabled(bool enabled);
  virtual bool IsEraserEnabled();
  virtual bool SetScreenResolution(int width, int height);
  // times are 32-bit: Java hands them over as an int[].
  virtual RectF GetStrokeRect(PointF* points, float* pressures, int32_t* times, int count, float size,
                              bool flag, String* advanced);
  virtual bool SetAdvancedSetting(const String* setting);
  virtual const String* GetAdvancedSetting();
  virtual bool SetFixedWidthEnabled(bool enabled);
  virtual bool IsFixedWidthEnabled();
  virtual bool SetFixedWidth(float width);
  virtual float GetFixedWidth();
  virtual int GetBitmapType();
  virtual int GetReferenceBitmapType();
  virtual bool GetPenAttribute(PenAttribute attribute);
};

// A pen that renders through a GL object on a GL thread. Owns its GL object (see README.md).
class IGLBasedPen : public Pen {
 public:
  IGLBasedPen();
  ~IGLBasedPen() override;

  // Stroke rectangle: the points' bounding box grown by half the size; empty without points.
  RectF GetStrokeRect(PointF* points, float* pressures, int32_t* times, int count, float size, bool flag,
                      String* advanced) override;
  const void* GetBitmap() override { return m_glBitmap; }

  // Gives the pen its GL thread's queue; posts the GL object's init() there.
  void SetMsgQueue(IGLMsgQueue* queue);
  IGLMsgQueue* GetMsgQueue() const { return m_queue; }
  IPenGLImpl* GetGLImpl() const { return m_glImpl; }
  BitmapGL* GetGLBitmap() const { return m_glBitmap; }

 protected:
  // Keeps the bitmap's GL part (the wrapper itself may be a local of the caller); null clears it.
  void _SetGLBitmap(const Bitmap* bitmap);
  // Keeps the colour and hands it to the GL object: setColor(colour), then setAlpha(alpha / 255).
  void _SetGLPenColor(int color);
  void _SetGLPenAlpha(int alpha);
  // Keeps the rectangle and hands it to the GL object as its redraw rectangle.
  void _SetGLPenRect(const RectF& rect);
  void SetGLImpl(IPenGLImpl* impl) { m_glImpl = impl; }

  BitmapGL* m_glBitmap = nullptr;
  IPenGLImpl* m_glImpl = nullptr;
  IGLMsgQueue* m_queue = nullptr;
  int m_penColor = 0;
  RectF m_penRect = {0, 0, 0, 0};

 private:
  // The queue on which messages about the GL object go: the pen's, else the bitmap's.
  IGLMsgQueue* glQueue() const;
};

// The object Java holds: it owns the pens and forwards slots 3 to 33 to the active pen.
class IPenSelecter {
 public:
  IPenSelecter();
  virtual ~IPenSelecter();
  IPenSelecter(const IPenSelecter&) = delete;
  IPenSelecter& operator=(const IPenSelecter&) = delete;

  virtual bool Construct() = 0;
  virtual void OnLoad(void* context);
  virtual void OnUnload();
  virtual bool SetProperty(const Bundle* bundle);
  virtual bool GetProperty(Bundle* bundle);
  virtual bool Draw(const PenEvent* event, RectF* rect);
  virtual bool RedrawPen(const PenEvent* event, RectF* rect);
  virtual bool RedrawPen(const List* events, RectF* rect);
  virtual bool SetBitmap(const Bitmap* bitmap);
  virtual const void* GetBitmap();
  virtual bool SetReferenceBitmap(const Bitmap* bitmap);
  virtual bool SetSize(float size);
  virtual float GetSize();
  virtual float GetMinSettingValue();
  virtual float GetMaxSettingValue();
  virtual bool SetColor(int color);
  virtual int GetColor();
  virtual bool SetCurveEnabled(bool enabled);
  virtual bool IsCurveEnabled();
  virtual bool SetEraserEnabled(bool enabled);
  virtual bool IsEraserEnabled();
  virtual bool SetScreenResolution(int width, int height);
  virtual RectF GetStrokeRect(PointF* points, float* pressures, int32_t* times, int count, float size,
                              bool flag, String* advanced);
  virtual bool SetAdvancedSetting(const String* setting);
  virtual const String* GetAdvancedSetting();
  virtual bool SetFixedWidthEnabled(bool enabled);
  virtual bool IsFixedWidthEnabled();
  virtual bool SetFixedWidth(float width);
  virtual float GetFixedWidth();
  virtual int GetBitmapType();
  virtual int GetReferenceBitmapType();
  virtual bool GetPenAttribute(Pen::PenAttribute attribute);
  virtual bool ConstructGL(IGLMsgQueue* queue) = 0;

  // The engine's entry when a GL thread takes the selector: ConstructGL, then the new GL pen becomes
  // the active pen with the previous active pen's size, colour and eraser mode, unless the CPU pen is
  // active (it stays so until SetBitmap brings a GL bitmap).
  bool AttachGL(IGLMsgQueue* queue);
  Pen* GetActivePen() const { return m_activePen; }
  Pen* GetCPUPen() const { return m_cpuPen; }
  Pen* GetGLPen() const { return m_glPen; }

  // Java's handles: 32-bit ints that are never reused; 0 is never a handle.
  static int32_t RegisterHandle(IPenSelecter* selector);
  static IPenSelecter* FromHandle(int32_t handle);
  // Forgets the handle and returns its selector (null when unknown).
  static IPenSelecter* UnregisterHandle(int32_t handle);

 protected:
  Pen* m_cpuPen = nullptr;
  Pen* m_activePen = nullptr;
  Pen* m_glPen = nullptr;

 private:
  // Makes the pen the active one, with the size, colour and eraser mode of the pen active before.
  void activate(Pen* pen);
  std::vector<Pen*> m_retiredPens;  // pens the selector no longer points at, still owned
};

}  // namespace Quill

#endif  // PLATFORM_PENENGINE_PEN_H
