// The test brush's pen, GL object and fill shader.
#include "test_brush.h"

#include "penbrush/framework/render_msg.h"
#include "penbrush/framework/shader_cache.h"
#include "penbrush/framework/shader_class.h"
#include "penbrush/framework/tile_projection.h"

namespace Quill {

// Splits the brush into a pen that computes rectangles and a GL object that paints them.
// TestBrushGL::Draw turns an event into a square and posts fillRect, which only stores the corners
// and marks them pending; setViewport then supplies a tile's projection and draw paints the square
// into that tile. init must come before draw, which returns early without a shader and quad, and
// release gives both up again.
std::atomic<int> TestFillShader::s_instances{0};
std::atomic<int> GLTestBrush::s_live{0};

const char* TestFillShader::szVertexShader =
    "uniform mat4 uProjectionMatrix;\n"
    "attribute vec2 aVertex;\n"
    "void main() { gl_Position = uProjectionMatrix * vec4(aVertex, 0.0, 1.0); }\n";
// GLSL ES has no default float precision in fragment shaders, so the precision line is required.
const char* TestFillShader::szFragmentShader =
    "precision mediump float;\n"
    "uniform vec4 uColor;\n"
    "void main() { gl_FragColor = uColor; }\n";

// The uniform names are listed in the same order as the bindings that follow them and must match
// the shader text.
TestFillShader::TestFillShader()
    : m_program(CreateBoundProgram(szVertexShader, szFragmentShader, {"uProjectionMatrix", "uColor"},
                                   uProjectionMatrix, uColor)) {
  ++s_instances;
}

TestFillShader::~TestFillShader() {
  DestroyBoundProgram(m_program, uProjectionMatrix, uColor);
  --s_instances;
}

GLTestBrush::~GLTestBrush() { --s_live; }

void GLTestBrush::init() {
  // A repeated init keeps the existing quad instead of replacing it and losing the old one.
  if (m_quad == nullptr) {
    VertexDescriptor descriptor;
    descriptor.addAttribute(3, 2, -1);
    m_quad = GraphicsFactory::createGraphicsObject(1, 4, descriptor, 0, 0);
  }
  AcquireShader(m_shader);
  Register();
}

void GLTestBrush::release() {
  ++m_releases;
  Unregister();
  RELEASE_OBJECT(m_quad);
  GiveBackShader(m_shader);
}

void GLTestBrush::setViewport(int x, int y, unsigned width, unsigned height) {
  m_projection = MakeTileProjection(x, y, width, height);
  // The casts are needed because a braced list of int rejects unsigned values as narrowing.
  m_drawViewports.insert(m_drawViewports.end(), {x, y, static_cast<int>(width), static_cast<int>(height)});
}

void GLTestBrush::setColor(unsigned color) {
  converToRGBA(color, &m_color.x, &m_color.y, &m_color.z, &m_color.w);
}

void GLTestBrush::clear() {
  ++m_clears;
  m_pending = false;
}

// Only the latest square is kept. draw leaves m_pending set, so the same square can go into
// several tiles until clear drops it.
void GLTestBrush::fillRect(Vector2<float> a, Vector2<float> b) {
  m_a = a;
  m_b = b;
  m_pending = true;
}

void GLTestBrush::draw(FrameBuffer* target) {
  if (target == nullptr || !m_pending || m_shader == nullptr || m_quad == nullptr) return;
  // Two triangles sharing a diagonal: corners (0,0) and (8,8) give (0,0) (8,0) (0,8), then (8,0)
  // (8,8) (0,8).
  const float v[] = {m_a.x, m_a.y, m_b.x, m_a.y, m_a.x, m_b.y, m_b.x, m_a.y, m_b.x, m_b.y, m_a.x, m_b.y};
  m_quad->setVertices(v, 6);
  OpenGLRenderer::setBlendEnabled(false);
  target->activate();
  m_shader->m_program->activate();
  m_shader->uProjectionMatrix = m_projection;
  m_shader->uColor = m_color;
  m_quad->draw(0, -1, true, 0);
  target->deactivate();
}

bool TestBrushGL::Construct() {
  if (m_glImpl == nullptr) m_glImpl = new GLTestBrush();
  return m_advanced.Construct();
}

bool TestBrushGL::Draw(const PenEvent* event, RectF* rect) {
  if (event == nullptr || rect == nullptr) {
    Error::SetError(7);
    return false;
  }
  if (m_glImpl == nullptr || m_glBitmap == nullptr) return false;
  PenReturnCallback scope(m_glImpl, m_glBitmap);
  // Half the size on each side: size 8 at (20, 20) gives left and top 16, right and bottom 24.
  const float h = m_size * 0.5f;
  SetRect(rect, event->getX() - h, event->getY() - h, event->getX() + h, event->getY() + h);
  GLRenderMsgQueue(m_queue).enQueueFunc(gl(), &GLTestBrush::fillRect, Vector2<float>(rect->left, rect->top),
                                        Vector2<float>(rect->right, rect->bottom));
  _SetGLPenRect(*rect);
  scope.SetRect(*rect);
  return true;
}

RectF TestBrushGL::GetStrokeRect(PointF* points, float* pressures, int32_t* times, int count, float size, bool flag,
                                 String* advanced) {
  RectF rect = IGLBasedPen::GetStrokeRect(points, pressures, times, count, size, flag, advanced);
  // Pressures 0.5 and 0.25 with null times move the right edge by 0.75 and leave the bottom alone.
  for (int i = 0; i < count; ++i) {
    if (pressures != nullptr) rect.right += pressures[i];
    if (times != nullptr) rect.bottom += static_cast<float>(times[i]);
  }
  return rect;
}

// Null is accepted and passed on as no bitmap. A bitmap of the wrong type also replaces the
// earlier one with null, besides setting the error.
bool TestBrushGL::SetBitmap(const Bitmap* bitmap) {
  if (bitmap != nullptr && bitmap->GetType() != 1) {
    Error::SetError(7);
    _SetGLBitmap(nullptr);
    return false;
  }
  _SetGLBitmap(bitmap);
  return true;
}

bool TestBrushGL::SetSize(float size) {
  m_size = size;
  return true;
}

bool TestBrushGL::SetColor(int color) {
  m_color = color;
  _SetGLPenColor(color);
  return true;
}

bool TestBrushGL::SetAdvancedSetting(const String* setting) {
  // After a null setting the old text stays in m_advanced, but this flag makes GetAdvancedSetting
  // return null.
  m_hasAdvanced = setting != nullptr;
  if (setting == nullptr) return true;
  return m_advanced.Construct(setting->GetPointer(), setting->GetLength());
}

}  // namespace Quill
