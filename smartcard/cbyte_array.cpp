// The BYTE_ARRAY holder wrapper: byte buffers between Java holders and PC/SC calls.
#include "cbyte_array.h"

#include <cstdlib>
#include <cstring>

#include "holder_class.h"
#include "pcsc_values.h"
#include "smartcard_log.h"

namespace {
constexpr const char* kMarker = "[CBYTE_ARRAY native]";
constexpr const char* kClassName = "com/cardovo/android/pcsc/type/BYTE_ARRAY";
constexpr const char* kNoVm = "pJVM is NULL!!! (JNI_OnLoad not called?)";

// A Java array holds at most INT32_MAX elements.
bool fitsJavaArray(DWORD length) { return static_cast<unsigned long>(length) <= INT32_MAX; }

// A new byte[] holding a copy of data, or null (logged with the caller's function text).
jbyteArray newByteArray(JNIEnv* env, const BYTE* data, DWORD length, const char* functionText) {
  // A length above 2147483647 would turn negative when cast to jsize, so it is refused before JNI
  // sees it and takes the same logged path as a failed allocation.
  jbyteArray array = fitsJavaArray(length) ? env->NewByteArray(static_cast<jsize>(length)) : nullptr;
  if (array == nullptr) {
    log_message(ANDROID_LOG_ERROR, "%s %s NewByteArray(%lu) returned NULL !!!", kMarker, functionText,
                static_cast<unsigned long>(length));
    return nullptr;
  }
  // A null data with a positive length skips the copy and leaves the zeros Java puts in a new
  // array: length 3 gives three zero bytes. Length 0 gives an empty array, not null.
  if (length > 0 && data != nullptr)
    env->SetByteArrayRegion(array, 0, static_cast<jsize>(length), reinterpret_cast<const jbyte*>(data));
  return array;
}
}  // namespace

// Class-wide state shared by the wrappers on all threads. initialize() hands out the addresses of
// these statics to be filled, so it has to run before a wrapper is made: the base constructor
// reads pJVM, and the methods use the ids without checking them.
JavaVM* CBYTE_ARRAY::pJVM = nullptr;
jmethodID CBYTE_ARRAY::mid_constructor = nullptr;
jobject CBYTE_ARRAY::globalRefBYTE_ARRAY = nullptr;
jfieldID CBYTE_ARRAY::fid_jbyteArray = nullptr;
jfieldID CBYTE_ARRAY::fid_jint = nullptr;

// The base part is built before the members of CBYTE_ARRAY, so env is ready when the derived
// constructor bodies use it. A JNIEnv is valid on its own thread alone, so a wrapper must stay on
// the thread that made it.
CBYTE_ARRAY_Base::CBYTE_ARRAY_Base()
    : env(smartcard::threadEnv(CBYTE_ARRAY::pJVM, kMarker, "CBYTE_ARRAY_Base", kNoVm)) {}

CBYTE_ARRAY::CBYTE_ARRAY(jobject callersHolder) : holder(callersHolder), callersObject(true) {}

CBYTE_ARRAY::CBYTE_ARRAY() : holder(nullptr), callersObject(false) {
  if (env == nullptr) return;
  ScopedLocalRef<jclass> cls(env, getClass());
  if (cls.get() != nullptr) holder = env->NewObject(cls.get(), mid_constructor);
  // Reached with null both when the class was not found and when the constructor failed. The
  // wrapper then stays usable as an empty one: the accessors test holder and return early.
  if (holder == nullptr)
    log_message(ANDROID_LOG_ERROR, "%s %s NewObject('BYTE_ARRAY constructor') returned NULL !!!", kMarker,
                "CBYTE_ARRAY::CBYTE_ARRAY()");
}

CBYTE_ARRAY::CBYTE_ARRAY(BYTE* data, DWORD length) : holder(nullptr), callersObject(false) {
  constexpr const char* kFunction = "CBYTE_ARRAY::CBYTE_ARRAY(BYTE*, DWORD)";
  if (env == nullptr) return;
  ScopedLocalRef<jclass> cls(env, getClass());
  if (cls.get() != nullptr) holder = env->NewObject(cls.get(), mid_constructor);
  if (holder == nullptr) {
    log_message(ANDROID_LOG_ERROR, "%s %s NewObject('BYTE_ARRAY constructor') returned NULL !!!", kMarker,
                kFunction);
    return;
  }
  // The holder keeps the array alive once the field is set, so the local reference can go at the
  // end of the scope. If the array cannot be made, the new holder remains, with the "bytes" its
  // constructor gave it.
  ScopedLocalRef<jbyteArray> array(env, newByteArray(env, data, length, kFunction));
  if (array.get() != nullptr) env->SetObjectField(holder, fid_jbyteArray, array.get());
}

// For a holder made here, the reference that object() returned dies with the wrapper. Code that
// needs the Java object longer must take its own reference first.
CBYTE_ARRAY::~CBYTE_ARRAY() {
  if (!callersObject && holder != nullptr && env != nullptr) env->DeleteLocalRef(holder);
}

// Uses env and holder unchecked, so callers test both first. The result is a new local reference
// that the caller has to release; both callers put it in a ScopedLocalRef.
jbyteArray CBYTE_ARRAY::bytesArray(const char* functionText) {
  auto array = static_cast<jbyteArray>(env->GetObjectField(holder, fid_jbyteArray));
  if (array == nullptr)
    log_message(ANDROID_LOG_ERROR, "%s %s GetObjectField(%s) returned NULL !!!", kMarker, functionText, "bytes");
  return array;
}

// All or nothing: 258 bytes for a buffer of 256 copy nothing and return 0. An empty array returns
// 0 as well, so the result alone does not tell the two apart.
DWORD CBYTE_ARRAY::getBytes(BYTE* buffer, DWORD size) {
  constexpr const char* kFunction = "DWORD CBYTE_ARRAY::getBytes(BYTE*, DWORD)";
  if (env == nullptr || holder == nullptr) return 0;
  ScopedLocalRef<jbyteArray> array(env, bytesArray(kFunction));
  if (array.get() == nullptr) return 0;
  const jsize n = env->GetArrayLength(array.get());
  if (static_cast<unsigned long>(n) > static_cast<unsigned long>(size)) {
    log_message(ANDROID_LOG_ERROR, "%s %s caller's buffer is too small (%lu) for (%lu)", kMarker, kFunction,
                static_cast<unsigned long>(size), static_cast<unsigned long>(n));
    return 0;
  }
  if (n > 0) env->GetByteArrayRegion(array.get(), 0, n, reinterpret_cast<jbyte*>(buffer));
  return static_cast<DWORD>(n);
}

// An empty array and a failure both return 0, but the empty array also sets *out to a buffer that
// must be freed. A caller that sets *out to null beforehand can tell them apart by it.
DWORD CBYTE_ARRAY::getAutoAllocBytes(BYTE** out) {
  constexpr const char* kFunction = "DWORD CBYTE_ARRAY::getAutoAllocBytes(BYTE**)";
  if (env == nullptr || holder == nullptr) return 0;
  ScopedLocalRef<jbyteArray> array(env, bytesArray(kFunction));
  if (array.get() == nullptr) return 0;
  const jsize n = env->GetArrayLength(array.get());
  // At least one byte, so that an empty Java array still gives a buffer and not "no buffer".
  auto* copy = static_cast<BYTE*>(std::malloc(n > 0 ? static_cast<size_t>(n) : 1));
  if (copy == nullptr) {
    log_message(ANDROID_LOG_ERROR, "%s %s malloc(%lu) returned NULL !!!", kMarker, kFunction,
                static_cast<unsigned long>(n));
    return 0;
  }
  if (n > 0) env->GetByteArrayRegion(array.get(), 0, n, reinterpret_cast<jbyte*>(copy));
  *out = copy;
  return static_cast<DWORD>(n);
}

// Java arrays have a fixed length, so new contents of another size need a new array. When it
// cannot be made, the field keeps the old one.
void CBYTE_ARRAY::updateBytes(const BYTE* data, DWORD length) {
  if (env == nullptr || holder == nullptr) return;
  ScopedLocalRef<jbyteArray> array(env, newByteArray(env, data, length, "void CBYTE_ARRAY::updateBytes(BYTE*, DWORD)"));
  if (array.get() != nullptr) env->SetObjectField(holder, fid_jbyteArray, array.get());
}

void CBYTE_ARRAY::setAutoAllocationMem(DWORD value) {
  if (env == nullptr || holder == nullptr) return;
  // Checked before the conversion, so a value that does not fit leaves the field as it was instead
  // of storing a changed number.
  if (!smartcard::fitsJavaInt(value)) {
    log_message(ANDROID_LOG_ERROR, "%s %s value 0x%lx does not fit in a Java int !!!", kMarker,
                "void CBYTE_ARRAY::setAutoAllocationMem(DWORD)", static_cast<unsigned long>(value));
    return;
  }
  env->SetIntField(holder, fid_jint, smartcard::toJavaInt(value));
}

bool CBYTE_ARRAY::initialize(void* vm) {
  static const smartcard::HolderClassInfo::Field kFields[] = {{"bytes", "[B", &fid_jbyteArray},
                                                              {"autoAllocatedMem", "I", &fid_jint}};
  // "()V" has to match the NewObject calls above, which pass no constructor arguments, and the
  // last number has to match the entries in kFields.
  static const smartcard::HolderClassInfo kHolderInfo = {
      kMarker, "static bool CBYTE_ARRAY::initialize(void*)", kClassName, kClassName, false, "()V", nullptr,
      kFields, 2};
  return smartcard::initializeHolderClass(vm, kHolderInfo, {&pJVM, &mid_constructor, &globalRefBYTE_ARRAY});
}

// Static, so there is no wrapper whose env it could use; it asks for the current thread's. The
// constructors treat the result as a local reference and release it.
jclass CBYTE_ARRAY::getClass() {
  JNIEnv* env = smartcard::threadEnv(pJVM, kMarker, "CBYTE_ARRAY_Base", kNoVm);
  return smartcard::findHolderClass(env, kMarker, "_jclass* CBYTE_ARRAY::getClass()", kClassName);
}
