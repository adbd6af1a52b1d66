// Thread-local storage of the last error.
#include "symbol/hwr/last_error.h"

#include <cstring>

namespace HWR {
namespace {

// Each thread has its own type and label, so a failure recorded on one thread never shows on
// another.
thread_local LastError::Type t_type = LastError::kNone;
thread_local char t_label[LastError::kMaxLabel + 1] = "";

}  // namespace

void LastError::Set(Type type) { t_type = type; }

LastError::Type LastError::Get() { return t_type; }

// A null label, or one longer than kMaxLabel, leaves the previous label in place.
void LastError::SetErrorFunctionName(const char* label) {
  if (label == nullptr) return;
  const std::size_t n = std::strlen(label);
  if (n > kMaxLabel) return;
  std::memcpy(t_label, label, n + 1);
}

const char* LastError::GetErrorFunctionName() { return t_label; }

}  // namespace HWR
