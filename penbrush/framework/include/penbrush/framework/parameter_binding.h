// A typed handle on one uniform of a shader program: bind() checks that the program declares the
// uniform with the expected type, operator= sets it.
#ifndef PENBRUSH_FRAMEWORK_PARAMETER_BINDING_H
#define PENBRUSH_FRAMEWORK_PARAMETER_BINDING_H

#include "penbrush/framework/gl_release.h"
#include "platform/penengine/gl_wrappers.h"
#include "platform/log/platform_log.h"
#include "penbrush/framework/log_tags.h"
#include "penbrush/framework/quill_exceptions.h"
#include "platform/penengine/quill_math.h"

namespace Quill {

enum BindingType {
  BINDING_NONE = 0,
  BINDING_MAT4 = 3,
  BINDING_VEC2 = 4,
  BINDING_VEC4 = 6,
  BINDING_FLOAT = 7,
  BINDING_INT = 8,
  BINDING_SAMPLER = 9,
};

template <int B>
struct BindingValue;
template <>
struct BindingValue<3> { using type = Matrix4<float>; };
template <>
struct BindingValue<4> { using type = Vector2<float>; };
template <>
struct BindingValue<6> { using type = Vector4<float>; };
template <>
struct BindingValue<7> { using type = float; };
template <>
struct BindingValue<8> { using type = int; };
template <>
struct BindingValue<9> { using type = int; };

template <int B>
class ParameterBinding {
 public:
  using ValueType = typename BindingValue<B>::type;

  // Takes the uniform `name` of the program. A uniform the program does not expose (type 0) stays
  // bound and ignores values; one of another type is released and InvalidArgumentException thrown.
  void bind(OpenGLShaderProgram* program, const char* name) {
    m_binding = program->getBindingIntf(name, BINDING_NONE);
    const int found = m_binding->getType();
    if (found == B || found == BINDING_NONE) return;
    platform_log::print(ANDROID_LOG_INFO, kGLTag, "%s: Found %d but given %d", name, found, B);
    RELEASE_OBJECT(m_binding);
    throw InvalidArgumentException("ParameterBinding<>::bind - invalid parameter type!");
  }

  bool operator=(const ValueType& value) {
    if (m_binding == nullptr) throw NotSupportedException("ParameterBinding: internal interface is not initialized!");
    return m_binding->set(&value);
  }

  IParameterBinding* m_binding = nullptr;
};

}  // namespace Quill

#endif  // PENBRUSH_FRAMEWORK_PARAMETER_BINDING_H
