// How PC/SC values cross into Java and back. Java carries every DWORD and handle in a 32-bit int, while
// the PC/SC client library may use wider types (pcsc-lite's DWORD, SCARDCONTEXT and SCARDHANDLE are 64
// bits on LP64 hosts). A Java int is read as an unsigned 32-bit value; a value going to Java is checked
// to fit, never cut. Also the overflow-safe size arithmetic used for buffers sized from Java.
#ifndef SMARTCARD_PCSC_VALUES_H
#define SMARTCARD_PCSC_VALUES_H

#include <jni.h>
#include <winscard.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace smartcard {

// Result codes the bridge produces itself.
constexpr LONG kInvalidParameter = static_cast<LONG>(0x80100004);  // SCARD_E_INVALID_PARAMETER
constexpr LONG kUnknownError = static_cast<LONG>(0x80100014);      // SCARD_F_UNKNOWN_ERROR
constexpr LONG kInternalError = static_cast<LONG>(0x80100001);     // SCARD_F_INTERNAL_ERROR
constexpr LONG kNoMemory = static_cast<LONG>(0x80100006);          // SCARD_E_NO_MEMORY

// The fixed part of a protocol control block in the client library's layout.
constexpr size_t kPciHeaderSize = sizeof(SCARD_IO_REQUEST);

// Java int -> DWORD: the Java side means the unsigned 32-bit value (0xFFFFFFFF is INFINITE, not -1).
inline DWORD dwordFromJava(jint value) { return static_cast<DWORD>(static_cast<uint32_t>(value)); }

// Java int -> context or card handle, zero-extended so that any handle that went out comes back equal.
template <typename Handle>
inline Handle handleFromJava(jint value) {
  return static_cast<Handle>(static_cast<uint32_t>(value));
}

// True when a value can go to Java and come back unchanged through dwordFromJava/handleFromJava.
template <typename Value>
inline bool fitsJavaInt(Value value) {
  if constexpr (sizeof(Value) <= sizeof(uint32_t)) {
    return true;
  } else {
    return static_cast<uint64_t>(value) <= UINT32_MAX;
  }
}

// The Java int of a value that fitsJavaInt.
template <typename Value>
inline jint toJavaInt(Value value) {
  return static_cast<jint>(static_cast<uint32_t>(value));
}

// count * size in *total, false when the product does not fit in size_t.
inline bool checkedArrayBytes(size_t count, size_t size, size_t* total) {
  if (size != 0 && count > SIZE_MAX / size) return false;
  *total = count * size;
  return true;
}

// Owner of a buffer from the C allocator (the wrappers' copies and the client library's allocations).
struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};
template <typename T>
using CBuffer = std::unique_ptr<T, FreeDeleter>;

}  // namespace smartcard

#endif  // SMARTCARD_PCSC_VALUES_H
