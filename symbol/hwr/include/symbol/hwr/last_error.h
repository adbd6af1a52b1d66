// The per-thread last error of the symbol finder: every failing function records an error type and
// its own label here, for callers to read after a call. Nothing in the library reads it back. Being
// thread-local, it lets the library run on several threads at once without a lock.
#ifndef SYMBOL_HWR_LAST_ERROR_H
#define SYMBOL_HWR_LAST_ERROR_H

#include <cstdint>

namespace HWR {

class LastError {
 public:
  // Stored as a 32-bit value; the library records only these.
  enum Type : std::int32_t {
    kNone = 0,
    kInvalidArgument = 1,  // a bad argument or a failed step
    kNullPointer = 2,      // a required block is missing
    kMisaligned = 23,      // a block is not 4-byte aligned
    kBufferTooSmall = 25,  // a block is smaller than the engine needs
  };
  // The longest label kept; a longer one leaves the previous label in place.
  static constexpr int kMaxLabel = 254;

  static void Set(Type type);
  static Type Get();
  static void SetErrorFunctionName(const char* label);
  static const char* GetErrorFunctionName();
  // Both at once, as every failing function records them.
  static void Record(Type type, const char* label) {
    Set(type);
    SetErrorFunctionName(label);
  }
};

}  // namespace HWR

#endif  // SYMBOL_HWR_LAST_ERROR_H
