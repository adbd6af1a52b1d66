// The brush pen's GL object.
#include "penbrush/brushpen/gl_brushpen.h"

#include <algorithm>

#include "brushpen_artwork.h"
#include "platform/log/platform_log.h"
#include "penbrush/framework/log_tags.h"
#include "penbrush/framework/safe_convert.h"

namespace Quill {
namespace {

// Keeps the GL side of the brush pen: an atlas of tips, a grain texture and a vertex buffer of
// stamps. The textures are created and filled at init; addPoint then packs each stamp into ten
// floats, and UseStampShader binds the textures and uniforms needed to draw them. Texels go only
// into textures that already exist, so buildTextures has to run before setTextures.
constexpr int kMinFilter = 4;
constexpr int kMagFilter = 5;

TextureObject* makeTexture(int width, int height) {
  TextureObject* texture = GraphicsFactory::createTextureObject(StampTextureDescriptor(width, height));
  // Without interpolation, a sample at a tile's edge takes no paint from the neighbouring tip in
  // the atlas.
  texture->setParameter(kMinFilter, GL_NEAREST);
  texture->setParameter(kMagFilter, GL_NEAREST);
  return texture;
}

}  // namespace

GLBrushPen::GLBrushPen() : StampPenGL(kVertexFloats) {}

GLBrushPen::~GLBrushPen() { platform_log::print(ANDROID_LOG_DEBUG, kGLTag, "%s", "~GLBrushPen"); }

void GLBrushPen::init() {
  // Floats per attribute, in the order addPoint writes them: position with size and code, tilt,
  // direction, grain origin.
  initStampObjects({4, 2, 2, 2});
  buildTextures(48, 48);
  setTextures(48, 48);
  Register();
  platform_log::print(ANDROID_LOG_DEBUG, kGLTag, "%s", "init");
}

void GLBrushPen::release() {
  platform_log::print(ANDROID_LOG_DEBUG, kGLTag, "%s", "release");
  releaseStampObjects();
  RELEASE_OBJECT(m_tipAtlas);
  RELEASE_OBJECT(m_grainTexture);
}

// Uploads the texels again but creates no texture; one that is null is skipped.
void GLBrushPen::RestoreGLObject() { setTextures(48, 48); }

void GLBrushPen::buildTextures(int w, int h) {
  m_tilesPerRow = 3;
  if (m_tipAtlas == nullptr) m_tipAtlas = makeTexture(3 * w, 3 * h);
  if (m_grainTexture == nullptr)
    m_grainTexture = makeTexture(static_cast<int>(m_grainSize.x), static_cast<int>(m_grainSize.y));
}

void GLBrushPen::setTextures(int w, int h) {
  const BrushPenArtwork& art = GetBrushPenArtwork();
  if (m_tipAtlas != nullptr && w == BrushPenArtwork::kTipSize && h == BrushPenArtwork::kTipSize) {
    // Tip k fills grid cell (k mod 3, k / 3); the two cells of tips 7 and 8 stay 0.
    const int width = 3 * w;
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * 3 * h * 4, 0);
    for (int k = 0; k < BrushPenArtwork::kTips; ++k)
      for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
          // Tip 5 goes to column 2, row 1, so its first texel is 48 * 144 + 96 = 7008. Only the
          // red byte is written, the one channel the shader reads.
          const size_t texel = static_cast<size_t>(k / 3 * h + r) * width + static_cast<size_t>(k % 3 * w + c);
          rgba[texel * 4] = art.g_brushPenPtn[k * w * h + r * w + c];
        }
    m_tipAtlas->setData(rgba.data(), 0);
  }
  if (m_grainTexture != nullptr)
    UploadRedTexels(m_grainTexture, art.g_brushPenGrainPtn, sizeof art.g_brushPenGrainPtn);
}

void GLBrushPen::addPoint(Vector4<float> position, float alpha, Vector2<float> tilt, Vector2<float> direction,
                          Vector2<float> grain) {
  if (m_fillBuffer != nullptr) {
    // Tip 3 at alpha 255 gives 3.255, which the vertex shader splits into tile 3 and opacity 1. An
    // alpha of 1000 or more would spill into the tile number.
    const float code = static_cast<float>(static_cast<double>(position.w) + static_cast<double>(alpha) * 0.001);
    const float vertex[kVertexFloats] = {position.x, position.y, 2 * position.z, code,    tilt.x,
                                         tilt.y,     direction.x, direction.y,   grain.x, grain.y};
    m_fillBuffer->insert(m_fillBuffer->end(), vertex, vertex + kVertexFloats);
  }
  m_pointOffset = std::max(m_pointOffset, TruncatedRadius(position.z) + 1.0f);
}

void GLBrushPen::setColor(unsigned color) { converToRGBA(color, &m_color.x, &m_color.y, &m_color.z, &m_color.w); }

void GLBrushPen::setAlpha(float alpha) { m_color.w = alpha; }

bool GLBrushPen::UseStampShader() {
  if (m_stampShader == nullptr || m_tipAtlas == nullptr || m_grainTexture == nullptr) return false;
  m_stampShader->m_program->activate();
  m_stampShader->ProjectionMatrix = m_projection;
  m_stampShader->inputColor = m_color;
  m_stampShader->grain = m_grainSize;
  m_stampShader->numTiles = static_cast<float>(m_tilesPerRow);
  m_tipAtlas->bind(0);
  // Sampler values are texture units and must match the bind calls: tips on 0, grain on 1.
  m_stampShader->sampler0 = 0;
  m_grainTexture->bind(1);
  m_stampShader->sampler1 = 1;
  return true;
}

void GLBrushPen::LogEraserMode() {
  platform_log::print(ANDROID_LOG_DEBUG, kGLTag, "%s - Eraser mode", "virtual void Quill::GLBrushPen::draw(Quill::FrameBuffer*)");
}

}  // namespace Quill
