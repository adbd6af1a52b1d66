// The highlighter's GL object.
#include "penbrush/marker2/gl_marker2.h"

#include <algorithm>

#include "penbrush/framework/layer_composite.h"
#include "platform/log/platform_log.h"
#include "penbrush/framework/log_tags.h"
#include "penbrush/framework/safe_convert.h"

namespace Quill {

GLMarker2::GLMarker2() : StampLayerGL(kVertexFloats) {}

GLMarker2::~GLMarker2() { platform_log::print(ANDROID_LOG_DEBUG, kGLTag, "%s", "~GLMarker2"); }

void GLMarker2::init() {
  initLayerObjects({3}, 0);
  platform_log::print(ANDROID_LOG_DEBUG, kGLTag, "%s", "init");
}

void GLMarker2::release() {
  platform_log::print(ANDROID_LOG_DEBUG, kGLTag, "%s", "release");
  releaseLayerObjects();
}

void GLMarker2::addPoint(Vector2<float> centre, float r) {
  if (m_fillBuffer == nullptr) return;
  m_fillBuffer->insert(m_fillBuffer->end(), {centre.x, centre.y, 2 * r + 1});
  m_pointOffset = std::max(m_pointOffset, TruncatedRadius(r) + 4.0f);
}

void GLMarker2::setViewport(int x, int y, unsigned width, unsigned height) {
  setTileView(x, y, width, height);
  platform_log::print(ANDROID_LOG_DEBUG, kGLTag, "%s x: %i, y: %i w: %d, h: %d", "setViewport", x, y, width, height);
}

void GLMarker2::setColor(unsigned color) { converToRGBA(color, &m_color.x, &m_color.y, &m_color.z, &m_color.w); }

void GLMarker2::setAlpha(float alpha) {
  m_alpha = alpha;
  m_color.w = alpha;
}

void GLMarker2::setBitmap(FrameBuffer*, int width, int height) {
  // One mask for the life of the object; a bitmap of no size gets none (nothing to draw on).
  if (m_strokeBuffer != nullptr || width <= 0 || height <= 0) return;
  m_strokeBuffer = GraphicsFactory::createFrameBuffer(StampTextureDescriptor(width, height));
}

void GLMarker2::copyCurrentLayer() {
  if (m_strokeBuffer != nullptr) {
    m_strokeBuffer->activate();
    m_strokeBuffer->clear(0, 0, 0, 1);
    m_strokeBuffer->deactivate();
  }
  m_copyPending = true;
}

void GLMarker2::drawMask() {
  OpenGLRenderer::setBlendEnabled(true);
  OpenGLRenderer::setBlendEquation(0x8008, 0x8008);  // GL_MAX: overlapping stamps never add up
  OpenGLRenderer::setBlendFunc(GL_ONE, GL_ONE, GL_ONE, GL_ONE);
  m_stampShader->m_program->activate();
  m_stampShader->ProjectionMatrix = m_projection;
  m_stampVertices->draw(0, -1, true, 0);
  // The GL thread's state is shared by every brush, and they all blend by adding.
  OpenGLRenderer::setBlendEquation(GL_FUNC_ADD, GL_FUNC_ADD);
}

void GLMarker2::drawComposite() {
  m_compositeShader->m_program->activate();
  if (m_eraser) {
    OpenGLRenderer::setBlendEnabled(false);  // the tile is rewritten where the layer copy has paint
    m_layerCopy->bind(0);
    m_compositeShader->OrigTexture = 0;
    m_strokeBuffer->getColorTexture()->bind(1);
    m_compositeShader->StrokeTexture = 1;
    m_compositeShader->uIsEraserMode = 1;
    m_compositeShader->Alpha = m_alpha;
  } else {
    OpenGLRenderer::setBlendEnabled(true);
    OpenGLRenderer::setBlendEquation(GL_FUNC_ADD, GL_FUNC_ADD);
    OpenGLRenderer::setBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (!m_redraw) {
      // The tile holds the current stroke alone: emptied, then the whole mask composited.
      glClearColor(0, 0, 0, 0);
      glClear(GL_COLOR_BUFFER_BIT);
    }
    m_strokeBuffer->getColorTexture()->bind(0);
    m_compositeShader->StrokeTexture = 0;
    m_compositeShader->uIsEraserMode = 0;
    m_compositeShader->inputColor = m_color;
  }
  m_quadVertices->draw(0, -1, true, 0);
}

void GLMarker2::draw(FrameBuffer* target) {
  if (m_gpuData == nullptr) {
    platform_log::print(ANDROID_LOG_DEBUG, kGLTag, "%s", "orborb m_GPUBuffer is null!");
    return;
  }
  if (m_gpuData->empty() || target == nullptr) {
    platform_log::print(ANDROID_LOG_DEBUG, kGLTag, "%s", "orborb m_GPUBuffer is empty!");
    return;
  }
  // Without its resources (no bitmap set yet, shaders that could not be built) nothing is drawn.
  if (m_strokeBuffer == nullptr || m_stampShader == nullptr || m_compositeShader == nullptr || m_stampVertices == nullptr ||
      m_quadVertices == nullptr)
    return;
  const int offsetX = static_cast<int>(m_viewOffsetX), offsetY = static_cast<int>(m_viewOffsetY);
  m_strokeBuffer->activate();
  startTiledRendering(offsetX, offsetY);
  drawMask();
  stopTiledRendering();
  m_strokeBuffer->deactivate();
  target->activate();
  startTiledRendering(offsetX, offsetY);
  if (m_eraser && m_copyPending) {
    CopyTargetIntoLayer(m_layerCopy, target);
    m_copyPending = false;
  }
  // Eraser mode rewrites the tile from the layer copy; with none taken yet it leaves the tile alone.
  if (m_eraser && m_layerCopy == nullptr) {
    stopTiledRendering();
    target->deactivate();
    return;
  }
  compositeIntoTarget(target);
}

}  // namespace Quill
