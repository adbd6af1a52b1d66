// The GL side shared by the stamp brushes. The pen fills a vertex buffer from its own thread (one
// vertex per point-sprite stamp, or the triangles of a quad) and the Draw scope object hands it over;
// the GL object draws the stamps into each tile, or, in eraser mode, into a stroke mask through which the tile is
// rewritten from a copy of itself. Derived supplies the vertex layout and the stamp shader's uniforms
// and textures (UseStampShader).
#ifndef PENBRUSH_FRAMEWORK_STAMP_GL_H
#define PENBRUSH_FRAMEWORK_STAMP_GL_H

#include <initializer_list>
#include <utility>
#include <vector>

#include "penbrush/framework/gl_release.h"
#include "platform/penengine/gl_wrappers.h"
#include "penbrush/framework/layer_composite.h"
#include "penbrush/framework/managed_object.h"
#include "penbrush/framework/shader_cache.h"
#include "penbrush/framework/tile_projection.h"

namespace Quill {

// Every texture and frame buffer of the stamp brushes: RGBA bytes that may be rendered to.
inline TextureDescriptor StampTextureDescriptor(int width, int height) { return {width, height, 0, 2, 6, 1}; }

// A vertex object of float attributes of the given sizes, of the primitive type (0 points, 4 triangles).
inline GraphicsObject* MakeVertexObject(std::initializer_list<int> components, int primitiveType) {
  VertexDescriptor layout;
  for (int n : components) layout.addAttribute(3, n, -1);
  return GraphicsFactory::createGraphicsObject(1, primitiveType, layout, 0, 0);
}

// A texture of single-channel artwork: each byte goes to the red channel of a texel, the rest 0.
void UploadRedTexels(TextureObject* texture, const uint8_t* bytes, size_t count);

// The vertex buffer hand-over of a stamp GL object (see StampReturnCallback): the buffer the pen thread
// fills, the vertices the GL thread received, and the buffers whose deletion is still owed.
class StampHandOver {
 public:
  StampHandOver() = default;
  ~StampHandOver() {
    for (std::vector<float>* buffer : m_undeletedBuffers) delete buffer;
  }
  StampHandOver(const StampHandOver&) = delete;
  StampHandOver& operator=(const StampHandOver&) = delete;

  // ---- Pen thread: the buffer being filled and the largest stamp since resetPointOffset.
  void setBuffer(std::vector<float>* buffer) { m_fillBuffer = buffer; }
  void resetPointOffset() { m_pointOffset = 0; }
  float getPointOffset() const { return m_pointOffset; }
  // Handed-over buffers whose deletion was refused.
  void KeepUndeletedBuffer(std::vector<float>* buffer) { m_undeletedBuffers.push_back(buffer); }
  std::vector<std::vector<float>*> TakeUndeletedBuffers() { return std::exchange(m_undeletedBuffers, {}); }
  size_t GetUndeletedCount() const { return m_undeletedBuffers.size(); }

  // ---- GL thread.
  // What the GL object's sendDataToGPU does (each GL object declares that itself, so that the message
  // names a member of its own class): takes the vertices out of the buffer. The buffer is deleted by a
  // message of its own, which may run while the vertices are still wanted (a refused draw), so the
  // object never points into it.
  void receiveGPUData(std::vector<float>* data, float pointOffset) {
    m_gpuStore.clear();
    if (data != nullptr) m_gpuStore.swap(*data);
    m_gpuData = data != nullptr ? &m_gpuStore : nullptr;
    m_gpuPointOffset = pointOffset;
  }
  const std::vector<float>* GetGPUData() const { return m_gpuData; }

 protected:
  bool hasGPUData() const { return m_gpuData != nullptr && !m_gpuData->empty(); }
  // Uploads the received vertices (`floats` a vertex) into the vertex object.
  void uploadGPUData(GraphicsObject* vertices, int floats) const {
    if (hasGPUData() && vertices != nullptr)
      vertices->setVertices(m_gpuData->data(), static_cast<int>(m_gpuData->size()) / floats);
  }
  void clearGPUData() {
    if (m_gpuData != nullptr) {
      m_gpuData->clear();
      m_gpuData = nullptr;
    }
  }

  std::vector<float>* m_fillBuffer = nullptr;  // pen thread only
  std::vector<float>* m_gpuData = nullptr;     // GL thread: &m_gpuStore while it holds handed-over vertices
  std::vector<float> m_gpuStore;
  float m_pointOffset = 0;  // pen thread only
  float m_gpuPointOffset = 0;

 private:
  std::vector<std::vector<float>*> m_undeletedBuffers;  // pen thread; the destructor deletes what is left
};

template <class Derived, class StampShader, class EraserShader>
class StampPenGL : public IPenGL, public StampHandOver {
 public:
  explicit StampPenGL(int vertexFloats) : m_vertexFloats(vertexFloats) { m_projection.identitySelf(); }

  void sendDataToGPU(std::vector<float>* data, float pointOffset) { receiveGPUData(data, pointOffset); }

  void update() override { uploadGPUData(m_strokeVertices, m_vertexFloats); }

  void clear() override {
    m_redraw = false;
    clearGPUData();
  }

  void setViewport(int x, int y, unsigned width, unsigned height) override {
    m_viewOffsetX = static_cast<float>(-x);
    m_viewOffsetY = static_cast<float>(-y);
    m_projection = MakeTileProjection(x, y, width, height);
  }

  void setEraserEnabled(bool on, int width, int height) {
    if (on == m_eraser) return;
    m_eraser = on;
    if (!on) {
      RELEASE_OBJECT(m_layerCopy);
      RELEASE_OBJECT(m_strokeMask);
      GiveBackShader(m_eraserShader);
      return;
    }
    // A bitmap of no size has nothing to erase; its frame buffers would be invalid.
    if (width > 0 && height > 0) {
      if (m_layerCopy == nullptr) m_layerCopy = GraphicsFactory::createFrameBuffer(StampTextureDescriptor(width, height));
      if (m_strokeMask == nullptr) m_strokeMask = GraphicsFactory::createFrameBuffer(StampTextureDescriptor(width, height));
    }
    AcquireShader(m_eraserShader);
  }

  void draw(FrameBuffer* target) override {
    if (!hasGPUData() || target == nullptr || m_strokeVertices == nullptr) return;
    if (!m_eraser) {
      target->activate();
      startTiledRendering(static_cast<int>(m_viewOffsetX), static_cast<int>(m_viewOffsetY));
      setPaintBlending();
      if (derived().UseStampShader()) m_strokeVertices->draw(0, -1, true, 0);
      stopTiledRendering();
      target->deactivate();
      return;
    }
    if (m_layerCopy == nullptr || m_strokeMask == nullptr || m_eraserShader == nullptr || m_quadVertices == nullptr)
      return;
    derived().LogEraserMode();
    const RectF& r = m_redrawRect;
    const float quad[12] = {r.left, r.top, r.left, r.bottom, r.right, r.top,
                            r.right, r.top, r.left, r.bottom, r.right, r.bottom};
    m_quadVertices->setVertices(quad, 6);
    setPaintBlending();
    m_strokeMask->activate();
    m_strokeMask->clear(0, 0, 0, 0);
    if (derived().UseStampShader()) m_strokeVertices->draw(0, -1, true, 0);
    m_strokeMask->deactivate();
    OpenGLRenderer::setBlendEnabled(false);
    m_eraserShader->m_program->activate();
    m_eraserShader->uProjectionMatrix = m_projection;
    m_eraserShader->uSrcTexture = 0;
    m_eraserShader->uMaskTexture = 1;
    eraserPass(m_layerCopy, target->getColorTexture(), nullptr, 1);
    eraserPass(target, m_layerCopy->getColorTexture(), m_strokeMask->getColorTexture(), 0);
  }

  bool IsEraserOn() const { return m_eraser; }
  bool HasEraserFrameBuffers() const { return m_layerCopy != nullptr && m_strokeMask != nullptr; }
  EraserShader* GetEraserShader() const { return m_eraserShader; }

 protected:
  Derived& derived() { return static_cast<Derived&>(*this); }

  static void setPaintBlending() {
    OpenGLRenderer::setBlendEnabled(true);
    OpenGLRenderer::setBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  }

  // The stamp vertices (float attributes of the given sizes, drawn as points unless another primitive
  // type is given: 4 for triangles), the eraser quad and the stamp shader, each when absent.
  void initStampObjects(std::initializer_list<int> components, int primitiveType = 0) {
    if (m_strokeVertices == nullptr) m_strokeVertices = MakeVertexObject(components, primitiveType);
    if (m_quadVertices == nullptr) m_quadVertices = MakeVertexObject({2}, 4);
    AcquireShader(m_stampShader);
  }

  void releaseStampObjects() {
    Unregister();
    GiveBackShader(m_stampShader);
    GiveBackShader(m_eraserShader);
    RELEASE_OBJECT(m_strokeVertices);
    RELEASE_OBJECT(m_quadVertices);
    RELEASE_OBJECT(m_layerCopy);
    RELEASE_OBJECT(m_strokeMask);
  }

  // One eraser pass over the quad into `into`, reading `source` (unit 0) and `mask` (unit 1).
  void eraserPass(FrameBuffer* into, TextureObject* source, TextureObject* mask, int isCopy) {
    into->activate();
    startTiledRendering(static_cast<int>(m_viewOffsetX), static_cast<int>(m_viewOffsetY));
    source->bind(0);
    if (mask != nullptr) mask->bind(1);
    m_eraserShader->uIsCopy = isCopy;
    m_quadVertices->draw(0, -1, true, 0);
    stopTiledRendering();
    into->deactivate();
  }

  const int m_vertexFloats;
  GraphicsObject* m_strokeVertices = nullptr;
  GraphicsObject* m_quadVertices = nullptr;
  StampShader* m_stampShader = nullptr;
  EraserShader* m_eraserShader = nullptr;
  FrameBuffer* m_layerCopy = nullptr;
  FrameBuffer* m_strokeMask = nullptr;
  Matrix4<float> m_projection;
  float m_viewOffsetX = 0;  // minus the tile's origin, from setViewport
  float m_viewOffsetY = 0;
  bool m_eraser = false;
};

// The GL side of the stamp brushes that collect an event's stamps in a frame buffer of their own (a
// mask, or the stroke itself) and then lay that buffer over the tile through one full-screen quad: the
// stamp and quad vertex objects, the stamp and composite programs, the stroke buffer, the copy of the
// layer that erasing reads, and the tile's projection. Derived draws the stamps and the composite
// (drawComposite) and decides when the stroke buffer is made and cleared.
template <class Derived, class StampShader, class CompositeShader>
class StampLayerGL : public IPenGL, public StampHandOver {
 public:
  explicit StampLayerGL(int vertexFloats) : m_vertexFloats(vertexFloats) { m_projection.identitySelf(); }

  void sendDataToGPU(std::vector<float>* data, float pointOffset) { receiveGPUData(data, pointOffset); }

  void update() override { uploadGPUData(m_stampVertices, m_vertexFloats); }

  void clear() override {
    m_redraw = false;
    clearGPUData();
  }

  void updateQuad(float ua, float ub, float va, float vb) { UpdateCompositeQuad(m_quadVertices, ua, ub, va, vb); }

  GraphicsObject* m_stampVertices = nullptr;
  GraphicsObject* m_quadVertices = nullptr;
  FrameBuffer* m_strokeBuffer = nullptr;
  TextureObject* m_layerCopy = nullptr;
  StampShader* m_stampShader = nullptr;
  CompositeShader* m_compositeShader = nullptr;
  Matrix4<float> m_projection;
  float m_viewOffsetX = 0;  // minus the tile's origin, from setViewport
  float m_viewOffsetY = 0;
  bool m_copyPending = false;

 protected:
  Derived& derived() { return static_cast<Derived&>(*this); }

  // The stamp vertices (float attributes of the given sizes, of the primitive type: 0 points, 4
  // triangles), the quad and both programs, each when absent.
  void initLayerObjects(std::initializer_list<int> components, int primitiveType) {
    if (m_stampVertices == nullptr) m_stampVertices = MakeVertexObject(components, primitiveType);
    if (m_quadVertices == nullptr) m_quadVertices = MakeVertexObject({4}, 4);
    AcquireShader(m_stampShader);
    AcquireShader(m_compositeShader);
  }

  void releaseLayerObjects() {
    RELEASE_OBJECT(m_stampVertices);
    RELEASE_OBJECT(m_quadVertices);
    RELEASE_OBJECT(m_strokeBuffer);
    RELEASE_OBJECT(m_layerCopy);
    GiveBackShader(m_stampShader);
    GiveBackShader(m_compositeShader);
  }

  // setViewport's part: the tile's offset and projection.
  void setTileView(int x, int y, unsigned width, unsigned height) {
    m_viewOffsetX = static_cast<float>(-x);
    m_viewOffsetY = static_cast<float>(-y);
    m_projection = MakeTileProjection(x, y, width, height);
  }

  // The composite into the active target, tiled: over the whole stroke buffer, or, in a replay, over
  // its redraw rectangle alone (which ends the replay's redraw state); the target is deactivated.
  void compositeIntoTarget(FrameBuffer* target) {
    const bool redraw = m_redraw;
    RedrawArea area;
    if (redraw)
      area.Narrow(m_quadVertices, m_redrawRect, m_strokeBuffer->getWidth(), m_strokeBuffer->getHeight());
    else
      updateQuad(0, 1, 0, 1);
    derived().drawComposite();
    stopTiledRendering();
    if (redraw) {
      area.Restore();
      m_redraw = false;
    }
    target->deactivate();
  }

  const int m_vertexFloats;
};

}  // namespace Quill

#endif  // PENBRUSH_FRAMEWORK_STAMP_GL_H
