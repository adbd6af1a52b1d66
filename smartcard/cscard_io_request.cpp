// The SCARD_IO_REQUEST holder wrapper: protocol control blocks between Java and PC/SC.
#include "cscard_io_request.h"

#include <cstdlib>
#include <cstring>

#include "holder_class.h"
#include "pcsc_values.h"
#include "smartcard_log.h"

using smartcard::kPciHeaderSize;

namespace {
constexpr const char* kMarker = "[SCARD_IO_REQEUST native]";
constexpr const char* kClassName = "com/cardovo/android/pcsc/type/SCARD_IO_REQUEST";
constexpr const char* kNoVm = "pJVM is NULL!!! (CSCARD_IO_REQUEST::initialize not called?)";
constexpr const char* kBlockConstructor = "CSCARD_IO_REQUEST::CSCARD_IO_REQUEST(const SCARD_IO_REQUEST*)";

// Protocol bytes behind the header that a block of blockSize bytes really holds, whatever its
// cbPciLength claims.
size_t extraProtocolBytes(const SCARD_IO_REQUEST* block, size_t blockSize) {
  // Both tests keep the unsigned subtractions below from wrapping round to huge sizes. The block
  // size is tested first, so cbPciLength is not read from a block too short to hold it.
  if (blockSize <= kPciHeaderSize || block->cbPciLength <= kPciHeaderSize) return 0;
  const size_t claimed = static_cast<size_t>(block->cbPciLength) - kPciHeaderSize;
  const size_t present = blockSize - kPciHeaderSize;
  // The smaller of the two wins, so a copy cannot run past the block. If the header took 8 bytes,
  // a block of 12 claiming 20 would have 12 claimed and 4 present, and 4 would be returned.
  return claimed < present ? claimed : present;
}

const BYTE* protocolBytes(const SCARD_IO_REQUEST* block) {
  return reinterpret_cast<const BYTE*>(block) + kPciHeaderSize;
}
}  // namespace

// Filled through initialize(), which must run before a wrapper is made; the methods use the field
// and constructor ids without testing them.
JavaVM* CSCARD_IO_REQUEST::pJVM = nullptr;
jmethodID CSCARD_IO_REQUEST::mid_constructor = nullptr;
jobject CSCARD_IO_REQUEST::globalRefSCARD_IO_REQUEST = nullptr;
jfieldID CSCARD_IO_REQUEST::fid_jbyteArray = nullptr;
jfieldID CSCARD_IO_REQUEST::fid_jint = nullptr;

CSCARD_IO_REQUEST_BASE::CSCARD_IO_REQUEST_BASE()
    : env(smartcard::threadEnv(CSCARD_IO_REQUEST::pJVM, kMarker, "CSCARD_IO_REQUEST_BASE", kNoVm)) {}

CSCARD_IO_REQUEST::CSCARD_IO_REQUEST(jobject callersHolder) : holder(callersHolder), callersObject(true) {}

CSCARD_IO_REQUEST::CSCARD_IO_REQUEST(const SCARD_IO_REQUEST* block, size_t blockSize)
    : holder(nullptr), callersObject(false) {
  if (env == nullptr || block == nullptr) return;
  const size_t extra = extraProtocolBytes(block, blockSize);
  // Stays null when the block has nothing behind its header, and the Java constructor then gets
  // null for its byte array. updateIoRequest() stores an empty array in that case instead.
  jbyteArray data = nullptr;
  if (extra > 0) {
    data = extra <= INT32_MAX ? env->NewByteArray(static_cast<jsize>(extra)) : nullptr;
    if (data == nullptr) {
      log_message(ANDROID_LOG_ERROR, "%s %s NewByteArray(%lu) returned NULL !!!", kMarker, kBlockConstructor,
                  static_cast<unsigned long>(extra));
      return;
    }
    env->SetByteArrayRegion(data, 0, static_cast<jsize>(extra), reinterpret_cast<const jbyte*>(protocolBytes(block)));
  }
  // Takes over the local reference, which is released at the end of the scope; the Java
  // constructor receives the array before that.
  ScopedLocalRef<jbyteArray> dataRef(env, data);
  ScopedLocalRef<jclass> cls(env, getClass());
  // The arguments follow the "(I[B)V" signature given in initialize(): the protocol as an int,
  // then the bytes. A protocol that does not fit in an int creates no holder and ends in the same
  // log message as a failed constructor.
  if (cls.get() != nullptr && smartcard::fitsJavaInt(block->dwProtocol))
    holder = env->NewObject(cls.get(), mid_constructor, smartcard::toJavaInt(block->dwProtocol), data);
  if (holder == nullptr)
    log_message(ANDROID_LOG_ERROR, "%s %s NewObject('%s constructor') returned NULL !!!", kMarker,
                kBlockConstructor, kClassName);
}

// A holder made from a block loses its local reference here, so a pointer taken from object() must
// not be used after the wrapper is gone.
CSCARD_IO_REQUEST::~CSCARD_IO_REQUEST() {
  if (!callersObject && holder != nullptr && env != nullptr) env->DeleteLocalRef(holder);
}

void CSCARD_IO_REQUEST::getIoRequest(SCARD_IO_REQUEST** out) {
  constexpr const char* kFunction = "void CSCARD_IO_REQUEST::getIoRequest(SCARD_IO_REQUEST**)";
  if (env == nullptr || holder == nullptr) return;
  ScopedLocalRef<jbyteArray> data(env, static_cast<jbyteArray>(env->GetObjectField(holder, fid_jbyteArray)));
  size_t extra = 0;
  // A null "pciData" is the ordinary case and gives a block with the header alone.
  if (data.get() != nullptr) {
    log_message(ANDROID_LOG_WARN, "%s %s caller provided extra protocol bytes (unusual)", kMarker, kFunction);
    extra = static_cast<size_t>(env->GetArrayLength(data.get()));
  }
  // Whole words, as the client library reads the block.
  constexpr size_t kWord = 4;
  const size_t used = kPciHeaderSize + extra;
  // Rounds up to the next multiple of 4: 13 used bytes become (13 + 3) / 4 * 4 = 16, and 16 stay
  // 16. calloc zeroes the padding, so no stray heap contents reach the reader of the block.
  const size_t allocated = (used + kWord - 1) / kWord * kWord;
  auto* block = static_cast<SCARD_IO_REQUEST*>(std::calloc(1, allocated));
  if (block == nullptr) {
    log_message(ANDROID_LOG_ERROR, "%s %s calloc(%lu) returned NULL !!!", kMarker, kFunction,
                static_cast<unsigned long>(allocated));
    return;
  }
  if (extra > 0)
    env->GetByteArrayRegion(data.get(), 0, static_cast<jsize>(extra),
                            reinterpret_cast<jbyte*>(reinterpret_cast<BYTE*>(block) + kPciHeaderSize));
  block->dwProtocol = smartcard::dwordFromJava(env->GetIntField(holder, fid_jint));
  // The length counts the header and the protocol bytes but not the padding: with 13 bytes used
  // and 16 allocated it says 13.
  block->cbPciLength = static_cast<DWORD>(used);
  *out = block;
}

void CSCARD_IO_REQUEST::updateIoRequest(const SCARD_IO_REQUEST* block, size_t blockSize) {
  if (env == nullptr || holder == nullptr || block == nullptr) return;
  // Tested before either field is written, so a refused protocol leaves the holder as it was, with
  // its old protocol and old bytes.
  if (!smartcard::fitsJavaInt(block->dwProtocol)) {
    log_message(ANDROID_LOG_ERROR, "%s %s dwProtocol 0x%lx does not fit in a Java int !!!", kMarker,
                "void CSCARD_IO_REQUEST::updateIoRequest(SCARD_IO_REQUEST*)",
                static_cast<unsigned long>(block->dwProtocol));
    return;
  }
  env->SetIntField(holder, fid_jint, smartcard::toJavaInt(block->dwProtocol));
  const size_t extra = extraProtocolBytes(block, blockSize);
  // Made even for zero extra bytes: the empty array replaces protocol bytes left from an earlier
  // block, which would otherwise be paired with the new protocol.
  ScopedLocalRef<jbyteArray> data(env, env->NewByteArray(static_cast<jsize>(extra)));
  if (data.get() == nullptr) return;
  if (extra > 0)
    env->SetByteArrayRegion(data.get(), 0, static_cast<jsize>(extra),
                            reinterpret_cast<const jbyte*>(protocolBytes(block)));
  env->SetObjectField(holder, fid_jbyteArray, data.get());
}

bool CSCARD_IO_REQUEST::initialize(void* vm) {
  static const smartcard::HolderClassInfo::Field kFields[] = {{"pciData", "[B", &fid_jbyteArray},
                                                              {"dwProtocol", "I", &fid_jint}};
  // "(I[B)V" is the constructor behind mid_constructor; changing it means changing the arguments
  // of NewObject in the block constructor too. The final 2 counts the entries in kFields.
  static const smartcard::HolderClassInfo kHolderInfo = {
      kMarker, "static bool CSCARD_IO_REQUEST::initialize(void*)", kClassName, kClassName, true, "(I[B)V", "()V",
      kFields, 2};
  return smartcard::initializeHolderClass(vm, kHolderInfo, {&pJVM, &mid_constructor, &globalRefSCARD_IO_REQUEST});
}

// Callable without a wrapper, hence its own env lookup for the current thread. The block
// constructor holds the result in a ScopedLocalRef, which releases it.
jclass CSCARD_IO_REQUEST::getClass() {
  JNIEnv* env = smartcard::threadEnv(pJVM, kMarker, "CSCARD_IO_REQUEST_BASE", kNoVm);
  return smartcard::findHolderClass(env, kMarker, "_jclass* CSCARD_IO_REQUEST::getClass()", kClassName);
}
