// The crayon's GL object.
#include "penbrush/crayon/gl_crayon.h"

#include <algorithm>

#include "crayon_artwork.h"
#include "platform/log/platform_log.h"
#include "penbrush/framework/log_tags.h"
#include "penbrush/framework/safe_convert.h"

namespace Quill {
namespace {

// Nearest filtering makes each lookup return one whole texel. The fragment shader discards where
// the stamp image reads exactly 0.0, and blended texels along an outline would no longer meet that
// test.
TextureObject* makeTexture(int width, int height) {
  TextureObject* texture = GraphicsFactory::createTextureObject(StampTextureDescriptor(width, height));
  texture->setParameter(4, GL_NEAREST);
  texture->setParameter(5, GL_NEAREST);
  return texture;
}

}  // namespace

GLCrayon::GLCrayon() : StampPenGL(kVertexFloats) {}

GLCrayon::~GLCrayon() { platform_log::print(ANDROID_LOG_DEBUG, kGLTag, "%s", "~GLCrayon"); }

void GLCrayon::init() {
  // Three attributes of four floats each add up to kVertexFloats, 12. A change to one needs the
  // same change in the other and in the vertex shader.
  initStampObjects({4, 4, 4});
  // The textures must exist before setTextures, which skips a null one without reporting it.
  buildTextures(CrayonArtwork::kPaperSize, CrayonArtwork::kPaperSize);
  setTextures(CrayonArtwork::kPaperSize, CrayonArtwork::kPaperSize);
  Register();
  platform_log::print(ANDROID_LOG_DEBUG, kGLTag, "%s", "init");
}

void GLCrayon::release() {
  platform_log::print(ANDROID_LOG_DEBUG, kGLTag, "%s", "release");
  releaseStampObjects();
  RELEASE_OBJECT(m_paperTexture);
  RELEASE_OBJECT(m_stampTexture);
}

// Only the texels are uploaded again, into the texture objects already held; none is created here.
void GLCrayon::RestoreGLObject() { setTextures(CrayonArtwork::kPaperSize, CrayonArtwork::kPaperSize); }

void GLCrayon::buildTextures(int w, int h) {
  if (m_paperTexture == nullptr) m_paperTexture = makeTexture(w, h);
  // The three stamp images lie one above the other, hence the triple height. Image k starts at k /
  // 3 of it.
  if (m_stampTexture == nullptr) m_stampTexture = makeTexture(CrayonArtwork::kStampSize, 3 * CrayonArtwork::kStampSize);
}

void GLCrayon::setTextures(int w, int h) {
  const CrayonArtwork& art = GetCrayonArtwork();
  if (m_paperTexture != nullptr)
    UploadRedTexels(m_paperTexture, art.g_crayonBgPtn, std::min<size_t>(sizeof art.g_crayonBgPtn, size_t(w) * h));
  if (m_stampTexture != nullptr) UploadRedTexels(m_stampTexture, art.g_crayonPointPtn, sizeof art.g_crayonPointPtn);
}

void GLCrayon::addPoint(Vector2<float> point, float radius) {
  if (m_fillBuffer != nullptr) m_fillBuffer->insert(m_fillBuffer->end(), {point.x, point.y, radius});
  m_pointOffset = std::max(m_pointOffset, TruncatedRadius(radius) + 1.0f);
}

void GLCrayon::addPoint(const Vector2<float>* v, float size, float alpha, float tilt, int stampIndex) {
  // Without a buffer the stamp is dropped, yet m_pointOffset below is still raised to at least 1.
  if (m_fillBuffer != nullptr) {
    const float vertex[kVertexFloats] = {v[0].x, v[0].y, v[1].x, v[1].y, size, alpha, tilt, static_cast<float>(stampIndex),
                                         v[2].x, v[2].y, v[3].x, v[3].y};
    m_fillBuffer->insert(m_fillBuffer->end(), vertex, vertex + kVertexFloats);
  }
  m_pointOffset = std::max(m_pointOffset, 1.0f);
}

void GLCrayon::setColor(unsigned color) {
  converToRGBA(color, &m_color.x, &m_color.y, &m_color.z, &m_color.w);
  // The colour's own alpha is dropped, as opacity comes from the paper and the pressure:
  // 0x80FF0000 is stored with w = 1.
  m_color.w = 1.0f;
}

void GLCrayon::setEraserEnabled(bool on, int width, int height) {
  platform_log::print(ANDROID_LOG_DEBUG, kGLTag, "@@@ GL!!! SetEraser %d", on ? 1 : 0);
  StampPenGL::setEraserEnabled(on, width, height);
}

// Gives false before any GL state is touched if the shader or a texture is absent.
bool GLCrayon::UseStampShader() {
  if (m_stampShader == nullptr || m_paperTexture == nullptr || m_stampTexture == nullptr) return false;
  m_stampShader->m_program->activate();
  m_stampShader->ProjectionMatrix = m_projection;
  m_stampShader->inputColor = m_color;
  m_stampShader->numTiles = 1.0f;
  // Matches the three stacked images: image 2 samples from 2 / 3 upwards.
  m_stampShader->numTilesOfPoints = 3.0f;
  m_paperTexture->bind(0);
  m_stampShader->sampler0 = 0;
  // The paper repeats every 150 pixels. The shader wraps with floor, so 160 becomes 10 and -10
  // becomes 140.
  m_stampShader->textureHeight = 150.0f;
  m_stampShader->textureWidth = 150.0f;
  m_stampTexture->bind(1);
  m_stampShader->sampler1 = 1;
  return true;
}

}  // namespace Quill
