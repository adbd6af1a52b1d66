// GLWaterColorBrush, the watercolour brush's GL object: adds the pen's rotated pattern stamps into a
// stroke frame buffer that collects the stroke (red coverage, green pigment), then composites that
// buffer into the tile, which it empties first: the brush draws on a layer of its own. One stroke
// buffer, sized by the first bitmap, serves every tile, so the brush draws on one-tile bitmaps.
#ifndef PENBRUSH_WATERCOLORBRUSH_GL_WATERCOLOR_H
#define PENBRUSH_WATERCOLORBRUSH_GL_WATERCOLOR_H

#include "penbrush/framework/stamp_gl.h"
#include "penbrush/watercolorbrush/watercolor_shaders.h"

namespace Quill {

class GLWaterColorBrush
    : public StampLayerGL<GLWaterColorBrush, WaterColorBrushStrokeShader, WaterColorBrushCompositeShader> {
 public:
  static constexpr int kVertexFloats = 9;  // corner offset, texture, centre, sine, cosine, alpha
  static constexpr int kStampFloats = 6 * kVertexFloats;

  GLWaterColorBrush();
  ~GLWaterColorBrush() override;

  void init() override;
  void release() override;
  void setViewport(int x, int y, unsigned width, unsigned height) override;
  void setColor(unsigned color) override;
  void setAlpha(float) override {}
  void addPoint(Vector2<float>, float) override {}
  void draw(FrameBuffer* target) override;
  void setTextureIndex(int) override {}
  void RestoreGLObject() override { setTextures(); }

  // Pen thread.
  void resetPatternAngle() { m_patternAngle = 0; }
  // One stamp of radius r at the centre, turned by the pattern angle, whose opacity falls with the
  // pen's speed; the next stamp is turned 137 degrees further.
  void addPoint(Vector2<float> centre, float r, float speed);
  // Turns the pattern as addPoint does, for a stamp that is left out.
  void turnPattern();
  float getPatternAngle() const { return m_patternAngle; }
  static float StampAlpha(float speed);

  // Messages from the pen.
  void createFrameBuffer(int width, int height);
  void clearFrameBuffer();
  void setEraserEnabled(bool on) { m_eraser = on; }

  void buildTextures(int w, int h);
  void setTextures();
  void copyCurrentLayer() { m_copyPending = true; }
  void drawStroke();
  void drawComposite();

  TextureObject* m_patternTexture = nullptr;
  Vector4<float> m_color{0, 0, 0, 1};
  float m_patternAngle = 0;  // pen thread only
  bool m_eraser = false;
};

}  // namespace Quill

#endif  // PENBRUSH_WATERCOLORBRUSH_GL_WATERCOLOR_H
