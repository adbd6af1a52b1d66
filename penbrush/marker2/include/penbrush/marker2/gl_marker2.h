// GLMarker2, the highlighter's GL object: draws the pen's round stamps as point sprites into a mask
// frame buffer with maximum blending, so overlapping stamps never darken, then composites the pen
// colour through the mask into the tile, which it empties first (or, in eraser mode, fades a copy of
// the layer under the mask). One mask, sized by the first bitmap, serves every tile, so the brush draws
// on one-tile bitmaps. It does not subscribe to context loss.
#ifndef PENBRUSH_MARKER2_GL_MARKER2_H
#define PENBRUSH_MARKER2_GL_MARKER2_H

#include "penbrush/marker2/marker2_shaders.h"
#include "penbrush/framework/stamp_gl.h"

namespace Quill {

class GLMarker2 : public StampLayerGL<GLMarker2, Marker2MaskShader, Marker2CompositeShader> {
 public:
  static constexpr int kVertexFloats = 3;  // centre x, centre y, point size

  GLMarker2();
  ~GLMarker2() override;

  void init() override;
  void release() override;
  void setViewport(int x, int y, unsigned width, unsigned height) override;
  void setColor(unsigned color) override;
  void setAlpha(float alpha) override;
  // Pen thread: one disc of radius r.
  void addPoint(Vector2<float> centre, float r) override;
  void draw(FrameBuffer* target) override;
  void setTextureIndex(int) override {}

  // Messages from the pen.
  void setBitmap(FrameBuffer* layer, int width, int height);
  void copyCurrentLayer();
  void setEraserEnabled(bool on) { m_eraser = on; }

  void drawMask();
  void drawComposite();

  float m_alpha = 0;
  Vector4<float> m_color{0, 0, 0, 0};
  bool m_eraser = false;
};

}  // namespace Quill

#endif  // PENBRUSH_MARKER2_GL_MARKER2_H
