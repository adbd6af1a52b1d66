// The watercolour brush's GL object.
#include "penbrush/watercolorbrush/gl_watercolor.h"

#include <cmath>

#include "penbrush/framework/layer_composite.h"
#include "platform/log/platform_log.h"
#include "penbrush/framework/log_tags.h"
#include "watercolor_pattern.h"

namespace Quill {
namespace {

constexpr double kGoldenTurn = 2.3911010752322315;  // 137 degrees
constexpr double kTwoPi = 6.283185307179586;

}  // namespace

GLWaterColorBrush::GLWaterColorBrush() : StampLayerGL(kVertexFloats) {}

GLWaterColorBrush::~GLWaterColorBrush() { platform_log::print(ANDROID_LOG_DEBUG, kGLTag, "%s", "~GLWaterColorBrush"); }

void GLWaterColorBrush::init() {
  // The three attribute sizes add up to kVertexFloats (4 + 4 + 1 = 9) and follow the order
  // addPoint writes: corner offset with texture coordinate, centre with sine and cosine, then
  // alpha. Change all three places together.
  initLayerObjects({4, 4, 1}, 4);
  // The texture has to exist before setTextures, which silently uploads nothing while it is null.
  buildTextures(kWaterColorPatternSize, kWaterColorPatternSize);
  setTextures();
  Register();
  platform_log::print(ANDROID_LOG_DEBUG, kGLTag, "%s", "init");
}

void GLWaterColorBrush::release() {
  platform_log::print(ANDROID_LOG_DEBUG, kGLTag, "%s", "release");
  Unregister();
  releaseLayerObjects();
  RELEASE_OBJECT(m_patternTexture);
}

void GLWaterColorBrush::buildTextures(int w, int h) {
  if (m_patternTexture != nullptr) return;
  m_patternTexture = GraphicsFactory::createTextureObject(StampTextureDescriptor(w, h));
  m_patternTexture->setParameter(4, GL_NEAREST);
  m_patternTexture->setParameter(5, GL_NEAREST);
}

void GLWaterColorBrush::setTextures() {
  if (m_patternTexture != nullptr) m_patternTexture->setData(g_penPtn, 0);
}

float GLWaterColorBrush::StampAlpha(float speed) {
  float alpha = 0.15f;
  if (speed < 0.001f)
    alpha = 1.0f;
  else if (speed < 0.007f)
    alpha = (0.007f - speed) / 0.006f * 0.85f + 0.15f;
  return alpha * 0.04f;
}

// Appends two triangles forming a square of side 2r. The corner offsets are stored unturned beside
// the sine and cosine, so the turning is left to the stamp shader.
void GLWaterColorBrush::addPoint(Vector2<float> centre, float r, float speed) {
  const float s = static_cast<float>(std::sin(static_cast<double>(m_patternAngle)));
  const float c = static_cast<float>(std::cos(static_cast<double>(m_patternAngle)));
  const float a = StampAlpha(speed);
  if (m_fillBuffer != nullptr) {
    const float stamp[kStampFloats] = {
        -r, r,  0, 1, centre.x, centre.y, s, c, a,  //
        -r, -r, 0, 0, centre.x, centre.y, s, c, a,  //
        r,  r,  1, 1, centre.x, centre.y, s, c, a,  //
        r,  r,  1, 1, centre.x, centre.y, s, c, a,  //
        -r, -r, 0, 0, centre.x, centre.y, s, c, a,  //
        r,  -r, 1, 0, centre.x, centre.y, s, c, a};
    m_fillBuffer->insert(m_fillBuffer->end(), stamp, stamp + kStampFloats);
  }
  // Runs even without a fill buffer, so the sequence of angles depends only on how many stamps
  // were asked for.
  turnPattern();
}

// From 0 the angle goes to 137, 274, then 411 - 360 = 51 degrees. One subtraction is enough
// because each step is shorter than a full turn.
void GLWaterColorBrush::turnPattern() {
  double angle = static_cast<double>(m_patternAngle) + kGoldenTurn;
  if (angle > kTwoPi) angle -= kTwoPi;
  m_patternAngle = static_cast<float>(angle);
}

void GLWaterColorBrush::createFrameBuffer(int width, int height) {
  // One stroke buffer for the life of the object; a bitmap of no size gets none (nothing to draw on).
  if (m_strokeBuffer != nullptr || width <= 0 || height <= 0) return;
  m_strokeBuffer = GraphicsFactory::createFrameBuffer(StampTextureDescriptor(width, height));
}

void GLWaterColorBrush::clearFrameBuffer() {
  if (m_strokeBuffer != nullptr) {
    m_strokeBuffer->activate();
    m_strokeBuffer->clear(0, 0, 0, 1);
    m_strokeBuffer->deactivate();
  }
  // A new stroke needs a new snapshot of the tile for eraser mode, so the copy is requested even
  // when there is no stroke buffer to clear.
  copyCurrentLayer();
}

void GLWaterColorBrush::setViewport(int x, int y, unsigned width, unsigned height) {
  setTileView(x, y, width, height);
  platform_log::print(ANDROID_LOG_DEBUG, kGLTag, "%s x: %i, y: %i, w: %d, h: %d", "setViewport", x, y, width, height);
}

void GLWaterColorBrush::setColor(unsigned color) { converToRGBA(color, &m_color.x, &m_color.y, &m_color.z, &m_color.w); }

void GLWaterColorBrush::drawStroke() {
  OpenGLRenderer::setBlendEnabled(true);
  // Purely additive, so overlapping stamps sum their coverage and pigment instead of covering one
  // another.
  OpenGLRenderer::setBlendFunc(GL_ONE, GL_ONE, GL_ONE, GL_ONE);
  m_stampShader->m_program->activate();
  m_stampShader->uProjectionMatrix = m_projection;
  m_patternTexture->bind(0);
  m_stampShader->uPatternTexture = 0;
  m_stampVertices->draw(0, -1, true, 0);
}

void GLWaterColorBrush::drawComposite() {
  if (!m_redraw) {
    // The tile holds this brush's layer alone: emptied, then the whole stroke buffer laid over it.
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  m_compositeShader->m_program->activate();
  m_strokeBuffer->getColorTexture()->bind(0);
  m_compositeShader->uMaskTexture = 0;
  if (m_eraser) {
    // The shader output must replace the tile's pixels outright, since it is worked out from the
    // layer copy, which already holds what lay underneath.
    OpenGLRenderer::setBlendEnabled(false);
    m_compositeShader->uIsEraserMode = 1;
    m_layerCopy->bind(1);
    m_compositeShader->uOrigTexture = 1;
  } else {
    OpenGLRenderer::setBlendEnabled(true);
    // Colour is weighted by source alpha but alpha itself is not, which leaves premultiplied
    // pixels in the tile: colour 0.8 at alpha 0.5 over an empty tile stores 0.4 and 0.5.
    OpenGLRenderer::setBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    m_compositeShader->uIsEraserMode = 0;
    m_compositeShader->uInputColor = m_color;
  }
  m_quadVertices->draw(0, -1, true, 0);
}

void GLWaterColorBrush::draw(FrameBuffer* target) {
  if (!hasGPUData() || target == nullptr) return;
  // Without its resources (no bitmap yet, shaders that could not be built) nothing is drawn.
  if (m_strokeBuffer == nullptr || m_stampShader == nullptr || m_compositeShader == nullptr ||
      m_patternTexture == nullptr || m_stampVertices == nullptr || m_quadVertices == nullptr)
    return;
  // New stamps go into the stroke buffer first, because the composite reads the whole accumulated
  // stroke from its texture.
  m_strokeBuffer->activate();
  drawStroke();
  m_strokeBuffer->deactivate();
  target->activate();
  // The copy is taken once after each clearFrameBuffer, before the stroke first touches the tile.
  // Copying again on later draws would pick up pixels already faded, and the accumulated stroke
  // would fade them a second time.
  if (m_eraser && m_copyPending) {
    CopyTargetIntoLayer(m_layerCopy, target);
    m_copyPending = false;
  }
  // Eraser mode rewrites the tile from the layer copy; with none taken yet it leaves the tile alone.
  if (m_eraser && m_layerCopy == nullptr) {
    target->deactivate();
    return;
  }
  startTiledRendering(static_cast<int>(m_viewOffsetX), static_cast<int>(m_viewOffsetY));
  compositeIntoTarget(target);
}

}  // namespace Quill
