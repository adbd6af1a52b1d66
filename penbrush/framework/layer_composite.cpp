// The composite pass of the stroke-buffer brushes.
#include "layer_composite.h"

#include "stamp_gl.h"

namespace Quill {

void UpdateCompositeQuad(GraphicsObject* quad, float ua, float ub, float va, float vb) {
  const float v[24] = {-1, 1, ua, vb, -1, -1, ua, va, 1, 1, ub, vb, 1, 1, ub, vb, -1, -1, ua, va, 1, -1, ub, va};
  quad->setVertices(v, 6);
}

void CopyTargetIntoLayer(TextureObject*& copy, FrameBuffer* target) {
  const int w = target->getColorTexture()->getWidth(), h = target->getColorTexture()->getHeight();
  if (copy == nullptr) {
    copy = GraphicsFactory::createTextureObject(StampTextureDescriptor(w, h));
    copy->setParameter(4, GL_NEAREST);
    copy->setParameter(5, GL_NEAREST);
  }
  glBindTexture(GL_TEXTURE_2D, copy->getId());
  glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 0, 0, w, h, 0);
}

void RedrawArea::Narrow(GraphicsObject* quad, const RectF& redraw, int width, int height) {
  const int x0 = static_cast<int>(redraw.left), y0 = static_cast<int>(redraw.top);
  const int w = static_cast<int>(redraw.right - redraw.left), h = static_cast<int>(redraw.bottom - redraw.top);
  const float W = static_cast<float>(width), H = static_cast<float>(height);
  UpdateCompositeQuad(quad, static_cast<float>(x0) / W, static_cast<float>(x0 + w) / W, static_cast<float>(y0) / H,
                      static_cast<float>(y0 + h) / H);
  OpenGLRenderer::getViewport(m_viewport);
  OpenGLRenderer::setViewport(x0, y0, w, h);
}

void RedrawArea::Restore() const { OpenGLRenderer::setViewport(m_viewport[0], m_viewport[1], m_viewport[2], m_viewport[3]); }

}  // namespace Quill
