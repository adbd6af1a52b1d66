// GLEraser, the GL eraser's GL object: adds the pen's disc stamps into a stroke mask and rewrites the
// tile from a copy of the layer taken when the stroke began, each pixel's alpha reduced by the mask
// times the pen alpha. It does not subscribe to context loss.
#ifndef PENBRUSH_ERASER_GL_ERASER_H
#define PENBRUSH_ERASER_GL_ERASER_H

#include "eraser_shaders.h"
#include "penbrush/framework/stamp_gl.h"

namespace Quill {

class GLEraser : public StampLayerGL<GLEraser, EraserMaskShader, EraserCompositeShader> {
 public:
  static constexpr int kVertexFloats = 3;  // x, y, point size

  GLEraser();
  ~GLEraser() override;

  void init() override;
  void release() override;
  void setViewport(int x, int y, unsigned width, unsigned height) override;
  void setColor(unsigned) override {}
  void setAlpha(float alpha) override { m_alpha = alpha; }
  // Pen thread: one disc of radius r.
  void addPoint(Vector2<float> centre, float r) override;
  void draw(FrameBuffer* target) override;
  void setTextureIndex(int) override {}

  // Messages from the pen.
  void setBitmap(FrameBuffer* target, int width, int height);
  void copyCurrentLayer();

  void drawMask();
  void drawComposite();

  float m_alpha = 0;
};

}  // namespace Quill

#endif  // PENBRUSH_ERASER_GL_ERASER_H
