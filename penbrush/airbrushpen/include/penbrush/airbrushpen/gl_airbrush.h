// GLAirBrush, the airbrush's GL object: draws the pen's rotated spray stamps straight onto the tile
// with normal alpha blending, so paint builds up where the pen stays; in eraser mode the event's stamps
// go into a mask through which the tile is rewritten from a copy of itself.
#ifndef PENBRUSH_AIRBRUSHPEN_GL_AIRBRUSH_H
#define PENBRUSH_AIRBRUSHPEN_GL_AIRBRUSH_H

#include "penbrush/airbrushpen/airbrush_shaders.h"
#include "penbrush/framework/stamp_gl.h"

namespace Quill {

class GLAirBrush : public StampPenGL<GLAirBrush, AirBrushShader, AirBrushEraserShader> {
 public:
  static constexpr int kVertexFloats = 8;  // corner offset, texture, centre, sine, cosine
  static constexpr int kStampFloats = 6 * kVertexFloats;

  GLAirBrush();
  ~GLAirBrush() override;

  void init() override;
  void release() override;
  void setViewport(int x, int y, unsigned width, unsigned height) override;
  void setColor(unsigned color) override;
  void setAlpha(float alpha) override;
  void update() override;
  void addPoint(Vector2<float>, float) override {}
  void clear() override;
  void draw(FrameBuffer* target) override;
  void setTextureIndex(int) override {}
  void RestoreGLObject() override;

  // Pen thread: the buffer being filled, and one stamp of radius r turned by `angle` degrees.
  void setBuffer(std::vector<float>* buffer);
  void addPoint(Vector2<float> centre, float r, float angle);

  // Messages from the pen.
  void sendDataToGPU(std::vector<float>* data, float pointOffset);
  void setEraserEnabled(bool on, int width, int height);

  void buildTextures(int w, int h);

  // For StampPenGL.
  bool UseStampShader();
  void LogEraserMode() {}

  Vector4<float> m_color{0, 0, 0, 1};
  TextureObject* m_sprayTexture = nullptr;
};

}  // namespace Quill

#endif  // PENBRUSH_AIRBRUSHPEN_GL_AIRBRUSH_H
