// The composite pass of the stroke-buffer brushes.
#include "penbrush/framework/layer_composite.h"

#include <cmath>

#include "penbrush/framework/stamp_gl.h"

namespace Quill {

const char* const kLayerCompositeVertexShader =
    "precision highp float;\n"
    "attribute vec4 position;\n"
    "varying vec2 vUV;\n"
    "void main() {\n"
    "  gl_Position = vec4(position.xy, 0.0, 1.0);\n"
    "  vUV = position.zw;\n"
    "}\n";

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

namespace {

// A redraw rectangle through a far, infinite or NaN coordinate (a replayed stroke may hold one) still
// gives a defined viewport: a NaN edge falls back to the layer's edge, any other is held within 2^24
// pixels, far beyond every layer, where the viewport covers the same pixels of the layer.
float heldEdge(float edge, float ifNaN) {
  constexpr float kLimit = 16777216.0f;
  return std::isnan(edge) ? ifNaN : std::fmin(kLimit, std::fmax(-kLimit, edge));
}

}  // namespace

void RedrawArea::Narrow(GraphicsObject* quad, const RectF& rect, int width, int height) {
  const RectF redraw = {heldEdge(rect.left, 0), heldEdge(rect.top, 0), heldEdge(rect.right, static_cast<float>(width)),
                        heldEdge(rect.bottom, static_cast<float>(height))};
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
