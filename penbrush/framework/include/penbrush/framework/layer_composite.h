// The composite pass of the brushes that collect a stroke in a frame buffer of their own and then lay
// it over the tile through one full-screen quad: the quad's vertices, the copy of the tile that eraser
// mode fades, and narrowing the composite to a replay's redraw rectangle.
#ifndef PENBRUSH_FRAMEWORK_LAYER_COMPOSITE_H
#define PENBRUSH_FRAMEWORK_LAYER_COMPOSITE_H

#include "platform/penengine/gl_wrappers.h"
#include "platform/penengine/quill_types.h"

namespace Quill {

// The composite programs' vertex source: the quad's (clip x, clip y, u, v) as the position, and the
// texture coordinates handed on as vUV.
extern const char* const kLayerCompositeVertexShader;

// Six vertices of (clip x, clip y, u, v) covering clip space, showing the texture rectangle from
// (ua, va) to (ub, vb).
void UpdateCompositeQuad(GraphicsObject* quad, float ua, float ub, float va, float vb);

// Copies the target's texture-sized area, as it is now, into `copy` (made on first use with that size
// and nearest filtering). The target must be active. It binds and copies straight through GL: the
// engine caches no GL state, so nothing goes stale.
void CopyTargetIntoLayer(TextureObject*& copy, FrameBuffer* target);

// A replay's composite covers only its redraw rectangle: the quad shows that part of a stroke frame
// buffer of width x height, and the viewport is narrowed to it until Restore (the previous viewport).
class RedrawArea {
 public:
  void Narrow(GraphicsObject* quad, const RectF& redraw, int width, int height);
  void Restore() const;

 private:
  int m_viewport[4] = {0, 0, 0, 0};
};

}  // namespace Quill

#endif  // PENBRUSH_FRAMEWORK_LAYER_COMPOSITE_H
