// GLBrushPen, the brush pen's GL object: draws the pen's stamps as point sprites, each textured with one
// of seven tip patterns from an atlas, modulated by paper grain and shaded across by the stylus tilt.
#ifndef PENBRUSH_BRUSHPEN_GL_BRUSHPEN_H
#define PENBRUSH_BRUSHPEN_GL_BRUSHPEN_H

#include "penbrush/brushpen/brushpen_shaders.h"
#include "penbrush/framework/stamp_gl.h"

namespace Quill {

class GLBrushPen : public StampPenGL<GLBrushPen, BrushPenShader, BrushPenEraserShader> {
 public:
  // Floats per stamp vertex: position (x, y, point size, tile code), tilt, direction, grain origin.
  static constexpr int kVertexFloats = 10;

  GLBrushPen();
  ~GLBrushPen() override;

  void init() override;
  void release() override;
  void setColor(unsigned color) override;
  void setAlpha(float alpha) override;
  void addPoint(Vector2<float>, float) override {}
  void setTextureIndex(int) override {}
  void RestoreGLObject() override;

  // Pen thread: appends one stamp to the buffer being filled; position.z is the radius, position.w the
  // tip index, alpha 0..255.
  void addPoint(Vector4<float> position, float alpha, Vector2<float> tilt, Vector2<float> direction,
                Vector2<float> grain);

  void buildTextures(int w, int h);
  void setTextures(int w, int h);

  // For StampPenGL: the stamp program with its uniforms and textures; false when it is missing.
  bool UseStampShader();
  void LogEraserMode();

  Vector4<float> m_color{0, 0, 0, 1};
  Vector2<float> m_grainSize{321, 228};
  int m_tilesPerRow = 0;
  TextureObject* m_tipAtlas = nullptr;
  TextureObject* m_grainTexture = nullptr;
};

}  // namespace Quill

#endif  // PENBRUSH_BRUSHPEN_GL_BRUSHPEN_H
