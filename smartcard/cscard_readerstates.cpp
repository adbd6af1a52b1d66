// The SCARD_READERSTATE array wrapper used by SCardGetStatusChange.
#include "cscard_readerstates.h"

#include <cstring>

#include "holder_class.h"
#include "pcsc_values.h"
#include "smartcard_log.h"

namespace {
// Copies PC/SC reader state entries into Java holder objects and back through JNI. One constructor
// wraps an array that Java passed in, the other builds a new one from native entries. Around a
// status call, getInputsFromJava fills the entries first and setOutputsToJava then stores the
// results; getOutputsFromJava reads such results back. All of them use the env found at
// construction and the static ids filled by initialize, which must therefore succeed before a
// wrapper is made. A failure part way through leaves the elements already copied as they are.
constexpr const char* kMarker = "[SCARD_READERSTATES native]";
constexpr const char* kClassName = "com/cardovo/android/pcsc/type/SCARD_READERSTATE";
constexpr const char* kNoVm = "pJVM is NULL!!! (CSCARD_READERSTATES::initialize() not called?)";
constexpr const char* kGetInputs = "bool CSCARD_READERSTATES::getInputsFromJava(SCARD_READERSTATE*, DWORD)";
constexpr const char* kSetOutputs = "bool CSCARD_READERSTATES::setOutputsToJava(SCARD_READERSTATE*, DWORD)";
constexpr const char* kGetOutputs = "bool CSCARD_READERSTATES::getOutputsFromJava(SCARD_READERSTATE*, DWORD)";
constexpr const char* kConstructor = "CSCARD_READERSTATES::CSCARD_READERSTATES(SCARD_READERSTATE*, DWORD)";

// The first byte of modified UTF-8's two-byte encoding of U+0000; a C name ends there.
constexpr unsigned char kEncodedNulLead = 0xC0;

// Copies a Java string's modified UTF-8 into buffer (kReaderNameBufferSize bytes) with its terminating
// zero, ending early at an encoded U+0000. False (logged) when it is longer than kMaxReaderNameBytes.
bool copyReaderName(JNIEnv* env, jstring name, char* buffer) {
  // This counts bytes of modified UTF-8, not characters: 64 two-byte letters give 128 and are
  // refused.
  const jsize length = env->GetStringUTFLength(name);
  // Checked before any byte is copied. The longest accepted name fills buffer[0] to buffer[126]
  // and puts its zero at buffer[127].
  if (static_cast<size_t>(length) > CSCARD_READERSTATES::kMaxReaderNameBytes) {
    log_message(ANDROID_LOG_ERROR, "%s %s szReader string is too long (%d chars) !!!", kMarker, kGetInputs,
                static_cast<int>(length));
    return false;
  }
  const char* utf = env->GetStringUTFChars(name, nullptr);
  if (utf == nullptr) return false;
  size_t i = 0;
  for (; i < static_cast<size_t>(length); ++i) {
    // The cast matters where char is signed, since 0xC0 would then compare as -64. For A, B,
    // U+0000, C the length is 5, the loop stops at i = 2 and the buffer holds "AB".
    if (static_cast<unsigned char>(utf[i]) == kEncodedNulLead) break;
    buffer[i] = utf[i];
  }
  buffer[i] = '\0';
  env->ReleaseStringUTFChars(name, utf);
  return true;
}
}  // namespace

// Null until initialize stores it; threadEnv tests exactly this to detect a wrapper made too
// early.
JavaVM* CSCARD_READERSTATES::pJVM = nullptr;
jmethodID CSCARD_READERSTATES::mid_constructor = nullptr;
jobject CSCARD_READERSTATES::globalRefSCARD_READERSTATES = nullptr;
jfieldID CSCARD_READERSTATES::fid_szReader = nullptr;
jfieldID CSCARD_READERSTATES::fid_dwCurrentState = nullptr;
jfieldID CSCARD_READERSTATES::fid_dwEventState = nullptr;
jfieldID CSCARD_READERSTATES::fid_rgbAtr = nullptr;

// Runs before the derived constructor's body, so env is already set, or null, when that body tests
// it.
CSCARD_READERSTATES_BASE::CSCARD_READERSTATES_BASE()
    : env(smartcard::threadEnv(CSCARD_READERSTATES::pJVM, kMarker, "CSCARD_READERSTATES_BASE", kNoVm)) {}

CSCARD_READERSTATES::CSCARD_READERSTATES(jobjectArray callersArray) : holders(callersArray), callersObject(true) {}

// Every failure returns early and leaves the reason in the log or in a null holders, because a
// constructor has no result to give.
CSCARD_READERSTATES::CSCARD_READERSTATES(SCARD_READERSTATE* entries, DWORD n)
    : holders(nullptr), callersObject(false) {
  if (env == nullptr) return;
  ScopedLocalRef<jclass> cls(env, getClass());
  if (cls.get() == nullptr) return;
  // A count beyond the range of jsize skips the allocation, so holders stays null and the check
  // below reports it. Without the test, 0x80000000 would turn into a negative length.
  if (static_cast<unsigned long>(n) <= INT32_MAX)
    holders = env->NewObjectArray(static_cast<jsize>(n), cls.get(), nullptr);
  if (holders == nullptr) {
    log_message(ANDROID_LOG_ERROR, "%s %s NewObjectArray('SCARD_READERSTATES[]') returned NULL !!!", kMarker,
                kConstructor);
    return;
  }
  // The array starts with null elements, so an early return keeps length n with nulls from index i
  // on; holderAt reports those as missing.
  for (DWORD i = 0; i < n; ++i) {
    ScopedLocalRef<jobject> holder(env, env->NewObject(cls.get(), mid_constructor));
    if (holder.get() == nullptr) {
      log_message(ANDROID_LOG_ERROR, "%s %s NewObject('SCARD_READERSTATES') returned NULL !!!", kMarker,
                  kConstructor);
      return;
    }
    // A null szReader is replaced before the call, so a null result means that NewStringUTF itself
    // failed.
    ScopedLocalRef<jstring> name(env, env->NewStringUTF(entries[i].szReader != nullptr ? entries[i].szReader : ""));
    if (name.get() == nullptr) {
      log_message(ANDROID_LOG_ERROR, "%s %s NewStringUTF('szReader') returned NULL !!!", kMarker, kConstructor);
      return;
    }
    // Where DWORD has 64 bits, 0x100000000 is refused here, while 0xFFFFFFFF passes, is stored as
    // -1 and reads back unchanged through dwordFromJava.
    if (!smartcard::fitsJavaInt(entries[i].dwCurrentState)) {
      log_message(ANDROID_LOG_ERROR, "%s %s dwCurrentState 0x%lx does not fit in a Java int !!!", kMarker,
                  kConstructor, static_cast<unsigned long>(entries[i].dwCurrentState));
      return;
    }
    env->SetObjectField(holder.get(), fid_szReader, name.get());
    env->SetIntField(holder.get(), fid_dwCurrentState, smartcard::toJavaInt(entries[i].dwCurrentState));
    env->SetObjectArrayElement(holders, static_cast<jsize>(i), holder.get());
  }
}

CSCARD_READERSTATES::~CSCARD_READERSTATES() {
  // Only an array made by this wrapper is released, so the reference from array() ends with the
  // wrapper. Local references and env belong to one thread, so destruction must happen on the
  // creating thread.
  if (!callersObject && holders != nullptr && env != nullptr) env->DeleteLocalRef(holders);
}

DWORD CSCARD_READERSTATES::count() {
  if (env == nullptr || holders == nullptr) return 0;
  return static_cast<DWORD>(env->GetArrayLength(holders));
}

// A missing env or array gives false without a log line of its own, even for n = 0.
bool CSCARD_READERSTATES::hasAtLeast(DWORD n, const char* functionText) {
  if (env == nullptr || holders == nullptr) return false;
  const DWORD available = count();
  if (available >= n) return true;
  log_message(ANDROID_LOG_ERROR, "%s %s requesting %lu elements but only %lu exist", kMarker, functionText,
              static_cast<unsigned long>(n), static_cast<unsigned long>(available));
  return false;
}

// Uses env and holders unchecked, so callers test both first and keep i below count(). The caller
// must release the returned reference.
jobject CSCARD_READERSTATES::holderAt(DWORD i, const char* functionText) {
  jobject holder = env->GetObjectArrayElement(holders, static_cast<jsize>(i));
  if (holder == nullptr)
    log_message(ANDROID_LOG_ERROR, "%s %s GetObjectArrayElement(...,%d) returned NULL !!!", kMarker, functionText,
                static_cast<int>(i));
  return holder;
}

bool CSCARD_READERSTATES::getInputsFromJava(SCARD_READERSTATE* entries, DWORD n) {
  if (!hasAtLeast(n, kGetInputs)) return false;
  for (DWORD i = 0; i < n; ++i) {
    ScopedLocalRef<jobject> holder(env, holderAt(i, kGetInputs));
    if (holder.get() == nullptr) return false;
    // Zero-extends, so a Java -1 becomes 0xFFFFFFFF even when DWORD is 64 bits wide.
    entries[i].dwCurrentState = smartcard::dwordFromJava(env->GetIntField(holder.get(), fid_dwCurrentState));
    ScopedLocalRef<jstring> name(env, static_cast<jstring>(env->GetObjectField(holder.get(), fid_szReader)));
    if (name.get() == nullptr) {
      // PC/SC needs a name for every entry.
      log_message(ANDROID_LOG_ERROR, "%s %s GetObjectField('%s') returned NULL !!!", kMarker, kGetInputs,
                  "szReader");
      return false;
    }
    // The entry's name buffer is the caller's, handed over through the const pointer of the struct.
    if (!copyReaderName(env, name.get(), const_cast<char*>(entries[i].szReader))) return false;
  }
  return true;
}

bool CSCARD_READERSTATES::setOutputsToJava(SCARD_READERSTATE* entries, DWORD n) {
  if (env == nullptr || holders == nullptr) return false;
  const DWORD available = count();
  // Stricter than hasAtLeast: a longer array is refused too, since its extra holders would keep
  // old results.
  if (available != n) {
    log_message(ANDROID_LOG_ERROR, "%s %s request update count (%lu) does not match stored count(%lu)", kMarker,
                kSetOutputs, static_cast<unsigned long>(n), static_cast<unsigned long>(available));
    return false;
  }
  for (DWORD i = 0; i < n; ++i) {
    ScopedLocalRef<jobject> holder(env, holderAt(i, kSetOutputs));
    if (holder.get() == nullptr) return false;
    // Tested before the holder is touched, so a state that does not fit leaves this holder's old
    // values in place.
    if (!smartcard::fitsJavaInt(entries[i].dwEventState)) {
      log_message(ANDROID_LOG_ERROR, "%s %s dwEventState 0x%lx does not fit in a Java int !!!", kMarker,
                  kSetOutputs, static_cast<unsigned long>(entries[i].dwEventState));
      return false;
    }
    env->SetIntField(holder.get(), fid_dwEventState, smartcard::toJavaInt(entries[i].dwEventState));
    // cbAtr comes from the client library; never copy more than the entry's ATR field holds.
    DWORD atrLength = entries[i].cbAtr;
    if (atrLength > sizeof entries[i].rgbAtr) atrLength = sizeof entries[i].rgbAtr;
    // A new array is made each time, so one that Java still holds from an earlier call is not
    // overwritten. With cbAtr = 0 the holder gets an empty array rather than null, which
    // getOutputsFromJava accepts.
    ScopedLocalRef<jbyteArray> atr(env, env->NewByteArray(static_cast<jsize>(atrLength)));
    if (atr.get() == nullptr) return false;
    env->SetByteArrayRegion(atr.get(), 0, static_cast<jsize>(atrLength),
                            reinterpret_cast<const jbyte*>(entries[i].rgbAtr));
    env->SetObjectField(holder.get(), fid_rgbAtr, atr.get());
  }
  return true;
}

bool CSCARD_READERSTATES::getOutputsFromJava(SCARD_READERSTATE* entries, DWORD n) {
  if (!hasAtLeast(n, kGetOutputs)) return false;
  for (DWORD i = 0; i < n; ++i) {
    ScopedLocalRef<jobject> holder(env, holderAt(i, kGetOutputs));
    if (holder.get() == nullptr) return false;
    entries[i].dwEventState = smartcard::dwordFromJava(env->GetIntField(holder.get(), fid_dwEventState));
    ScopedLocalRef<jbyteArray> atr(env, static_cast<jbyteArray>(env->GetObjectField(holder.get(), fid_rgbAtr)));
    // Null means that no ATR was ever stored in the holder, which counts as a failure; an empty
    // array is valid and gives cbAtr = 0.
    if (atr.get() == nullptr) {
      log_message(ANDROID_LOG_ERROR, "%s %s GetObjectField('%s') returned NULL !!!", kMarker, kGetOutputs, "rgbAtr");
      return false;
    }
    // The entry holds at most sizeof rgbAtr bytes; a longer Java ATR is cut to that.
    jsize atrLength = env->GetArrayLength(atr.get());
    if (static_cast<size_t>(atrLength) > sizeof entries[i].rgbAtr) atrLength = sizeof entries[i].rgbAtr;
    // Bytes of rgbAtr past atrLength keep their earlier content, so cbAtr must be used to tell
    // which ones are valid.
    env->GetByteArrayRegion(atr.get(), 0, atrLength, reinterpret_cast<jbyte*>(entries[i].rgbAtr));
    entries[i].cbAtr = static_cast<DWORD>(atrLength);
  }
  return true;
}

bool CSCARD_READERSTATES::initialize(void* vm) {
  static const smartcard::HolderClassInfo::Field kFields[] = {
      {"szReader", "Ljava/lang/String;", &fid_szReader},
      {"dwCurrentState", "I", &fid_dwCurrentState},
      {"dwEventState", "I", &fid_dwEventState},
      {"rgbAtr", "[B", &fid_rgbAtr}};
  // The null after "()V" means that the constructor whose id is kept also makes the kept instance.
  // The final 4 must match the number of entries in kFields.
  static const smartcard::HolderClassInfo kHolderInfo = {
      kMarker, "static bool CSCARD_READERSTATES::initialize(void*)", kClassName, "SCARD_READERSTATES", true, "()V",
      nullptr, kFields, 4};
  return smartcard::initializeHolderClass(vm, kHolderInfo, {&pJVM, &mid_constructor, &globalRefSCARD_READERSTATES});
}

// Static, so it finds the calling thread's env itself. Each call returns a new local reference,
// which the array-building constructor hands to a ScopedLocalRef.
jclass CSCARD_READERSTATES::getClass() {
  JNIEnv* env = smartcard::threadEnv(pJVM, kMarker, "CSCARD_READERSTATES_BASE", kNoVm);
  return smartcard::findHolderClass(env, kMarker, "_jclass* CSCARD_READERSTATES::getClass()", kClassName);
}
