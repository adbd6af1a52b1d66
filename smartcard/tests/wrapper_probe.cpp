// Test-only JNI library that calls the holder wrappers exported by libsmartcardjni directly, for the
// wrapper operations no native of PcscLite reaches (or reaches only with fixed sizes). It binds to the
// wrappers that the loaded libsmartcardjni initialized in its JNI_OnLoad. Natives of smartcard.WrapperProbe.
#include <jni.h>
#include <winscard.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "cbyte_array.h"
#include "clpdword.h"
#include "cscard_io_request.h"
#include "cscard_readerstates.h"
#include "smartcard_log.h"

namespace {
// Reader states with their name buffers, as SCardGetStatusChange lays them out.
struct Entries {
  // Both vectors start zero-filled, so each name is an empty string until a caller fills its slot.
  // The szReader pointers lead into names: resizing that vector, or copying an Entries, would
  // leave them pointing at the wrong buffer. Entry 2, for instance, starts at offset 2 *
  // kReaderNameBufferSize.
  explicit Entries(size_t n) : states(n), names(n * CSCARD_READERSTATES::kReaderNameBufferSize) {
    for (size_t i = 0; i < n; ++i) states[i].szReader = &names[i * CSCARD_READERSTATES::kReaderNameBufferSize];
  }
  std::vector<SCARD_READERSTATE> states;
  std::vector<char> names;
};

// A protocol control block of header + extra bytes claiming cbPciLength.
std::vector<unsigned char> makeBlock(JNIEnv* env, jint protocol, jlong cbPciLength, jbyteArray extra) {
  const jsize n = env->GetArrayLength(extra);
  // The block's real size follows from extra alone, while cbPciLength is stored as the caller gave
  // it. The two may differ on purpose, and callers hand block.size() to the wrapper next to the
  // claimed length.
  std::vector<unsigned char> block(sizeof(SCARD_IO_REQUEST) + static_cast<size_t>(n));
  auto* header = reinterpret_cast<SCARD_IO_REQUEST*>(block.data());
  // Going through uint32_t stops sign extension where DWORD is 64 bits wide: protocol -1 becomes
  // 0xFFFFFFFF there, not 0xFFFFFFFFFFFFFFFF.
  header->dwProtocol = static_cast<DWORD>(static_cast<uint32_t>(protocol));
  header->cbPciLength = static_cast<DWORD>(cbPciLength);
  env->GetByteArrayRegion(extra, 0, n, reinterpret_cast<jbyte*>(block.data() + sizeof(SCARD_IO_REQUEST)));
  return block;
}
}  // namespace

extern "C" {

JNIEXPORT jint JNICALL Java_smartcard_WrapperProbe_getBytes(JNIEnv* env, jclass, jobject holder, jint size,
                                                            jbyteArray out) {
  // The spare byte keeps the vector non-empty, so data() is a usable pointer even for size 0. The
  // 0xEE fill lets the Java side tell the bytes the wrapper wrote from those it left alone.
  std::vector<BYTE> buffer(static_cast<size_t>(size) + 1, 0xEE);
  const DWORD n = CBYTE_ARRAY(holder).getBytes(buffer.data(), static_cast<DWORD>(size));
  // Copies size bytes whatever count the wrapper returned, so out needs room for at least size
  // bytes; otherwise the JNI call leaves an exception pending.
  env->SetByteArrayRegion(out, 0, size, reinterpret_cast<const jbyte*>(buffer.data()));
  return static_cast<jint>(n);
}

JNIEXPORT jobject JNICALL Java_smartcard_WrapperProbe_newByteArray(JNIEnv* env, jclass, jbyteArray data) {
  const jsize n = env->GetArrayLength(data);
  std::vector<BYTE> bytes(static_cast<size_t>(n));
  env->GetByteArrayRegion(data, 0, n, reinterpret_cast<jbyte*>(bytes.data()));
  CBYTE_ARRAY wrapper(bytes.data(), static_cast<DWORD>(n));
  wrapper.setAutoAllocationMem(1);
  // The wrapper is destroyed on return, so the caller gets a local reference of its own that does
  // not depend on the one the wrapper holds.
  return env->NewLocalRef(wrapper.object());
}

JNIEXPORT jobject JNICALL Java_smartcard_WrapperProbe_newDword(JNIEnv* env, jclass, jlong value) {
  // Where DWORD is 32 bits wide, the cast keeps just the low half of value.
  CLPDWORD wrapper(static_cast<DWORD>(value));
  return env->NewLocalRef(wrapper.object());
}

JNIEXPORT jboolean JNICALL Java_smartcard_WrapperProbe_updateDword(JNIEnv*, jclass, jobject holder, jlong value) {
  return CLPDWORD(holder).update(static_cast<DWORD>(value));
}

JNIEXPORT jlong JNICALL Java_smartcard_WrapperProbe_dwordValue(JNIEnv*, jclass, jobject holder) {
  // DWORD is unsigned, so a stored 0xFFFFFFFF reaches Java as 4294967295 and not as -1.
  return static_cast<jlong>(CLPDWORD(holder).value());
}

// [dwProtocol, cbPciLength, protocol bytes...] of the block getIoRequest built, or null.
JNIEXPORT jlongArray JNICALL Java_smartcard_WrapperProbe_getIoRequest(JNIEnv* env, jclass, jobject holder) {
  SCARD_IO_REQUEST* block = nullptr;
  CSCARD_IO_REQUEST(holder).getIoRequest(&block);
  // The pointer was preset to null, so a call that builds no block is recognised here, before the
  // header is read.
  if (block == nullptr) return nullptr;
  std::vector<jlong> values = {static_cast<jlong>(block->dwProtocol), static_cast<jlong>(block->cbPciLength)};
  const auto* extra = reinterpret_cast<const unsigned char*>(block) + sizeof(SCARD_IO_REQUEST);
  // cbPciLength counts the header too, so the loop starts at the header's size and adds nothing
  // when the length is no larger. With a 16-byte header and cbPciLength 19, three protocol bytes
  // follow and the result has five elements. The block must really be cbPciLength bytes long.
  for (size_t i = sizeof(SCARD_IO_REQUEST); i < block->cbPciLength; ++i)
    values.push_back(extra[i - sizeof(SCARD_IO_REQUEST)]);
  // This function owns the block, which has to come from malloc or a relative of it. By now values
  // holds copies of all that is needed.
  std::free(block);
  jlongArray result = env->NewLongArray(static_cast<jsize>(values.size()));
  env->SetLongArrayRegion(result, 0, static_cast<jsize>(values.size()), values.data());
  return result;
}

JNIEXPORT void JNICALL Java_smartcard_WrapperProbe_updateIoRequest(JNIEnv* env, jclass, jobject holder, jint protocol,
                                                                   jlong cbPciLength, jbyteArray extra) {
  std::vector<unsigned char> block = makeBlock(env, protocol, cbPciLength, extra);
  // Passes the real size beside the claimed cbPciLength, so the wrapper can be driven with a
  // length that is shorter or longer than the memory behind it.
  CSCARD_IO_REQUEST(holder).updateIoRequest(reinterpret_cast<SCARD_IO_REQUEST*>(block.data()), block.size());
}

JNIEXPORT jobject JNICALL Java_smartcard_WrapperProbe_newIoRequest(JNIEnv* env, jclass, jint protocol,
                                                                   jlong cbPciLength, jbyteArray extra) {
  std::vector<unsigned char> block = makeBlock(env, protocol, cbPciLength, extra);
  CSCARD_IO_REQUEST wrapper(reinterpret_cast<SCARD_IO_REQUEST*>(block.data()), block.size());
  return env->NewLocalRef(wrapper.object());
}

// Gives n entries the event state and ATR (cbAtr = atr.length, bytes as far as the field holds) and
// writes them to the holders.
JNIEXPORT jboolean JNICALL Java_smartcard_WrapperProbe_setOutputs(JNIEnv* env, jclass, jobjectArray holders, jint n,
                                                                  jint eventState, jbyteArray atr) {
  Entries entries(static_cast<size_t>(n));
  const jsize atrLength = env->GetArrayLength(atr);
  for (auto& state : entries.states) {
    state.dwEventState = static_cast<DWORD>(static_cast<uint32_t>(eventState));
    state.cbAtr = static_cast<DWORD>(atrLength);
    // The copy stops at the size of rgbAtr, but cbAtr above keeps the full array length. An ATR
    // longer than the field therefore reaches the wrapper with a cbAtr greater than the bytes
    // stored.
    env->GetByteArrayRegion(atr, 0, atrLength < static_cast<jsize>(sizeof state.rgbAtr) ? atrLength : sizeof state.rgbAtr,
                            reinterpret_cast<jbyte*>(state.rgbAtr));
  }
  return CSCARD_READERSTATES(holders).setOutputsToJava(entries.states.data(), static_cast<DWORD>(n));
}

// [dwEventState, cbAtr, ATR bytes...] per entry read back with getOutputsFromJava, or null on failure.
JNIEXPORT jlongArray JNICALL Java_smartcard_WrapperProbe_getOutputs(JNIEnv* env, jclass, jobjectArray holders, jint n) {
  Entries entries(static_cast<size_t>(n));
  if (!CSCARD_READERSTATES(holders).getOutputsFromJava(entries.states.data(), static_cast<DWORD>(n))) return nullptr;
  std::vector<jlong> values;
  for (const auto& state : entries.states) {
    // Each entry takes 2 + cbAtr elements, so a reader has to step by the cbAtr it finds. Two
    // entries with ATRs of 3 and 0 bytes give 5 + 2 = 7 elements.
    values.push_back(static_cast<jlong>(state.dwEventState));
    values.push_back(static_cast<jlong>(state.cbAtr));
    for (DWORD i = 0; i < state.cbAtr; ++i) values.push_back(state.rgbAtr[i]);
  }
  jlongArray result = env->NewLongArray(static_cast<jsize>(values.size()));
  env->SetLongArrayRegion(result, 0, static_cast<jsize>(values.size()), values.data());
  return result;
}

JNIEXPORT jobjectArray JNICALL Java_smartcard_WrapperProbe_newReaderStates(JNIEnv* env, jclass, jobjectArray names,
                                                                           jintArray currentStates) {
  const jsize n = env->GetArrayLength(names);
  Entries entries(static_cast<size_t>(n));
  std::vector<jint> states(static_cast<size_t>(n));
  // The count comes from names, so currentStates must have at least as many elements.
  env->GetIntArrayRegion(currentStates, 0, n, states.data());
  for (jsize i = 0; i < n; ++i) {
    auto name = static_cast<jstring>(env->GetObjectArrayElement(names, i));
    const char* chars = env->GetStringUTFChars(name, nullptr);
    // Copying one byte less than the buffer leaves its last zero in place, so a name that is too
    // long is cut but still terminated. The const_cast is legal because szReader points into the
    // writable names vector.
    std::strncpy(const_cast<char*>(entries.states[i].szReader), chars, CSCARD_READERSTATES::kReaderNameBufferSize - 1);
    env->ReleaseStringUTFChars(name, chars);
    // Dropping the reference on each pass keeps the local reference table from growing with the
    // array. It comes after the release of the characters, which still needs the string.
    env->DeleteLocalRef(name);
    entries.states[i].dwCurrentState = static_cast<DWORD>(static_cast<uint32_t>(states[i]));
  }
  CSCARD_READERSTATES wrapper(entries.states.data(), static_cast<DWORD>(n));
  return static_cast<jobjectArray>(env->NewLocalRef(wrapper.array()));
}

JNIEXPORT void JNICALL Java_smartcard_WrapperProbe_logBytes(JNIEnv* env, jclass, jbyteArray data) {
  const jsize n = env->GetArrayLength(data);
  std::vector<unsigned char> bytes(static_cast<size_t>(n));
  env->GetByteArrayRegion(data, 0, n, reinterpret_cast<jbyte*>(bytes.data()));
  // The logger gets a native copy, so no Java array is pinned during the call. An empty array
  // passes a length of 0.
  log_byte_array(ANDROID_LOG_INFO, bytes.data(), n);
}

}  // extern "C"
