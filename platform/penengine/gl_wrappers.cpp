// GL wrappers on plain OpenGL ES 2.0 calls.
#include "platform/penengine/gl_wrappers.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/penengine/gl_resource_registry.h"
#include "platform/log/platform_log.h"

namespace Quill {
namespace {

// Wraps textures, frame buffers, vertex buffers and shader programs so that they can be rebuilt
// after their GL context is lost. Each wrapper keeps what it needs for that, such as sizes,
// parameters or shader source, and joins the registry that is current on its thread when
// constructed. recreateAll() then has the registered wrappers make new GL objects in the new
// context; pixels and vertices are not kept. The wrappers' destructors free no GL object:
// release() deletes the GL name and then the wrapper itself, so it needs the context to be
// current.
const char kTag[] = "qen_log";
// One per thread, so engines with separate GL threads do not mix their resources.
thread_local GLResourceRegistry* t_registry = nullptr;

// Translates the codes 4 and 5 and passes other values through, so callers may also give GL enums
// directly.
GLenum textureParameterName(unsigned pname) {
  if (pname == 4) return GL_TEXTURE_MIN_FILTER;
  if (pname == 5) return GL_TEXTURE_MAG_FILTER;
  return pname;
}

// Gives the type code that set() switches on. 10 stands for a type that set() refuses; 0 is not
// returned here because relocate() uses it for a uniform that was not found.
int bindingTypeOf(GLenum type) {
  switch (type) {
    case GL_FLOAT_MAT2: return 1;
    case GL_FLOAT_MAT3: return 2;
    case GL_FLOAT_MAT4: return 3;
    case GL_FLOAT_VEC2: return 4;
    case GL_FLOAT_VEC3: return 5;
    case GL_FLOAT_VEC4: return 6;
    case GL_FLOAT: return 7;
    case GL_INT: return 8;
    case GL_SAMPLER_2D: return 9;
    default: return 10;
  }
}

// The names of the vertex shader's attributes in declaration order, so that vertex descriptor
// attribute i can be bound to location i.
std::vector<std::string> attributeNames(const std::string& source) {
  std::vector<std::string> names;
  size_t pos = 0;
  while ((pos = source.find("attribute", pos)) != std::string::npos) {
    // Skips a match that is the tail of a longer identifier, such as my_attribute.
    const bool startsWord = pos == 0 || !(std::isalnum(static_cast<unsigned char>(source[pos - 1])) ||
                                          source[pos - 1] == '_');
    size_t end = source.find(';', pos);
    if (end == std::string::npos) break;
    if (startsWord) {
      // The name is the last identifier before the semicolon, found by walking backwards. For
      // "attribute vec2 aPos ;" the space is dropped first, then the walk stops at the space
      // before aPos.
      size_t nameEnd = end;
      while (nameEnd > pos && std::isspace(static_cast<unsigned char>(source[nameEnd - 1]))) --nameEnd;
      size_t nameStart = nameEnd;
      while (nameStart > pos && (std::isalnum(static_cast<unsigned char>(source[nameStart - 1])) ||
                                 source[nameStart - 1] == '_'))
        --nameStart;
      names.push_back(source.substr(nameStart, nameEnd - nameStart));
    }
    pos = end;
  }
  return names;
}

// Returns 0 on failure, after logging the compiler's message and deleting the shader, so the
// caller has nothing to free.
GLuint compile(GLenum kind, const std::string& source) {
  GLuint shader = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char info[512] = {};
    glGetShaderInfoLog(shader, sizeof info, nullptr, info);
    platform_log::print(ANDROID_LOG_ERROR, kTag, "shader compile failed: %s", info);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// Caches the type and location of one uniform. Program and binding point at each other without
// owning each other, and either may be released first: release() removes the binding from the
// program's list, and detach() clears the pointer back to the program.
class ParameterBindingImpl : public IParameterBinding {
 public:
  ParameterBindingImpl(OpenGLShaderProgram* program, const char* name) : program_(program), name_(name) {
    relocate();
  }
  const int& getType() const override { return type_; }
  const char* getName() const override { return name_.c_str(); }
  int getLocation() const override { return location_; }
  OpenGLShaderProgram* getProgram() const override { return program_; }
  // The value must hold as many elements as the uniform's type needs: 4 floats for code 6, 16 for
  // code 3. Returns false for an unknown uniform, a released program or an unsupported type.
  bool set(const void* value) override {
    if (type_ == 0 || program_ == nullptr) return false;
    // glUniform calls act on the program in use, so it is selected first, and it stays selected
    // afterwards.
    glUseProgram(program_->getId());
    switch (type_) {
      case 1: glUniformMatrix2fv(location_, 1, GL_FALSE, static_cast<const GLfloat*>(value)); break;
      case 2: glUniformMatrix3fv(location_, 1, GL_FALSE, static_cast<const GLfloat*>(value)); break;
      case 3: glUniformMatrix4fv(location_, 1, GL_FALSE, static_cast<const GLfloat*>(value)); break;
      case 4: glUniform2fv(location_, 1, static_cast<const GLfloat*>(value)); break;
      case 5: glUniform3fv(location_, 1, static_cast<const GLfloat*>(value)); break;
      case 6: glUniform4fv(location_, 1, static_cast<const GLfloat*>(value)); break;
      case 7: glUniform1fv(location_, 1, static_cast<const GLfloat*>(value)); break;
      case 8:
      case 9: glUniform1iv(location_, 1, static_cast<const GLint*>(value)); break;
      default: return false;
    }
    return true;
  }
  // Looks the uniform up again (after the program was linked anew).
  void relocate() override {
    // Reset first, so that a program that failed to build or no longer has the uniform leaves the
    // binding inert instead of holding an old location.
    type_ = 0;
    location_ = -1;
    if (program_ == nullptr || !program_->isValid()) return;
    const GLuint id = program_->getId();
    GLint count = 0;
    glGetProgramiv(id, GL_ACTIVE_UNIFORMS, &count);
    // Walks the active uniforms because the type is needed as well as the location. A uniform the
    // shader compiler dropped as unused is not listed and counts as not found.
    for (GLint i = 0; i < count; ++i) {
      char name[128] = {};
      GLint size = 0;
      GLenum type = 0;
      glGetActiveUniform(id, static_cast<GLuint>(i), sizeof name, nullptr, &size, &type, name);
      if (name_ == name) {
        type_ = bindingTypeOf(type);
        location_ = glGetUniformLocation(id, name);
        return;
      }
    }
  }
  void detach() override { program_ = nullptr; }
  void release() override {
    // Without this the program would later call detach() or relocate() on a deleted binding.
    if (program_ != nullptr) program_->forget(this);
    delete this;
  }

 private:
  OpenGLShaderProgram* program_;
  std::string name_;
  int type_ = 0;
  GLint location_ = -1;
};

}  // namespace

void GLResourceRegistry::remove(GLResource* resource) {
  items_.erase(std::remove(items_.begin(), items_.end(), resource), items_.end());
}

void GLResourceRegistry::recreateAll() {
  // Works on a copy, so the loop stays valid even if items_ changes while resources are rebuilt.
  const std::vector<GLResource*> items = items_;
  for (GLResource* item : items) item->recreate();
}

GLResourceRegistry* GLResourceRegistry::current() { return t_registry; }
void GLResourceRegistry::setCurrent(GLResourceRegistry* registry) { t_registry = registry; }

// Remembers the registry of the constructing thread. On a thread without one the resource works
// but is not rebuilt after a context loss.
GLResource::GLResource() : registry_(t_registry) {
  if (t_registry != nullptr) t_registry->add(this);
}

GLResource::~GLResource() { leaveRegistry(); }

// Uses the remembered registry, not the thread's current one, so it also works after
// setCurrent(nullptr). Clearing the pointer makes a second call harmless, as happens when the
// destructor follows an explicit call.
void GLResource::leaveRegistry() {
  if (registry_ != nullptr) static_cast<GLResourceRegistry*>(registry_)->remove(this);
  registry_ = nullptr;
}

// ---- TextureObject

TextureObject::TextureObject(const TextureDescriptor& descriptor) : descriptor_(descriptor) { create(); }

TextureObject::~TextureObject() = default;

// Passing null reserves storage with undefined contents; FrameBuffer::create() clears it when the
// texture is an attachment. Recorded parameters are replayed after the defaults and in order, so
// the last value set for a name wins.
void TextureObject::create() {
  glGenTextures(1, &id_);
  glBindTexture(GL_TEXTURE_2D, id_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, descriptor_.width, descriptor_.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               nullptr);
  // Non-power-of-two textures in ES 2.0 need clamping and no mipmaps; these are the defaults here.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  for (const auto& parameter : parameters_) glTexParameteri(GL_TEXTURE_2D, parameter.first, parameter.second);
}

// Replaces the full image and expects width * height * 4 tightly packed bytes. It binds to
// whichever texture unit is active and leaves the texture bound there.
void TextureObject::upload(const void* rgba) {
  glBindTexture(GL_TEXTURE_2D, id_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, descriptor_.width, descriptor_.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

void TextureObject::setParameter(unsigned pname, int value) {
  const GLenum name = textureParameterName(pname);
  // Recorded as well as applied, because create() needs the list to restore the settings in a new
  // context.
  parameters_.emplace_back(name, value);
  glBindTexture(GL_TEXTURE_2D, id_);
  glTexParameteri(GL_TEXTURE_2D, name, value);
}

void TextureObject::bind(int unit) const {
  // The chosen unit stays active, so later binds through upload() or setParameter() land on it
  // too.
  glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
  glBindTexture(GL_TEXTURE_2D, id_);
}

void TextureObject::release() {
  glDeleteTextures(1, &id_);
  delete this;
}

// The old name is not deleted: it went with the lost context, and in the new one the same number
// could belong to another texture.
void TextureObject::recreate() { create(); }

// ---- FrameBuffer

FrameBuffer::FrameBuffer(const TextureDescriptor& descriptor) : texture_(new TextureObject(descriptor)) {
  texture_->leaveRegistry();  // rebuilt by recreate(), before the frame buffer that it is attached to
  create();
}

FrameBuffer::~FrameBuffer() = default;

// Attaches the texture and clears it to transparent black, then puts back the previous binding so
// that creating a buffer does not redirect drawing in progress.
void FrameBuffer::create() {
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_->getId(), 0);
  glClearColor(0, 0, 0, 0);
  // An enabled scissor would limit glClear to its rectangle and leave the other pixels undefined.
  glDisable(GL_SCISSOR_TEST);
  glClear(GL_COLOR_BUFFER_BIT);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

// Applies the stored scissor, or turns off one left on by another frame buffer. setScissor() and
// clearScissor() only store state, so a change takes effect at the next activate().
void FrameBuffer::activate() {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, getWidth(), getHeight());
  if (hasScissor_) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(scissor_[0], scissor_[1], scissor_[2], scissor_[3]);
  } else {
    glDisable(GL_SCISSOR_TEST);
  }
}

void FrameBuffer::deactivate() {
  glDisable(GL_SCISSOR_TEST);
  // Binds 0 rather than an earlier frame buffer, so activate() calls do not nest.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Fills the full buffer regardless of the stored scissor. The binding is restored, but the scissor
// test stays off, so a buffer that was active needs activate() again to get its scissor back.
void FrameBuffer::clear(float r, float g, float b, float a) {
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(r, g, b, a);
  glClear(GL_COLOR_BUFFER_BIT);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

void FrameBuffer::setScissor(int x, int y, int width, int height) {
  hasScissor_ = true;
  scissor_[0] = x;
  scissor_[1] = y;
  scissor_[2] = width;
  scissor_[3] = height;
}

void FrameBuffer::clearScissor() { hasScissor_ = false; }

// Without a scissor the answer is false, since the full buffer can be drawn. A scissor of 0 x 10
// is empty, and so is one with a negative side.
bool FrameBuffer::isScissorEmpty() const { return hasScissor_ && (scissor_[2] <= 0 || scissor_[3] <= 0); }

void FrameBuffer::release() {
  glDeleteFramebuffers(1, &fbo_);
  texture_->release();
  delete this;
}

void FrameBuffer::recreate() {
  // The texture comes first because create() attaches its new id.
  texture_->recreate();
  create();
}

// ---- VertexDescriptor

VertexDescriptor::VertexDescriptor() : m_count(0), m_types(), m_components(), m_offsets(), m_stride(0) {}

VertexDescriptor::~VertexDescriptor() = default;

// Takes up to eight attributes and ignores further ones. A negative offset appends at the current
// stride: 2 components and then 4, both with offset -1, land at bytes 0 and 8 and give a stride of
// 24.
void VertexDescriptor::addAttribute(int type, int components, int offset) {
  if (m_count >= 8) return;
  m_types[m_count] = type;
  m_components[m_count] = components;
  m_offsets[m_count] = offset < 0 ? m_stride : offset;
  // Taking the maximum keeps the stride from shrinking when an explicit offset lies inside the
  // part already laid out.
  m_stride = std::max(m_stride, m_offsets[m_count] + components * static_cast<int>(sizeof(float)));
  ++m_count;
}

// ---- GraphicsObject

GraphicsObject::GraphicsObject(int primitiveType, const VertexDescriptor& descriptor)
    : primitive_(primitiveType), descriptor_(descriptor) {
  glGenBuffers(1, &buffer_);
}

GraphicsObject::~GraphicsObject() = default;

// Replaces the whole buffer, so data must hold vertexCount * stride bytes: 4 vertices with a
// stride of 24 are 96 bytes. The new count is the limit that draw() checks against.
void GraphicsObject::setVertices(const void* data, int vertexCount) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCount) * descriptor_.m_stride, data,
               GL_STREAM_DRAW);
  vertexCount_ = vertexCount;
}

// A negative count means the rest of the buffer: with 6 vertices and first 2 it draws 4. A range
// that leaves the buffer draws nothing rather than being cut to fit.
void GraphicsObject::draw(int first, int count, bool enableAttributes, int) {
  if (count < 0) count = vertexCount_ - first;
  if (count <= 0 || first < 0 || first + count > vertexCount_) return;
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  if (enableAttributes) {
    for (int i = 0; i < descriptor_.m_count; ++i) {
      glEnableVertexAttribArray(static_cast<GLuint>(i));
      // Attribute i goes to location i, matching the locations that OpenGLShaderProgram::build()
      // binds. With a buffer bound, the last argument is a byte offset into it, hence the cast to
      // a pointer.
      glVertexAttribPointer(static_cast<GLuint>(i), descriptor_.m_components[i], GL_FLOAT, GL_FALSE,
                            descriptor_.m_stride,
                            reinterpret_cast<const void*>(static_cast<intptr_t>(descriptor_.m_offsets[i])));
    }
  }
  glDrawArrays(static_cast<GLenum>(primitive_), first, count);
  if (enableAttributes)
    for (int i = 0; i < descriptor_.m_count; ++i) glDisableVertexAttribArray(static_cast<GLuint>(i));
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void GraphicsObject::release() {
  glDeleteBuffers(1, &buffer_);
  delete this;
}

void GraphicsObject::recreate() {
  glGenBuffers(1, &buffer_);
  // The new buffer is empty, so draw() does nothing until setVertices() is called again.
  vertexCount_ = 0;
}

// ---- OpenGLShaderProgram

OpenGLShaderProgram::OpenGLShaderProgram(const char* vertexSource, const char* fragmentSource)
    : vertexSource_(vertexSource != nullptr ? vertexSource : ""),
      fragmentSource_(fragmentSource != nullptr ? fragmentSource : "") {
  build();
}

OpenGLShaderProgram::~OpenGLShaderProgram() = default;

void OpenGLShaderProgram::build() {
  // Stays 0 unless linking succeeds, so after a failure there is no half-built program to use or
  // delete.
  program_ = 0;
  GLuint vs = compile(GL_VERTEX_SHADER, vertexSource_);
  GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource_);
  if (vs == 0 || fs == 0) {
    if (vs != 0) glDeleteShader(vs);
    if (fs != 0) glDeleteShader(fs);
    return;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  // Locations must be bound before glLinkProgram, because a binding takes effect only at the next
  // link.
  const std::vector<std::string> attributes = attributeNames(vertexSource_);
  for (size_t i = 0; i < attributes.size(); ++i)
    glBindAttribLocation(program, static_cast<GLuint>(i), attributes[i].c_str());
  glLinkProgram(program);
  // The shaders are attached, so this only marks them; GL frees them together with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char info[512] = {};
    glGetProgramInfoLog(program, sizeof info, nullptr, info);
    platform_log::print(ANDROID_LOG_ERROR, kTag, "shader link failed: %s", info);
    glDeleteProgram(program);
    return;
  }
  program_ = program;
}

// Does not return null: an unknown name gives a binding whose set() returns false and which may
// find its uniform after a later recreate(). The caller ends it with release(); the program keeps
// a plain pointer so that it can update or detach it.
IParameterBinding* OpenGLShaderProgram::getBindingIntf(const char* name, int) {
  auto* binding = new ParameterBindingImpl(this, name != nullptr ? name : "");
  bindings_.push_back(binding);
  return binding;
}

void OpenGLShaderProgram::activate() { glUseProgram(program_); }

void OpenGLShaderProgram::forget(IParameterBinding* binding) {
  bindings_.erase(std::remove(bindings_.begin(), bindings_.end(), binding), bindings_.end());
}

void OpenGLShaderProgram::release() {
  // Bindings can outlive the program, so they are cut loose before it goes; their set() then
  // returns false.
  for (IParameterBinding* binding : bindings_) binding->detach();
  if (program_ != 0) glDeleteProgram(program_);
  delete this;
}

void OpenGLShaderProgram::recreate() {
  build();
  // Linking again may give uniforms other locations, so the existing bindings look theirs up anew
  // and callers can keep the same pointers.
  for (IParameterBinding* binding : bindings_) binding->relocate();
}

// ---- renderer state and factory

void OpenGLRenderer::setBlendEnabled(bool enabled) {
  if (enabled)
    glEnable(GL_BLEND);
  else
    glDisable(GL_BLEND);
}

void OpenGLRenderer::setBlendFunc(GLenum srcRgb, GLenum dstRgb, GLenum srcAlpha, GLenum dstAlpha) {
  glBlendFuncSeparate(srcRgb, dstRgb, srcAlpha, dstAlpha);
}

void OpenGLRenderer::setBlendEquation(GLenum rgb, GLenum alpha) { glBlendEquationSeparate(rgb, alpha); }

void OpenGLRenderer::getViewport(int viewport[4]) { glGetIntegerv(GL_VIEWPORT, viewport); }

void OpenGLRenderer::setViewport(int x, int y, int width, int height) { glViewport(x, y, width, height); }

// Must be called on the GL thread with its registry set, like the other factory methods, as the
// constructor makes GL objects at once. The unnamed parameters are ignored. The caller ends the
// object with release().
GraphicsObject* GraphicsFactory::createGraphicsObject(int, int primitiveType, const VertexDescriptor& descriptor,
                                                      int, int) {
  return new GraphicsObject(primitiveType, descriptor);
}

TextureObject* GraphicsFactory::createTexture(const TextureDescriptor& descriptor) {
  return new TextureObject(descriptor);
}

FrameBuffer* GraphicsFactory::createFrameBuffer(const TextureDescriptor& descriptor) {
  return new FrameBuffer(descriptor);
}

OpenGLShaderProgram* GraphicsFactory::createOpenGLShaderProgram(const char* vertexSource,
                                                                const char* fragmentSource, const char*) {
  return new OpenGLShaderProgram(vertexSource, fragmentSource);
}

}  // namespace Quill
