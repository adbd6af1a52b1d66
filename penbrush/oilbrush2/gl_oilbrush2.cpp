// The oil brush's GL object: resources, settings messages and drawing. The geometry that fills the
// stroke vertices is in oilbrush2_geometry.cpp.
#include "penbrush/oilbrush2/gl_oilbrush2.h"

#include <vector>

#include "penbrush/framework/gl_release.h"
#include "platform/log/platform_log.h"
#include "penbrush/framework/log_tags.h"
#include "oilbrush2_artwork.h"
#include "penbrush/framework/shader_cache.h"
#include "penbrush/framework/tile_projection.h"

namespace Quill {
namespace {

// Every texture and frame buffer of this brush: RGBA bytes that may be rendered to.
TextureDescriptor descriptor(int width, int height) { return {width, height, 0, 2, 6, 1}; }

constexpr int kMinFilter = 4;
constexpr int kMagFilter = 5;

// One byte a texel, uploaded as RGBA with the byte in red.
void uploadBytes(TextureObject* texture, const uint8_t* bytes) {
  // The texture's size decides how many bytes are read, so the array must hold width x height of
  // them: 256 for the 1 x 256 merge pattern.
  const size_t texels = static_cast<size_t>(texture->getWidth()) * static_cast<size_t>(texture->getHeight());
  std::vector<uint8_t> rgba(texels * 4, 0);
  for (size_t i = 0; i < texels; ++i) rgba[4 * i] = bytes[i];
  texture->upload(rgba.data());
}

TextureObject* makeTexture(int width, int height) {
  TextureObject* texture = GraphicsFactory::createTexture(descriptor(width, height));
  texture->setParameter(kMinFilter, GL_LINEAR);
  texture->setParameter(kMagFilter, GL_LINEAR);
  return texture;
}

// Each number is the component count of one vertex attribute, so {2, 4} means six floats a vertex
// and {4, 4} eight. The arrays given to setVertices must be packed the same way.
GraphicsObject* makeBuffer(std::initializer_list<int> components) {
  VertexDescriptor layout;
  for (int n : components) layout.addAttribute(3, n, -1);
  return GraphicsFactory::createGraphicsObject(1, 4, layout, 0, 0);
}

void setPaintBlending() {
  OpenGLRenderer::setBlendEnabled(true);
  // Colour is weighted by the source alpha, but alpha itself is added with factor one. Over an
  // empty pixel, alpha 0.5 stores half the colour and alpha 0.5; weighting alpha too would store
  // 0.25.
  OpenGLRenderer::setBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// The full quad of the profile passes: clip position and brush coordinate.
constexpr float kBrushQuad[6][4] = {{-1, 1, 0.5f, 1}, {-1, -1, 0.5f, 0}, {1, 1, 1, 1},
                                    {1, 1, 1, 1},     {-1, -1, 0.5f, 0}, {1, -1, 1, 0}};

}  // namespace

// No GL resource is made here; init does that. The projection stays the identity until setViewport
// is called.
GLOilBrush2::GLOilBrush2() { m_projection.identitySelf(); }

GLOilBrush2::~GLOilBrush2() { platform_log::print(ANDROID_LOG_DEBUG, kGLTag, "%s", "~GLOilBrush2"); }

// Buffers and textures are made only where the pointer is still null, so calling this again keeps
// the existing ones.
void GLOilBrush2::init() {
  if (m_strokeObject == nullptr) m_strokeObject = makeBuffer({2, 4});
  if (m_pointStrokeObject == nullptr) m_pointStrokeObject = makeBuffer({4, 4});
  if (m_diffObject == nullptr) m_diffObject = makeBuffer({2, 4});
  if (m_brushObject == nullptr) m_brushObject = makeBuffer({4});
  if (m_eraserObject == nullptr) m_eraserObject = makeBuffer({2});
  AcquireShader(m_strokeShader);
  AcquireShader(m_pointStrokeShader);
  AcquireShader(m_diffShader);
  AcquireShader(m_brushShader);
  // Needed only when eraser mode was switched on before init; otherwise setEraserEnabled acquires
  // the shader at the switch.
  if (m_eraser) AcquireShader(m_eraserShader);
  m_leftHistory.assign(4, Vec4());
  m_rightHistory.assign(4, Vec4());
  if (m_brushMergeTexture == nullptr) m_brushMergeTexture = makeTexture(1, 256);
  if (m_strokeTexture == nullptr) {
    m_strokeTexture = makeTexture(256, 128);
    // Along S the pattern repeats, so coordinates past 1 continue it down the stroke. T is
    // clamped, or linear filtering would mix one side of the stroke into the other.
    m_strokeTexture->setParameter(GL_TEXTURE_WRAP_S, GL_REPEAT);
    m_strokeTexture->setParameter(GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  if (m_pointStrokeTexture == nullptr) m_pointStrokeTexture = makeTexture(256, 256);
  if (m_capTexture == nullptr) m_capTexture = makeTexture(128, 256);
  uploadTextures();
  Register();
  platform_log::print(ANDROID_LOG_DEBUG, kGLTag, "%s", "init");
}

void GLOilBrush2::uploadTextures() {
  const OilBrush2Artwork& art = GetOilBrush2Artwork();
  if (m_brushMergeTexture != nullptr) uploadBytes(m_brushMergeTexture, art.g_brushMergePtn);
  if (m_strokeTexture != nullptr) uploadBytes(m_strokeTexture, art.g_strokePtn);
  if (m_pointStrokeTexture != nullptr) uploadBytes(m_pointStrokeTexture, art.g_pointStrokePtn);
  if (m_capTexture != nullptr) uploadBytes(m_capTexture, art.g_strokeCapPtn);
}

void GLOilBrush2::release() {
  platform_log::print(ANDROID_LOG_DEBUG, kGLTag, "%s", "release");
  // Comes first, so that the object is no longer registered for a restore while its textures are
  // being released.
  Unregister();
  RELEASE_OBJECT(m_diffFrameBuffer);
  RELEASE_OBJECT(m_brushFrameBuffers[0]);
  RELEASE_OBJECT(m_brushFrameBuffers[1]);
  RELEASE_OBJECT(m_eraserCopy);
  RELEASE_OBJECT(m_eraserMask);
  RELEASE_OBJECT(m_strokeObject);
  RELEASE_OBJECT(m_pointStrokeObject);
  RELEASE_OBJECT(m_diffObject);
  RELEASE_OBJECT(m_brushObject);
  RELEASE_OBJECT(m_eraserObject);
  RELEASE_OBJECT(m_brushMergeTexture);
  RELEASE_OBJECT(m_strokeTexture);
  RELEASE_OBJECT(m_pointStrokeTexture);
  RELEASE_OBJECT(m_capTexture);
  GiveBackShader(m_strokeShader);
  GiveBackShader(m_pointStrokeShader);
  GiveBackShader(m_diffShader);
  GiveBackShader(m_brushShader);
  GiveBackShader(m_eraserShader);
}

// The engine rebuilt the textures empty on the new context; frame buffers and vertex buffers need no
// content back (profiles are reloaded with paint at every stroke, vertices at every draw).
void GLOilBrush2::RestoreGLObject() { uploadTextures(); }

void GLOilBrush2::setViewport(int x, int y, unsigned width, unsigned height) {
  // Stored negated, so that adding the offset turns a canvas position into a tile position: for a
  // tile at x = 256, canvas x 300 becomes 44.
  m_viewportOffsetX = static_cast<float>(-x);
  m_viewportOffsetY = static_cast<float>(-y);
  m_projection = MakeTileProjection(x, y, width, height);
}

void GLOilBrush2::setColor(unsigned color) {
  converToRGBA(color, &m_brushColor.x, &m_brushColor.y, &m_brushColor.z, &m_brushColor.w);
  // The alpha of the given colour is dropped; profiles and dabs start from opaque paint.
  m_brushColor.w = 1.0f;
}

void GLOilBrush2::clear() { m_redraw = false; }

void GLOilBrush2::setSize(float size) {
  m_size = size;
  m_halfSize = size * 0.5f;
}

// Loads both profiles with unmixed paint, because drawBatch swaps their roles and either may be
// read first. Profiles that do not exist yet are skipped, so makeBrushFrameBuffer has to run
// before this.
void GLOilBrush2::setBrushColor() {
  for (FrameBuffer* profile : m_brushFrameBuffers)
    if (profile != nullptr) profile->clear(m_brushColor.x, m_brushColor.y, m_brushColor.z, m_brushColor.w);
}

// Two profiles are needed because a pass cannot read the texture it is rendering into: one holds
// the previous state while the other receives the new one. Existing buffers are kept, and new ones
// have no defined paint until setBrushColor.
void GLOilBrush2::makeBrushFrameBuffer() {
  if (m_diffFrameBuffer == nullptr) m_diffFrameBuffer = GraphicsFactory::createFrameBuffer(descriptor(2, 256));
  for (FrameBuffer*& profile : m_brushFrameBuffers) {
    if (profile != nullptr) continue;
    profile = GraphicsFactory::createFrameBuffer(descriptor(2, 256));
    profile->getColorTexture()->setParameter(kMinFilter, GL_LINEAR);
    profile->getColorTexture()->setParameter(kMagFilter, GL_LINEAR);
  }
}

void GLOilBrush2::setEraserEnabled(bool on, int width, int height) {
  // Only a change of mode does any work. If the buffers could not be made, draw finds them null
  // and puts nothing on the canvas while the mode is on.
  if (on == m_eraser) return;
  m_eraser = on;
  if (!on) {
    RELEASE_OBJECT(m_eraserCopy);
    RELEASE_OBJECT(m_eraserMask);
    GiveBackShader(m_eraserShader);
    return;
  }
  // A bitmap of no size has nothing to erase; the buffers come with the next switch-on.
  if (width > 0 && height > 0) {
    if (m_eraserCopy == nullptr) m_eraserCopy = GraphicsFactory::createFrameBuffer(descriptor(width, height));
    if (m_eraserMask == nullptr) m_eraserMask = GraphicsFactory::createFrameBuffer(descriptor(width, height));
  }
  AcquireShader(m_eraserShader);
}

// Runs in two directions: with copy set, the target is saved into m_eraserCopy; without it, the
// saved pixels and the mask are combined back into the target. The detour is needed because the
// target cannot be sampled while it is written. The quad's vertices must already be in
// m_eraserObject.
void GLOilBrush2::drawEraserQuad(bool copy, FrameBuffer* target) {
  // The shader's output replaces the pixels; blended over the old ones it could not lower their
  // alpha.
  OpenGLRenderer::setBlendEnabled(false);
  FrameBuffer* into = copy ? m_eraserCopy : target;
  into->activate();
  startTiledRendering(static_cast<int>(m_viewportOffsetX), static_cast<int>(m_viewportOffsetY));
  m_eraserShader->m_program->activate();
  m_eraserShader->uProjectionMatrix = m_projection;
  if (copy) {
    target->getColorTexture()->bind(0);
    m_eraserShader->uSrcTexture = 0;
    m_eraserShader->uIsCopy = 1;
  } else {
    m_eraserCopy->getColorTexture()->bind(0);
    m_eraserMask->getColorTexture()->bind(1);
    m_eraserShader->uSrcTexture = 0;
    m_eraserShader->uMaskTexture = 1;
    m_eraserShader->uIsCopy = 0;
  }
  m_eraserObject->draw(0, -1, true, 0);
  stopTiledRendering();
  into->deactivate();
}

void GLOilBrush2::drawDab(FrameBuffer* into) {
  if (m_pointStrokeShader == nullptr) return;
  setPaintBlending();
  into->activate();
  startTiledRendering(static_cast<int>(m_viewportOffsetX), static_cast<int>(m_viewportOffsetY));
  m_pointStrokeShader->m_program->activate();
  m_pointStrokeShader->uProjectionMatrix = m_projection;
  m_pointStrokeTexture->bind(0);
  m_pointStrokeShader->uPointStrokeTexture = 0;
  m_pointStrokeShader->uBrushColor = m_brushColor;
  // A dab is one quad of two triangles in the {4, 4} layout, so m_strokeVertices must hold 6 x 8 =
  // 48 floats here, not the kStrokeFloats layout of the segments.
  m_pointStrokeObject->setVertices(m_strokeVertices.data(), 6);
  m_pointStrokeObject->draw(0, -1, true, 0);
  stopTiledRendering();
  into->deactivate();
}

// Draws one segment in up to three passes: the diff pass combines the current profile with the
// canvas, the brush pass turns that into the next profile, and the stroke pass paints the segment
// with it. A count of 3 marks the opening triangle, 6 a full quad.
void GLOilBrush2::drawBatch(FrameBuffer* target, FrameBuffer* into, int first, int count, float textureWidth,
                            float textureHeight) {
  const bool startTriangle = count == 3;
  // An eraser picks up no paint, so its profiles stay as setBrushColor loaded them.
  if (!m_eraser && m_diffShader != nullptr && m_brushShader != nullptr) {
    // The flip applies to a single batch. With a countdown of 6, the first quad is drawn unflipped
    // and brings it to 0; the next is flipped and then clears m_reversalPending below.
    const int inverse = (m_reversalPending && m_reversalCountdown == 0) ? 1 : 0;
    FrameBuffer* source = m_brushFrameBuffers[m_profileSource];
    FrameBuffer* destination = m_brushFrameBuffers[m_profileTarget];
    // The canvas under the segment's newer edge, from brush y 0 to 1, in the tile's texture coordinates.
    const float* v = &m_strokeVertices[static_cast<size_t>(first) * kStrokeFloats];
    // The newer edge is vertices 1 and 2 in the opening triangle, but 2 and 5 in a quad.
    const int fromVertex = startTriangle ? 1 : 2;
    const int toVertex = startTriangle ? 2 : 5;
    const float fromU = (v[fromVertex * kStrokeFloats] + m_viewportOffsetX) / textureWidth;
    const float fromV = (v[fromVertex * kStrokeFloats + 1] + m_viewportOffsetY) / textureHeight;
    const float toU = (v[toVertex * kStrokeFloats] + m_viewportOffsetX) / textureWidth;
    const float toV = (v[toVertex * kStrokeFloats + 1] + m_viewportOffsetY) / textureHeight;
    float diff[6 * 6];
    float brush[6 * 4];
    for (int i = 0; i < 6; ++i) {
      // y is exactly 0 or 1 at the corners, so each corner gets one end of the edge and the GPU
      // interpolates between them.
      const float y = kBrushQuad[i][3];
      const float quad[6] = {kBrushQuad[i][0], kBrushQuad[i][1], kBrushQuad[i][2], y,
                             fromU + (toU - fromU) * y, fromV + (toV - fromV) * y};
      std::copy(quad, quad + 6, diff + i * 6);
      std::copy(kBrushQuad[i], kBrushQuad[i] + 4, brush + i * 4);
    }
    // Profile passes store computed values; blending would mix in whatever the buffer held before.
    OpenGLRenderer::setBlendEnabled(false);
    m_diffFrameBuffer->activate();
    m_diffShader->m_program->activate();
    source->getColorTexture()->bind(0);
    // The canvas is sampled before this segment is painted, but after the previous one was, so a
    // stroke can pick up its own paint.
    target->getColorTexture()->bind(1);
    m_brushMergeTexture->bind(2);
    m_diffShader->uPrevBrushTexture = 0;
    m_diffShader->uLayerTexture = 1;
    m_diffShader->uBrushMergeTexture = 2;
    // The opening triangle uses ten times the ratio of the segments that follow.
    m_diffShader->uBlendRatio = startTriangle ? 0.3f : 0.03f;
    m_diffShader->uStrokeWidth = m_size;
    m_diffShader->uInverseBrushDirection = inverse;
    m_diffObject->setVertices(diff, 6);
    m_diffObject->draw(0, -1, true, 0);
    m_diffFrameBuffer->deactivate();

    destination->activate();
    m_brushShader->m_program->activate();
    source->getColorTexture()->bind(0);
    m_diffFrameBuffer->getColorTexture()->bind(1);
    m_brushShader->uPrevBrushTexture = 0;
    m_brushShader->uDiffTexture = 1;
    m_brushShader->uInverseBrushDirection = inverse;
    m_brushObject->setVertices(brush, 6);
    m_brushObject->draw(0, -1, true, 0);
    destination->deactivate();
  }
  if (m_strokeShader != nullptr) {
    setPaintBlending();
    into->activate();
    startTiledRendering(static_cast<int>(m_viewportOffsetX), static_cast<int>(m_viewportOffsetY));
    m_strokeShader->m_program->activate();
    m_strokeShader->uProjectionMatrix = m_projection;
    // The profile just written. In eraser mode neither was, but both hold the plain brush colour,
    // so the choice makes no difference.
    m_brushFrameBuffers[m_profileTarget]->getColorTexture()->bind(0);
    m_strokeTexture->bind(1);
    m_capTexture->bind(2);
    m_strokeShader->uBrushTexture = 0;
    m_strokeShader->uStrokeTexture = 1;
    m_strokeShader->uCapTexture = 2;
    m_strokeObject->draw(first, count, true, 0);
    stopTiledRendering();
    into->deactivate();
  }
  // The new profile becomes the source of the next batch, which carries the mixed paint along the
  // stroke and into the next draw.
  std::swap(m_profileSource, m_profileTarget);
  if (m_reversalPending) {
    if (m_reversalCountdown < 1)
      m_reversalPending = false;
    else
      m_reversalCountdown -= count;
  }
}

// Paints the event's geometry, either as one dab or as a run of segments. In eraser mode the same
// geometry goes into a mask, which is then applied to a copy of the target. With no target or no
// vertices it returns at once and leaves the path and rungs in place.
void GLOilBrush2::draw(FrameBuffer* target) {
  if (target == nullptr || m_strokeVertices.empty()) return;
  // Without its GL resources (init failed, or frame buffers not made yet) the brush draws nothing but
  // still consumes the event's geometry, as a drawn event would.
  const bool ready = m_strokeObject != nullptr && m_brushFrameBuffers[0] != nullptr &&
                     m_brushFrameBuffers[1] != nullptr && m_diffFrameBuffer != nullptr && m_capTexture != nullptr;
  const bool eraserReady = m_eraserCopy != nullptr && m_eraserMask != nullptr && m_eraserShader != nullptr;
  if (ready && (!m_eraser || eraserReady)) {
    const float textureWidth = static_cast<float>(target->getColorTexture()->getWidth());
    const float textureHeight = static_cast<float>(target->getColorTexture()->getHeight());
    FrameBuffer* into = target;
    if (m_eraser) {
      // Copying and compositing are limited to this rectangle, so it has to cover all of the
      // event's geometry. The vertices are set once and serve both quads.
      const RectF& r = m_redrawRect;
      const float quad[12] = {r.left, r.top, r.left, r.bottom, r.right, r.top,
                              r.right, r.top, r.left, r.bottom, r.right, r.bottom};
      m_eraserObject->setVertices(quad, 6);
      drawEraserQuad(true, target);
      // The mask holds one draw's geometry only; what earlier draws erased is already in the
      // target that was just copied.
      m_eraserMask->clear(0, 0, 0, 0);
      setBrushColor();
      into = m_eraserMask;
    }
    if (m_dabPending) {
      drawDab(into);
    } else {
      const int vertices = static_cast<int>(m_strokeVertices.size()) / kStrokeFloats;
      m_strokeObject->setVertices(m_strokeVertices.data(), vertices);
      int first = 0;
      while (first < vertices) {
        // A count that is not a multiple of 6 opens with a triangle: 15 vertices are drawn as 3,
        // 6, 6. Leftovers too few for a quad are not drawn, as with 8, which stops after 3.
        const int count = (first == 0 && vertices % 6 != 0) ? 3 : 6;
        if (first + count > vertices) break;
        // Segments cannot share one draw call, because each needs the profile and the canvas that
        // the one before it left.
        drawBatch(target, into, first, count, textureWidth, textureHeight);
        first += count;
      }
    }
    // Has to follow the last batch, since only now is the mask complete.
    if (m_eraser) drawEraserQuad(false, target);
  }
  m_strokeVertices.clear();
  m_path.clear();
  m_leftRungs.clear();
  m_rightRungs.clear();
}

}  // namespace Quill
