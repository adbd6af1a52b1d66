// Exceptions that log their message at error priority when they are made.
#include "penbrush/framework/quill_exceptions.h"

#include "platform/log/platform_log.h"
#include "penbrush/framework/log_tags.h"

namespace Quill {

NotSupportedException::NotSupportedException(const std::string& message) : m_message(message) {
  platform_log::print(ANDROID_LOG_ERROR, kGLTag, "%s", m_message.c_str());
}

InvalidArgumentException::InvalidArgumentException(const std::string& message) : m_message(message) {
  platform_log::print(ANDROID_LOG_ERROR, kGLTag, "%s", m_message.c_str());
}

}  // namespace Quill
