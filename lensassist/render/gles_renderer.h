// The OpenGL ES 2.0 renderer of binarized frames: the gray frame and the per-cell threshold image go
// up as two luminance textures and a fragment shader colours each pixel, on a quad that can be rotated
// by any angle. Every function runs on the thread whose GL context is current; the GL objects belong
// to that context and are kept per context.
#ifndef LENSASSIST_RENDER_GLES_RENDERER_H
#define LENSASSIST_RENDER_GLES_RENDERER_H

#include <GLES2/gl2.h>

#include <cstdint>

namespace lensassist {

// The renderer's objects in one GL context, with the shader's attribute and uniform locations.
struct GlObjects {
  GLuint gProgram = 0;
  GLint gvPositionHandle = -1, ginTexCoordHandle = -1;
  GLint srcLoc = -1, threshLoc = -1, angleLoc = -1, BGColorLoc = -1, TextColorLoc = -1;
  GLuint hTex = 0;     // the gray frame
  GLuint meanTex = 0;  // the threshold image
  GLuint Vbo_defalt_tex = 0;
};

// Byte stride of a quad vertex: x, y, z, s, t as floats.
constexpr GLsizei m_ui32VertexStride = 20;

// Number of entries of the colour tables (the colour indexes the renderer knows).
constexpr int32_t kColourCount = 3;

// Logs and drains every pending GL error, naming the operation that preceded it.
void checkGlError(const char* operation);
// Logs one glGetString value.
void printGLString(const char* name, GLenum value);
// A compiled shader, or 0 (the compile log is logged).
GLuint loadShader(GLenum type, const char* source);
// A linked program of the two shaders, or 0 (the link log is logged).
GLuint createProgram(const char* vertexSource, const char* fragmentSource);

// Prepares the current context for rendering frames into a width x height viewport: 1 on success, 0
// when the program cannot be built. The context's objects are made on its first call and reused by
// later ones, so calling it again (say for a new surface size) leaks nothing.
int setupGraphics(int32_t width, int32_t height);

// The current context's objects, or nullptr when setupGraphics has not succeeded on it.
const GlObjects* currentGlObjects();

// Draws a W x H gray frame binarized with its (W / step) x (H / step) threshold image, rotated by
// `angle` degrees, in the colours of `colourIndex`. Draws nothing when the current context was not
// set up or the colour index is not one of the table's.
void renderFrame(const uint8_t* gray, int32_t width, int32_t height, int32_t step, const uint8_t* thresholdImage,
                 float angle, int32_t colourIndex);

// Reads the bound frame buffer's width x height pixels into out as ARGB, top row first.
void CaptureImage(uint32_t* out, int32_t width, int32_t height);

// Wall-clock time in milliseconds (CLOCK_REALTIME). The two are one clock under two names: the render
// loop times itself with the first, and GL-side callers outside the library use the second.
double currentTimeMillis();
double GLcurrentTimeMillis();

// Renders slower than this keep a frame rate of 40 per second from being met and are logged.
constexpr double kSlowRenderMillis = 25.0;
// Logs the render time when it is above kSlowRenderMillis.
void logSlowRender(double milliseconds);

}  // namespace lensassist

#endif  // LENSASSIST_RENDER_GLES_RENDERER_H
