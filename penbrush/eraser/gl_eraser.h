// GLEraser, the GL eraser's GL object: adds the pen's disc stamps into a stroke mask and rewrites the
// tile from a copy of the layer taken when the stroke began, each pixel's alpha reduced by the mask
// times the pen alpha. It does not subscribe to context loss.
#ifndef PENBRUSH_ERASER_GL_ERASER_H
#define PENBRUSH_ERASER_GL_ERASER_H

#include "eraser_shaders.h"
#include "stamp_gl.h"

namespace Quill {

class GLEraser : public IPenGL, public StampHandOver {
 public:
  static constexpr int kVertexFloats = 3;  // x, y, point size

  GLEraser();
  ~GLEraser() override;

  void init() override;
  void release() override;
  void setViewport(int x, int y, unsigned width, unsigned height) override;
  void setColor(unsigned) override {}
  void setAlpha(float alpha) override { m_alpha = alpha; }
  void update() override;
  // Pen thread: one disc of radius r.
  void addPoint(Vector2<float> centre, float r) override;
  void clear() override;
  void draw(FrameBuffer* target) override;
  void setTextureIndex(int) override {}

  // Messages from the pen.
  void sendDataToGPU(std::vector<float>* data, float pointOffset) { receiveGPUData(data, pointOffset); }
  void setBitmap(FrameBuffer* target, int width, int height);
  void copyCurrentLayer();

  void updateQuad(float ua, float ub, float va, float vb);
  void drawMask();
  void drawComposite();

  GraphicsObject* m_stampVertices = nullptr;
  GraphicsObject* m_quadVertices = nullptr;
  TextureObject* m_layerCopy = nullptr;
  FrameBuffer* m_strokeMask = nullptr;
  EraserMaskShader* m_maskShader = nullptr;
  EraserCompositeShader* m_compositeShader = nullptr;
  float m_alpha = 0;
  Matrix4<float> m_projection;
  float m_viewOffsetX = 0;
  float m_viewOffsetY = 0;
  bool m_copyPending = false;
};

}  // namespace Quill

#endif  // PENBRUSH_ERASER_GL_ERASER_H
