// The GLES renderer. The objects of each GL context are looked up by the context current on the
// calling thread; they are never deleted here, because a name stored for one context may by now
// belong to another object, and a context's objects go away with the context.
#include "gles_renderer.h"

#include <time.h>

#include <cstdarg>
#include <map>
#include <vector>

#include "platform/log/platform_log.h"
#include "log_tag.h"
#include "gl_context_key.h"
#include "shaders.h"

namespace lensassist {
namespace {

// x, y, z, s, t per vertex, a triangle strip; the texture's first row (t = 0) is at the top.
const GLfloat kQuad[4][5] = {
    {-1.0f, -1.0f, 0.0f, 0.0f, 1.0f},
    {1.0f, -1.0f, 0.0f, 1.0f, 1.0f},
    {-1.0f, 1.0f, 0.0f, 0.0f, 0.0f},
    {1.0f, 1.0f, 0.0f, 1.0f, 0.0f},
};
static_assert(sizeof kQuad == 80 && sizeof kQuad[0] == m_ui32VertexStride, "five floats per vertex");

// Background and text colours per colour index (RGBA).
const GLfloat BGval[kColourCount][4] = {{0, 0, 0, 1}, {1, 1, 1, 1}, {0, 0, 0, 1}};
const GLfloat Textval[kColourCount][4] = {{1, 1, 1, 1}, {0, 0, 0, 1}, {1, 1, 0, 1}};

std::map<const void*, GlObjects>& objectsByContext() {
  static std::map<const void*, GlObjects> objects;
  return objects;
}

void logGl(int priority, const char* format, ...) __attribute__((format(printf, 2, 3)));
void logGl(int priority, const char* format, ...) {
  va_list args;
  va_start(args, format);
  platform_log::vprint(priority, kLogTag, format, args);
  va_end(args);
}

// True when the objects stored for the current context are still this renderer's: a context can be
// destroyed and a new one get the same handle, in which the stored names mean something else.
bool stillValid(const GlObjects& o) {
  if (glIsProgram(o.gProgram) != GL_TRUE || glIsTexture(o.hTex) != GL_TRUE ||
      glIsTexture(o.meanTex) != GL_TRUE || glIsBuffer(o.Vbo_defalt_tex) != GL_TRUE)
    return false;
  GLint linked = GL_FALSE;
  glGetProgramiv(o.gProgram, GL_LINK_STATUS, &linked);
  return linked == GL_TRUE && glGetAttribLocation(o.gProgram, "inTexCoord") == o.ginTexCoordHandle &&
         glGetUniformLocation(o.gProgram, "threshTex") == o.threshLoc;
}

GLuint createTexture() {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Nearest sampling: every screen pixel takes the threshold of its own cell.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  return texture;
}

void lookUpLocations(GlObjects& o) {
  o.gvPositionHandle = glGetAttribLocation(o.gProgram, "vPosition");
  checkGlError("glGetAttribLocation");
  logGl(ANDROID_LOG_INFO, "glGetAttribLocation(\"vPosition\") = %d\n", o.gvPositionHandle);
  o.ginTexCoordHandle = glGetAttribLocation(o.gProgram, "inTexCoord");
  checkGlError("glGetAttribLocation");
  logGl(ANDROID_LOG_INFO, "glGetAttribLocation(\"inTexCoord\") = %d\n", o.ginTexCoordHandle);
  o.srcLoc = glGetUniformLocation(o.gProgram, "texSampler");
  checkGlError("glGetUniformLocation(texSampler)");
  o.threshLoc = glGetUniformLocation(o.gProgram, "threshTex");
  checkGlError("glGetUniformLocation(threshTex)");
  o.angleLoc = glGetUniformLocation(o.gProgram, "rotationAngle");
  checkGlError("glGetUniformLocation(rotationAngle)");
  o.BGColorLoc = glGetUniformLocation(o.gProgram, "bgColor");
  checkGlError("glGetUniformLocation(bgColor)");
  o.TextColorLoc = glGetUniformLocation(o.gProgram, "textColor");
  checkGlError("glGetUniformLocation(textColor)");
}

// Fetches the info log of a shader or program into text; false when it has none.
bool infoLog(GLuint object, decltype(&glGetShaderiv) getParameter, decltype(&glGetShaderInfoLog) getLog,
             std::vector<char>& text) {
  GLint length = 0;
  getParameter(object, GL_INFO_LOG_LENGTH, &length);
  if (length <= 0) return false;
  text.assign(static_cast<size_t>(length) + 1, '\0');
  getLog(object, length, nullptr, text.data());
  return true;
}

// Uploads a tightly packed luminance image. Rows of the frame and of the threshold image need not be a
// multiple of 4 bytes wide, so the unpack alignment is 1 while they go up (the caller's is restored).
void uploadLuminance(GLsizei width, GLsizei height, const uint8_t* pixels) {
  GLint alignment = 4;
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE, width, height, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE, pixels);
  checkGlError("glTexImage2D");
  glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
}

}  // namespace

void checkGlError(const char* operation) {
  for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError())
    logGl(ANDROID_LOG_INFO, "after %s() glError (0x%x)\n", operation, error);
}

void printGLString(const char* name, GLenum value) {
  const GLubyte* text = glGetString(value);
  logGl(ANDROID_LOG_INFO, "GL %s = %s\n", name, text != nullptr ? reinterpret_cast<const char*>(text) : "");
}

GLuint loadShader(GLenum type, const char* source) {
  GLuint shader = glCreateShader(type);
  if (shader == 0) return 0;
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint compiled = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
  if (compiled == GL_TRUE) return shader;
  std::vector<char> text;
  if (infoLog(shader, glGetShaderiv, glGetShaderInfoLog, text))
    logGl(ANDROID_LOG_ERROR, "Could not compile shader %d:\n%s\n", static_cast<int>(type), text.data());
  glDeleteShader(shader);
  return 0;
}

GLuint createProgram(const char* vertexSource, const char* fragmentSource) {
  const GLuint vertexShader = loadShader(GL_VERTEX_SHADER, vertexSource);
  if (vertexShader == 0) return 0;
  const GLuint fragmentShader = loadShader(GL_FRAGMENT_SHADER, fragmentSource);
  GLuint program = fragmentShader == 0 ? 0 : glCreateProgram();
  if (program != 0) {
    glAttachShader(program, vertexShader);
    checkGlError("glAttachShader");
    glAttachShader(program, fragmentShader);
    checkGlError("glAttachShader");
    glLinkProgram(program);
  }
  // Attached shaders live on with their program; otherwise they go now, so no failure leaks them.
  glDeleteShader(vertexShader);
  if (fragmentShader != 0) glDeleteShader(fragmentShader);
  if (program == 0) return 0;
  GLint linked = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (linked == GL_TRUE) return program;
  std::vector<char> text;
  if (infoLog(program, glGetProgramiv, glGetProgramInfoLog, text))
    logGl(ANDROID_LOG_ERROR, "Could not link program:\n%s\n", text.data());
  glDeleteProgram(program);
  return 0;
}

int setupGraphics(int32_t width, int32_t height) {
  printGLString("Version", GL_VERSION);
  printGLString("Vendor", GL_VENDOR);
  printGLString("Renderer", GL_RENDERER);
  printGLString("Extensions", GL_EXTENSIONS);

  const void* context = currentGlContextKey();
  auto& byContext = objectsByContext();
  auto known = byContext.find(context);
  const bool reuse = context != nullptr && known != byContext.end() && stillValid(known->second);
  GlObjects o = reuse ? known->second : GlObjects{};
  if (!reuse) {
    o.gProgram = createProgram(kVertexShader, kFragmentShader);
    if (o.gProgram == 0) {
      logGl(ANDROID_LOG_ERROR, "Could not create program.");
      return 0;
    }
  }
  lookUpLocations(o);

  logGl(ANDROID_LOG_INFO, "ViewPort: %d, %d", width, height);
  glViewport(0, 0, width, height);
  checkGlError("glViewport");

  if (!reuse) {
    o.hTex = createTexture();
    o.meanTex = createTexture();
    glGenBuffers(1, &o.Vbo_defalt_tex);
    glBindBuffer(GL_ARRAY_BUFFER, o.Vbo_defalt_tex);
    glBufferData(GL_ARRAY_BUFFER, sizeof kQuad, kQuad, GL_STATIC_DRAW);
  }
  glBindBuffer(GL_ARRAY_BUFFER, o.Vbo_defalt_tex);
  glVertexAttribPointer(static_cast<GLuint>(o.gvPositionHandle), 3, GL_FLOAT, GL_FALSE, m_ui32VertexStride,
                        reinterpret_cast<const void*>(0));
  glVertexAttribPointer(static_cast<GLuint>(o.ginTexCoordHandle), 2, GL_FLOAT, GL_FALSE, m_ui32VertexStride,
                        reinterpret_cast<const void*>(3 * sizeof(GLfloat)));
  checkGlError("glVertexAttribPointer");
  glEnableVertexAttribArray(static_cast<GLuint>(o.gvPositionHandle));
  checkGlError("glEnableVertexAttribArray(gvPositionHandle)");
  glEnableVertexAttribArray(static_cast<GLuint>(o.ginTexCoordHandle));
  checkGlError("glEnableVertexAttribArray(ginTexCoordHandle)");

  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  if (context != nullptr) byContext[context] = o;
  return 1;
}

const GlObjects* currentGlObjects() {
  const void* context = currentGlContextKey();
  if (context == nullptr) return nullptr;
  auto& byContext = objectsByContext();
  auto known = byContext.find(context);
  return known == byContext.end() ? nullptr : &known->second;
}

void renderFrame(const uint8_t* gray, int32_t width, int32_t height, int32_t step, const uint8_t* thresholdImage,
                 float angle, int32_t colourIndex) {
  const GlObjects* o = currentGlObjects();
  if (o == nullptr) {
    logGl(ANDROID_LOG_ERROR, "renderFrame()::InitGLES has not run on this GL context");
    return;
  }
  // The colour tables have kColourCount entries; an unknown index draws nothing, as an unknown
  // scheme of the CPU path writes nothing.
  if (colourIndex < 0 || colourIndex >= kColourCount) {
    logGl(ANDROID_LOG_ERROR, "renderFrame()::colourIndex %d is out of range", colourIndex);
    return;
  }
  glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
  checkGlError("glClearColor");
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  checkGlError("glClear");
  glUseProgram(o->gProgram);
  checkGlError("glUseProgram");

  glActiveTexture(GL_TEXTURE0);
  checkGlError("glActiveTexture0");
  glBindTexture(GL_TEXTURE_2D, o->hTex);
  checkGlError("glBindTexture");
  uploadLuminance(width, height, gray);
  glUniform1i(o->srcLoc, 0);

  // The threshold image's extra row for a partial last cell row is not uploaded: the texture
  // stretches the whole cells over the viewport.
  glActiveTexture(GL_TEXTURE1);
  checkGlError("glActiveTexture1");
  glBindTexture(GL_TEXTURE_2D, o->meanTex);
  checkGlError("glBindTexture");
  uploadLuminance(width / step, height / step, thresholdImage);
  glUniform1i(o->threshLoc, 1);

  glUniform1f(o->angleLoc, angle);
  checkGlError("glUniform1i(angleLoc)");
  glUniform4fv(o->BGColorLoc, 1, BGval[colourIndex]);
  checkGlError("glUniform3fv(BGColorLoc)");
  glUniform4fv(o->TextColorLoc, 1, Textval[colourIndex]);
  checkGlError("glUniform3fv(TextColorLoc)");

  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  checkGlError("glDrawArrays");
}

void CaptureImage(uint32_t* out, int32_t width, int32_t height) {
  logGl(ANDROID_LOG_INFO, "Start glReadPixels: %d, %d", width, height);
  if (width <= 0 || height <= 0) return;
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  checkGlError("glReadPixels");
  // GL rows run bottom-up; out runs top-down. The read-back alpha is dropped.
  for (int32_t row = 0; row < height; ++row) {
    const uint8_t* src = rgba.data() + static_cast<size_t>(height - 1 - row) * width * 4;
    uint32_t* dst = out + static_cast<size_t>(row) * width;
    for (int32_t x = 0; x < width; ++x, src += 4)
      dst[x] = 0xFF000000u | uint32_t{src[0]} << 16 | uint32_t{src[1]} << 8 | uint32_t{src[2]};
  }
}

double currentTimeMillis() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

double GLcurrentTimeMillis() { return currentTimeMillis(); }

void logSlowRender(double milliseconds) {
  if (milliseconds > kSlowRenderMillis) logGl(ANDROID_LOG_ERROR, "Render Time taken : %.2fms\n", milliseconds);
}

}  // namespace lensassist
