// The GL eraser's GL object.
#include "gl_eraser.h"

#include <algorithm>

#include "penbrush/framework/layer_composite.h"
#include "platform/log/platform_log.h"
#include "penbrush/framework/log_tags.h"
#include "penbrush/framework/safe_convert.h"

namespace Quill {

GLEraser::GLEraser() : StampLayerGL(kVertexFloats) {}

GLEraser::~GLEraser() { platform_log::print(ANDROID_LOG_DEBUG, kGLTag, "%s", "~GLEraser"); }

void GLEraser::init() {
  initLayerObjects({3}, 0);
  platform_log::print(ANDROID_LOG_DEBUG, kGLTag, "%s", "init");
}

void GLEraser::release() {
  platform_log::print(ANDROID_LOG_DEBUG, kGLTag, "%s", "release");
  releaseLayerObjects();
}

// Each stamp is three floats: the centre and the sprite width, 41 for a radius of 20.
// m_pointOffset keeps the largest reach seen, so one wide stamp sets the margin for the narrower
// ones after it.
void GLEraser::addPoint(Vector2<float> centre, float r) {
  if (m_fillBuffer != nullptr) m_fillBuffer->insert(m_fillBuffer->end(), {centre.x, centre.y, 2 * r + 1});
  m_pointOffset = std::max(m_pointOffset, TruncatedRadius(r) + 4.0f);
}

void GLEraser::setViewport(int x, int y, unsigned width, unsigned height) {
  setTileView(x, y, width, height);
  platform_log::print(ANDROID_LOG_DEBUG, kGLTag, "%s x: %i, y: %i w: %d, h: %d", "setViewport", x, y, width, height);
}

void GLEraser::setBitmap(FrameBuffer*, int width, int height) {
  if (width <= 0 || height <= 0) return;  // a bitmap of no size has nothing to erase
  if (m_strokeBuffer == nullptr) m_strokeBuffer = GraphicsFactory::createFrameBuffer(StampTextureDescriptor(width, height));
  // The copy is made anew for each bitmap so that its size matches the layer it will hold.
  RELEASE_OBJECT(m_layerCopy);
  m_layerCopy = GraphicsFactory::createTextureObject(StampTextureDescriptor(width, height));
  m_layerCopy->setParameter(4, GL_NEAREST);
  m_layerCopy->setParameter(5, GL_NEAREST);
}

// Only marks the copy as due, because the target to copy from is first known in draw. The mask is
// emptied at once so that the last stroke's stamps do not erase again.
void GLEraser::copyCurrentLayer() {
  if (m_strokeBuffer != nullptr) m_strokeBuffer->clear(0, 0, 0, 1);
  m_copyPending = true;
}

void GLEraser::drawMask() {
  OpenGLRenderer::setBlendEnabled(true);
  // Source and destination are added, so overlapping discs build up in the mask.
  OpenGLRenderer::setBlendFunc(GL_ONE, GL_ONE, GL_ONE, GL_ONE);
  m_stampShader->m_program->activate();
  m_stampShader->ProjectionMatrix = m_projection;
  m_stampVertices->draw(0, -1, true, 0);
}

void GLEraser::drawComposite() {
  // The shader computes the finished pixel from the layer copy, so it must overwrite the target,
  // not blend with it. With Alpha 0.5, a full mask and a layer alpha of 0.8, the result is 0.4.
  OpenGLRenderer::setBlendEnabled(false);
  m_compositeShader->m_program->activate();
  m_layerCopy->bind(0);
  m_compositeShader->OrigTexture = 0;
  m_strokeBuffer->getColorTexture()->bind(1);
  m_compositeShader->StrokeTexture = 1;
  m_compositeShader->Alpha = m_alpha;
  m_quadVertices->draw(0, -1, true, 0);
}

void GLEraser::draw(FrameBuffer* target) {
  if (m_gpuData == nullptr) {
    platform_log::print(ANDROID_LOG_DEBUG, kGLTag, "%s", "orborb m_GPUBuffer is null!");
    return;
  }
  // Returning here leaves m_copyPending set, so the copy waits for a draw that has stamps.
  if (target == nullptr || m_gpuData->empty()) {
    platform_log::print(ANDROID_LOG_DEBUG, kGLTag, "%s", "orborb m_GPUBuffer is empty!");
    return;
  }
  // Without its resources (no bitmap set yet, or shaders that could not be built) nothing is drawn.
  if (m_strokeBuffer == nullptr || m_layerCopy == nullptr || m_stampShader == nullptr || m_compositeShader == nullptr ||
      m_stampVertices == nullptr || m_quadVertices == nullptr)
    return;
  if (m_copyPending) {
    // The layer as it is at the stroke's first draw: the stroke always erases from it.
    target->activate();
    CopyTargetIntoLayer(m_layerCopy, target);
    target->deactivate();
    m_copyPending = false;
  }
  // The mask is not cleared between draws: new stamps add to it, and the composite starts again
  // from the unchanged copy, so repeated draws do not erase the same stamp twice.
  m_strokeBuffer->activate();
  drawMask();
  m_strokeBuffer->deactivate();
  target->activate();
  startTiledRendering(static_cast<int>(m_viewOffsetX), static_cast<int>(m_viewOffsetY));
  compositeIntoTarget(target);
}

}  // namespace Quill
