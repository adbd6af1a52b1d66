// GLOilBrush2, the oil brush's GL object on the engine's GL thread. From the points the pen posts it
// builds a band of quadratic curves through the points' midpoints (stroke geometry, in
// oilbrush2_geometry.cpp) and draws it with an oil-paint model: a 2 x 256 colour profile across the
// brush picks up canvas colour segment by segment and is drawn with a bristle pattern and cap shapes.
// In eraser mode the band is drawn as a mask through which the target is erased.
#ifndef PENBRUSH_OILBRUSH2_GL_OILBRUSH2_H
#define PENBRUSH_OILBRUSH2_GL_OILBRUSH2_H

#include <deque>
#include <vector>

#include "penbrush/oilbrush2/curve_math.h"
#include "penbrush/framework/managed_object.h"
#include "penbrush/oilbrush2/oilbrush2_shaders.h"

namespace Quill {

class GLOilBrush2 : public IPenGL {
 public:
  GLOilBrush2();
  ~GLOilBrush2() override;

  void init() override;
  void release() override;
  void setViewport(int x, int y, unsigned width, unsigned height) override;
  void setColor(unsigned color) override;
  void setAlpha(float) override {}
  void update() override {}
  void addPoint(Vector2<float>, float) override {}
  void clear() override;
  void draw(FrameBuffer* target) override;
  void setTextureIndex(int) override {}
  void RestoreGLObject() override;

  // Messages from the pen.
  void setSize(float size);
  void setBrushColor();
  void makeBrushFrameBuffer();
  void setEraserEnabled(bool on, int width, int height);
  void startPen(Vector2<float> point);
  void movePen(Vector2<float> point);
  void endPen(Vector2<float> point, float orientation);

  // Stroke geometry (oilbrush2_geometry.cpp); public so tests can drive it without GL.
  void cutPen();
  void calcBezierPath(const Vec2& s, const Vec2& c, const Vec2& e);
  void subDivideBezierPath(const Vec2& p0, const Vec2& c, const Vec2& p2, int lo, int hi);
  void checkIntersectPoints(std::vector<Vec4>& left, std::vector<Vec4>& right, int sign);
  void mergePoints(const std::vector<Vec4>& left, const std::vector<Vec4>& right);
  void makeStartVertices(const Vec2& s, const Vec2& e);
  void makeCapVertices(const Vec2& a, const Vec2& b);
  void makePointStrokeVertices(const Vec2& p);

  // Floats per vertex of the stroke and of the dab.
  static constexpr int kStrokeFloats = 6;
  static constexpr int kPointFloats = 8;

  float m_size = 0;
  float m_halfSize = 0;
  Vec4 m_brushColor{0, 0, 0, 1};
  Matrix4<float> m_projection;
  float m_viewportOffsetX = 0;
  float m_viewportOffsetY = 0;
  std::vector<float> m_strokeVertices;
  std::vector<Vec2> m_path;
  std::vector<Vec4> m_leftRungs, m_rightRungs;
  std::deque<Vec4> m_leftHistory, m_rightHistory;
  Vec4 m_lastCleanLeft, m_lastCleanRight;
  int m_foldCount = 0;
  float m_foldCloseness = 0;
  Vec4 m_foldPoint;
  FrameBuffer* m_brushFrameBuffers[2] = {nullptr, nullptr};
  FrameBuffer* m_diffFrameBuffer = nullptr;
  FrameBuffer* m_eraserCopy = nullptr;
  FrameBuffer* m_eraserMask = nullptr;
  int m_profileSource = 0;
  int m_profileTarget = 1;
  bool m_reversalPending = false;
  int m_reversalCountdown = 0;
  GraphicsObject* m_strokeObject = nullptr;
  GraphicsObject* m_pointStrokeObject = nullptr;
  GraphicsObject* m_diffObject = nullptr;
  GraphicsObject* m_brushObject = nullptr;
  GraphicsObject* m_eraserObject = nullptr;
  OilBrush2StrokeShader* m_strokeShader = nullptr;
  OilBrush2PointStrokeShader* m_pointStrokeShader = nullptr;
  OilBrush2DiffShader* m_diffShader = nullptr;
  OilBrush2BrushShader* m_brushShader = nullptr;
  OilBrush2EraserShader* m_eraserShader = nullptr;
  TextureObject* m_brushMergeTexture = nullptr;
  TextureObject* m_strokeTexture = nullptr;
  TextureObject* m_pointStrokeTexture = nullptr;
  TextureObject* m_capTexture = nullptr;
  Vec2 m_points[15];
  Vec2 m_midpoints[15];
  Vec2 m_prevNormal, m_curNormal;
  bool m_firstSegment = false;
  int m_pointCount = 0;
  float m_taper = 0;
  float m_distance = 0;
  int m_capState = 0;
  bool m_cutPending = false;
  int m_lastTurnSign = 0;
  int m_earlierTurnSign = 0;
  float m_dabOrientation = 0;
  bool m_eraser = false;
  bool m_dabPending = false;

 private:
  void uploadTextures();
  float taperedWidth() const;
  void pushVertex(const Vec2& p, float column, float distance, float cap, float side);
  void drawDab(FrameBuffer* into);
  void drawBatch(FrameBuffer* target, FrameBuffer* into, int first, int count, float textureWidth,
                 float textureHeight);
  void drawEraserQuad(bool copy, FrameBuffer* target);
};

}  // namespace Quill

#endif  // PENBRUSH_OILBRUSH2_GL_OILBRUSH2_H
