// The two exceptions of the GL layer: an operation on a binding that was never made, and a uniform of
// the wrong type. Each logs its message when made, so a failure on the GL thread is never silent.
#ifndef PENBRUSH_FRAMEWORK_QUILL_EXCEPTIONS_H
#define PENBRUSH_FRAMEWORK_QUILL_EXCEPTIONS_H

#include <exception>
#include <string>

namespace Quill {

class NotSupportedException : public std::exception {
 public:
  explicit NotSupportedException(const std::string& message);
  const char* what() const noexcept override { return m_message.c_str(); }

 private:
  std::string m_message;
};

class InvalidArgumentException : public std::exception {
 public:
  explicit InvalidArgumentException(const std::string& message);
  const char* what() const noexcept override { return m_message.c_str(); }

 private:
  std::string m_message;
};

}  // namespace Quill

#endif  // PENBRUSH_FRAMEWORK_QUILL_EXCEPTIONS_H
