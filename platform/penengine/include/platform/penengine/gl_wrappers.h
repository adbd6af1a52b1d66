// The engine's GL wrappers that the plug-ins draw through: textures, frame buffers, vertex buffers,
// shader programs with typed uniform bindings, the renderer's blend state and the factory. Every
// wrapper made on an engine GL thread registers there, so that a lost context can be rebuilt.
#ifndef PLATFORM_PENENGINE_GL_WRAPPERS_H
#define PLATFORM_PENENGINE_GL_WRAPPERS_H

#include <GLES2/gl2.h>

#include <string>
#include <vector>

namespace Quill {

// A wrapper of GL names that can make them again on a new context (contents are not kept).
class GLResource {
 public:
  GLResource();
  virtual ~GLResource();
  GLResource(const GLResource&) = delete;
  GLResource& operator=(const GLResource&) = delete;
  virtual void recreate() = 0;
  // For wrappers owned by another wrapper, which rebuilds them itself.
  void leaveRegistry();

 private:
  void* registry_;  // the GL thread's registry, or null when made off an engine GL thread
};

// width, height, mip levels (0), format (2 RGBA), data type (6 unsigned byte), usage (1 render target).
struct TextureDescriptor {
  int width;
  int height;
  int levels;
  int format;
  int dataType;
  int usage;
};

class TextureObject : public GLResource {
 public:
  explicit TextureObject(const TextureDescriptor& descriptor);
  // Uploads width x height RGBA bytes.
  void upload(const void* rgba);
  // The same as the plug-ins name it: the texels of mip level 0 (the only level these textures have).
  void setData(const void* rgba, int level) {
    if (level == 0) upload(rgba);
  }
  // pname is a GL texture parameter name, or 4 (min filter) or 5 (mag filter).
  void setParameter(unsigned pname, int value);
  void bind(int unit) const;
  int getWidth() const { return descriptor_.width; }
  int getHeight() const { return descriptor_.height; }
  GLuint getId() const { return id_; }
  // Deletes the GL texture and this object.
  void release();
  void recreate() override;

 private:
  ~TextureObject() override;
  void create();
  TextureDescriptor descriptor_;
  GLuint id_ = 0;
  std::vector<std::pair<GLenum, GLint>> parameters_;
  friend class FrameBuffer;
};

class FrameBuffer : public GLResource {
 public:
  explicit FrameBuffer(const TextureDescriptor& descriptor);
  // Binds the frame buffer and sets the viewport (and scissor, when one is set) to it.
  void activate();
  void deactivate();
  // Clears the whole frame buffer to the colour (components 0..1).
  void clear(float r, float g, float b, float a);
  TextureObject* getColorTexture() const { return texture_; }
  int getWidth() const { return texture_->getWidth(); }
  int getHeight() const { return texture_->getHeight(); }
  GLuint getId() const { return fbo_; }
  // A scissor limits drawing to a part of the frame buffer; an empty one means nothing may be drawn.
  void setScissor(int x, int y, int width, int height);
  void clearScissor();
  bool isScissorEmpty() const;
  void release();
  void recreate() override;

 private:
  ~FrameBuffer() override;
  void create();
  TextureObject* texture_;
  GLuint fbo_ = 0;
  bool hasScissor_ = false;
  int scissor_[4] = {};
};
using FrameBufferImpl = FrameBuffer;
using TextureObjectImpl = TextureObject;

// Up to 8 float attributes, packed one after the other in the order they are added.
class VertexDescriptor {
 public:
  VertexDescriptor();
  virtual ~VertexDescriptor();
  // type 3 is float; components 1 to 4; offset -1 places it after the previous attribute.
  void addAttribute(int type, int components, int offset);
  int getCount() const { return m_count; }
  int getStride() const { return m_stride; }

  int m_count;
  int m_types[8];
  int m_components[8];
  int m_offsets[8];
  int m_stride;  // bytes per vertex
};

class GraphicsObject : public GLResource {
 public:
  GraphicsObject(int primitiveType, const VertexDescriptor& descriptor);
  // Replaces the buffer's vertices (vertexCount vertices of the descriptor's stride).
  void setVertices(const void* data, int vertexCount);
  int getVertexCount() const { return vertexCount_; }
  // Draws count vertices from first (count -1: all) with the active shader program; attribute i feeds
  // the program's i-th declared attribute.
  void draw(int first, int count, bool enableAttributes, int reserved);
  void release();
  void recreate() override;

 private:
  ~GraphicsObject() override;
  int primitive_;
  VertexDescriptor descriptor_;
  GLuint buffer_ = 0;
  int vertexCount_ = 0;
};
using GraphicsObjectImpl = GraphicsObject;

class OpenGLShaderProgram;

// A uniform of one program. Binding types: 0 not exposed, 1 mat2, 2 mat3, 3 mat4, 4 vec2, 5 vec3,
// 6 vec4, 7 float, 8 int, 9 sampler2D, 10 another type.
class IParameterBinding {
 public:
  virtual ~IParameterBinding() {}
  virtual const int& getType() const = 0;
  virtual const char* getName() const = 0;
  virtual int getLocation() const = 0;
  virtual OpenGLShaderProgram* getProgram() const = 0;
  // Sets the uniform from the value at `value` (of the binding's type); false for type 0.
  virtual bool set(const void* value) = 0;
  virtual void relocate() = 0;
  virtual void detach() = 0;
  // Forgets the binding and deletes it.
  virtual void release() = 0;
};

class OpenGLShaderProgram : public GLResource {
 public:
  OpenGLShaderProgram(const char* vertexSource, const char* fragmentSource);
  // The binding of the uniform `name`; `type` is ignored (the program's own type is used).
  IParameterBinding* getBindingIntf(const char* name, int type);
  void activate();
  bool isValid() const { return program_ != 0; }
  GLuint getId() const { return program_; }
  void release();
  void recreate() override;
  void forget(IParameterBinding* binding);

 private:
  ~OpenGLShaderProgram() override;
  void build();
  std::string vertexSource_;
  std::string fragmentSource_;
  GLuint program_ = 0;
  std::vector<IParameterBinding*> bindings_;
};
using OpenGLShaderProgramImpl = OpenGLShaderProgram;

class OpenGLRenderer {
 public:
  static void setBlendEnabled(bool enabled);
  static void setBlendFunc(GLenum srcRgb, GLenum dstRgb, GLenum srcAlpha, GLenum dstAlpha);
  // The blend equations for colour and alpha: GL_FUNC_ADD (0x8006, GL's default) or, with
  // GL_EXT_blend_minmax, GL_MIN (0x8007) and GL_MAX (0x8008).
  static void setBlendEquation(GLenum rgb, GLenum alpha);
  // The current viewport (x, y, width, height), and setting it.
  static void getViewport(int viewport[4]);
  static void setViewport(int x, int y, int width, int height);
};

class GraphicsFactory {
 public:
  static GraphicsObject* createGraphicsObject(int buffers, int primitiveType, const VertexDescriptor& descriptor,
                                              int reserved1, int reserved2);
  static TextureObject* createTexture(const TextureDescriptor& descriptor);
  static TextureObject* createTextureObject(const TextureDescriptor& descriptor) { return createTexture(descriptor); }
  static FrameBuffer* createFrameBuffer(const TextureDescriptor& descriptor);
  static OpenGLShaderProgram* createOpenGLShaderProgram(const char* vertexSource, const char* fragmentSource,
                                                        const char* reserved);
};

}  // namespace Quill

#endif  // PLATFORM_PENENGINE_GL_WRAPPERS_H
