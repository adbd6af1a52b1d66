// The airbrush's GL object.
#include "penbrush/airbrushpen/gl_airbrush.h"

#include <cmath>

#include "airbrush_pattern.h"
#include "platform/log/platform_log.h"
#include "penbrush/framework/log_tags.h"

namespace Quill {
namespace {

// Turns spray points into textured quads and supplies the colour, texture and shader state to draw
// them with. The pen sets a buffer with setBuffer, addPoint appends the stamps to it, and
// sendDataToGPU takes vertex data over for drawing by the StampPenGL base. UseStampShader reports
// false until both the shader and the texture exist, so init has to come before drawing.
void trace(const char* signature) { platform_log::print(ANDROID_LOG_DEBUG, kGLTag, "GLAirBrush %s", signature); }

}  // namespace

GLAirBrush::GLAirBrush() : StampPenGL(kVertexFloats) {}

GLAirBrush::~GLAirBrush() { platform_log::print(ANDROID_LOG_DEBUG, kGLTag, "%s", "~GLAirBrush"); }

void GLAirBrush::init() {
  trace("virtual void Quill::GLAirBrush::init()");
  // The pair matches the shader's two vec4 attributes, vertex and transform, which together make
  // the 8 floats of kVertexFloats.
  initStampObjects({4, 4}, 4);
  buildTextures(kAirBrushPatternSize, kAirBrushPatternSize);
  Register();
}

void GLAirBrush::release() {
  trace("virtual void Quill::GLAirBrush::release()");
  releaseStampObjects();
  RELEASE_OBJECT(m_sprayTexture);
}

void GLAirBrush::RestoreGLObject() {
  if (m_sprayTexture != nullptr) m_sprayTexture->setData(g_AirBrushPtn, 0);
}

void GLAirBrush::buildTextures(int w, int h) {
  trace("void Quill::GLAirBrush::buildTextures(int, int)");
  // A repeated call keeps the texture already made, even if w or h differ.
  if (m_sprayTexture != nullptr) return;
  m_sprayTexture = GraphicsFactory::createTextureObject(StampTextureDescriptor(w, h));
  // The pattern holds 96 * 96 * 4 = 36864 bytes, so w and h have to match kAirBrushPatternSize.
  m_sprayTexture->setData(g_AirBrushPtn, 0);
  m_sprayTexture->setParameter(4, GL_NEAREST);
  m_sprayTexture->setParameter(5, GL_NEAREST);
}

void GLAirBrush::setViewport(int x, int y, unsigned width, unsigned height) {
  trace("virtual void Quill::GLAirBrush::setViewport(int, int, unsigned int, unsigned int)");
  // The projection carries the tile's translation, as every renderer's here does: the engine's tiled
  // rendering moves no geometry.
  StampPenGL::setViewport(x, y, width, height);
}

void GLAirBrush::setColor(unsigned color) {
  trace("virtual void Quill::GLAirBrush::setColor(unsigned int)");
  // This also overwrites the alpha in m_color.w, so setAlpha has to follow it, as in the pen's
  // SetColor. For 0x4B000000 the pen then sets 14/255.
  converToRGBA(color, &m_color.x, &m_color.y, &m_color.z, &m_color.w);
}

void GLAirBrush::setAlpha(float alpha) {
  trace("virtual void Quill::GLAirBrush::setAlpha(float)");
  m_color.w = alpha;
}

void GLAirBrush::update() {
  trace("virtual void Quill::GLAirBrush::update()");
  StampPenGL::update();
}

void GLAirBrush::clear() {
  trace("virtual void Quill::GLAirBrush::clear()");
  StampPenGL::clear();
}

void GLAirBrush::draw(FrameBuffer* target) {
  trace("virtual void Quill::GLAirBrush::draw(Quill::FrameBuffer*)");
  StampPenGL::draw(target);
}

void GLAirBrush::setBuffer(std::vector<float>* buffer) {
  platform_log::print(ANDROID_LOG_DEBUG, kGLTag, "%s %i", "void Quill::GLAirBrush::setBuffer(std::vector<float>*)", 313);
  StampHandOver::setBuffer(buffer);
}

void GLAirBrush::sendDataToGPU(std::vector<float>* data, float pointOffset) {
  platform_log::print(ANDROID_LOG_DEBUG, kGLTag, "%s %i", "void Quill::GLAirBrush::sendDataToGPU(std::vector<float>*, float)",
                      319);
  receiveGPUData(data, pointOffset);
}

void GLAirBrush::setEraserEnabled(bool on, int width, int height) { StampPenGL::setEraserEnabled(on, width, height); }

void GLAirBrush::addPoint(Vector2<float> centre, float r, float angle) {
  trace("void Quill::GLAirBrush::addPoint(Quill::Vector2f, float, float)");
  // Without a buffer the stamp is dropped, yet the pen's stampCounter still advances.
  if (m_fillBuffer == nullptr) return;
  // Not reduced first: stamp k turns by 137 k degrees.
  const double radians = static_cast<float>(static_cast<double>(angle) * 3.141592653589793 / 180);
  const float s = static_cast<float>(std::sin(radians)), c = static_cast<float>(std::cos(radians));
  // Two triangles make the square. Centre, sine and cosine repeat in all six vertices because the
  // vertex shader turns and places each corner by itself. With r = 10 the first corner is (-10,
  // 10) with texture coordinate (0, 1).
  const float stamp[kStampFloats] = {-r, r,  0, 1, centre.x, centre.y, s, c,  //
                                     -r, -r, 0, 0, centre.x, centre.y, s, c,  //
                                     r,  r,  1, 1, centre.x, centre.y, s, c,  //
                                     r,  r,  1, 1, centre.x, centre.y, s, c,  //
                                     -r, -r, 0, 0, centre.x, centre.y, s, c,  //
                                     r,  -r, 1, 0, centre.x, centre.y, s, c};
  m_fillBuffer->insert(m_fillBuffer->end(), stamp, stamp + kStampFloats);
}

bool GLAirBrush::UseStampShader() {
  if (m_stampShader == nullptr || m_sprayTexture == nullptr) return false;
  // The program is activated first because GL sets uniforms on the program in use.
  m_stampShader->m_program->activate();
  m_stampShader->ProjectionMatrix = m_projection;
  m_stampShader->inputColor = m_color;
  m_sprayTexture->bind(0);
  // Has to name the same texture unit as bind(0) above.
  m_stampShader->sampler0 = 0;
  return true;
}

}  // namespace Quill
