// GLCrayon, the crayon's GL object: draws the pen's stamps as point sprites masked by one of three stamp
// images, with their opacity from a tiling paper texture, cut to a band along the pen orientation when
// the crayon is tilted.
#ifndef PENBRUSH_CRAYON_GL_CRAYON_H
#define PENBRUSH_CRAYON_GL_CRAYON_H

#include "penbrush/crayon/crayon_shaders.h"
#include "penbrush/framework/stamp_gl.h"

namespace Quill {

class GLCrayon : public StampPenGL<GLCrayon, CrayonShader, CrayonEraserShader> {
 public:
  // Floats per stamp vertex: position and replay delta, size, alpha, tilt factor and stamp image,
  // direction and paper offset.
  static constexpr int kVertexFloats = 12;

  GLCrayon();
  ~GLCrayon() override;

  void init() override;
  void release() override;
  void setColor(unsigned color) override;
  void setAlpha(float) override {}
  // Appends (x, y, radius) to the buffer being filled; the pen uses the stamp form below.
  void addPoint(Vector2<float> point, float radius) override;
  void setTextureIndex(int) override {}
  void RestoreGLObject() override;

  // Pen thread: one stamp; v = position, replay delta, direction, paper offset.
  void addPoint(const Vector2<float>* v, float size, float alpha, float tilt, int stampIndex);

  void setEraserEnabled(bool on, int width, int height);
  void buildTextures(int w, int h);
  void setTextures(int w, int h);

  // For StampPenGL.
  bool UseStampShader();
  void LogEraserMode() {}

  Vector4<float> m_color{0, 0, 0, 1};
  TextureObject* m_paperTexture = nullptr;
  TextureObject* m_stampTexture = nullptr;
};

}  // namespace Quill

#endif  // PENBRUSH_CRAYON_GL_CRAYON_H
