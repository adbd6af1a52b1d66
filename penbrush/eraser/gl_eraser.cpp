// The GL eraser's GL object.
#include "gl_eraser.h"

#include <algorithm>

#include "log/platform_log.h"
#include "log_tags.h"

namespace Quill {

GLEraser::GLEraser() { m_projection.identitySelf(); }

GLEraser::~GLEraser() { platform_log::print(ANDROID_LOG_DEBUG, kGLTag, "%s", "~GLEraser"); }

void GLEraser::init() {
  if (m_stampVertices == nullptr) {
    VertexDescriptor layout;
    layout.addAttribute(3, 3, -1);
    m_stampVertices = GraphicsFactory::createGraphicsObject(1, 0, layout, 0, 0);
  }
  if (m_quadVertices == nullptr) {
    VertexDescriptor layout;
    layout.addAttribute(3, 4, -1);
    m_quadVertices = GraphicsFactory::createGraphicsObject(1, 4, layout, 0, 0);
  }
  AcquireShader(m_maskShader);
  AcquireShader(m_compositeShader);
  platform_log::print(ANDROID_LOG_DEBUG, kGLTag, "%s", "init");
}

void GLEraser::release() {
  platform_log::print(ANDROID_LOG_DEBUG, kGLTag, "%s", "release");
  RELEASE_OBJECT(m_stampVertices);
  RELEASE_OBJECT(m_quadVertices);
  RELEASE_OBJECT(m_strokeMask);
  RELEASE_OBJECT(m_layerCopy);
  GiveBackShader(m_maskShader);
  GiveBackShader(m_compositeShader);
}

void GLEraser::addPoint(Vector2<float> centre, float r) {
  if (m_fillBuffer != nullptr) m_fillBuffer->insert(m_fillBuffer->end(), {centre.x, centre.y, 2 * r + 1});
  m_pointOffset = std::max(m_pointOffset, static_cast<float>(static_cast<int>(r) + 4));
}

void GLEraser::update() { uploadGPUData(m_stampVertices, kVertexFloats); }

void GLEraser::clear() {
  m_redraw = false;
  clearGPUData();
}

void GLEraser::setViewport(int x, int y, unsigned width, unsigned height) {
  m_viewOffsetX = static_cast<float>(-x);
  m_viewOffsetY = static_cast<float>(-y);
  m_projection = MakeTileProjection(x, y, width, height);
  platform_log::print(ANDROID_LOG_DEBUG, kGLTag, "%s x: %i, y: %i w: %d, h: %d", "setViewport", x, y, width, height);
}

void GLEraser::setBitmap(FrameBuffer*, int width, int height) {
  if (width <= 0 || height <= 0) return;  // a bitmap of no size has nothing to erase
  if (m_strokeMask == nullptr) m_strokeMask = GraphicsFactory::createFrameBuffer(StampTextureDescriptor(width, height));
  RELEASE_OBJECT(m_layerCopy);
  m_layerCopy = GraphicsFactory::createTextureObject(StampTextureDescriptor(width, height));
  m_layerCopy->setParameter(4, GL_NEAREST);
  m_layerCopy->setParameter(5, GL_NEAREST);
}

void GLEraser::copyCurrentLayer() {
  if (m_strokeMask != nullptr) m_strokeMask->clear(0, 0, 0, 1);
  m_copyPending = true;
}

void GLEraser::updateQuad(float ua, float ub, float va, float vb) {
  const float quad[24] = {-1, 1, ua, vb, -1, -1, ua, va, 1, 1, ub, vb, 1, 1, ub, vb, -1, -1, ua, va, 1, -1, ub, va};
  m_quadVertices->setVertices(quad, 6);
}

void GLEraser::drawMask() {
  OpenGLRenderer::setBlendEnabled(true);
  OpenGLRenderer::setBlendFunc(GL_ONE, GL_ONE, GL_ONE, GL_ONE);
  m_maskShader->m_program->activate();
  m_maskShader->ProjectionMatrix = m_projection;
  m_stampVertices->draw(0, -1, true, 0);
}

void GLEraser::drawComposite() {
  OpenGLRenderer::setBlendEnabled(false);
  m_compositeShader->m_program->activate();
  m_layerCopy->bind(0);
  m_compositeShader->OrigTexture = 0;
  m_strokeMask->getColorTexture()->bind(1);
  m_compositeShader->StrokeTexture = 1;
  m_compositeShader->Alpha = m_alpha;
  m_quadVertices->draw(0, -1, true, 0);
}

void GLEraser::draw(FrameBuffer* target) {
  if (m_gpuData == nullptr) {
    platform_log::print(ANDROID_LOG_DEBUG, kGLTag, "%s", "orborb m_GPUBuffer is null!");
    return;
  }
  if (target == nullptr || m_gpuData->empty()) {
    platform_log::print(ANDROID_LOG_DEBUG, kGLTag, "%s", "orborb m_GPUBuffer is empty!");
    return;
  }
  // Without its resources (no bitmap set yet, or shaders that could not be built) nothing is drawn.
  if (m_strokeMask == nullptr || m_layerCopy == nullptr || m_maskShader == nullptr || m_compositeShader == nullptr ||
      m_stampVertices == nullptr || m_quadVertices == nullptr)
    return;
  if (m_copyPending) {
    // The layer as it is at the stroke's first draw: the stroke always erases from it. This binds and
    // copies straight through GL; the engine caches no GL state, so nothing goes stale.
    target->activate();
    glBindTexture(GL_TEXTURE_2D, m_layerCopy->getId());
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 0, 0, target->getColorTexture()->getWidth(),
                     target->getColorTexture()->getHeight(), 0);
    target->deactivate();
    m_copyPending = false;
  }
  m_strokeMask->activate();
  drawMask();
  m_strokeMask->deactivate();
  target->activate();
  startTiledRendering(static_cast<int>(m_viewOffsetX), static_cast<int>(m_viewOffsetY));
  int viewport[4] = {0, 0, 0, 0};
  Matrix4<float> projection;
  const bool redraw = m_redraw;
  if (redraw) {
    const int left = static_cast<int>(m_redrawRect.left), top = static_cast<int>(m_redrawRect.top);
    const int w = static_cast<int>(m_redrawRect.right - m_redrawRect.left);
    const int h = static_cast<int>(m_redrawRect.bottom - m_redrawRect.top);
    const float maskW = static_cast<float>(m_strokeMask->getWidth()), maskH = static_cast<float>(m_strokeMask->getHeight());
    updateQuad(left / maskW, (left + w) / maskW, top / maskH, (top + h) / maskH);
    OpenGLRenderer::getViewport(viewport);
    projection = m_projection;
    OpenGLRenderer::setViewport(left, top, w, h);
  } else {
    updateQuad(0, 1, 0, 1);
  }
  drawComposite();
  stopTiledRendering();
  if (redraw) {
    OpenGLRenderer::setViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    m_projection = projection;
    m_redraw = false;
  }
  target->deactivate();
}

}  // namespace Quill
