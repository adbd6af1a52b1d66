// The LPDWORD holder wrapper: reads and writes one DWORD out-parameter of a native.
#include "clpdword.h"

#include "holder_class.h"
#include "pcsc_values.h"
#include "smartcard_log.h"

namespace {
constexpr const char* kMarker = "[CLPDWORD native]";
constexpr const char* kNoVm = "pJVM is NULL!!! (JNI_OnLoad not called?)";
constexpr const char* kClassName = "com/cardovo/android/pcsc/type/LPDWORD";
}  // namespace

// Shared by all wrappers and filled through initialize(), which must come before the first
// wrapper: env is obtained from pJVM, and the constructors, update() and value() use the ids
// unchecked.
JavaVM* CLPDWORD::pJVM = nullptr;
jmethodID CLPDWORD::midLPDWORD = nullptr;
jobject CLPDWORD::globalRefLPDWORD = nullptr;
jfieldID CLPDWORD::fidLPDWORD = nullptr;

CLPDWORDBase::CLPDWORDBase()
    : env(smartcard::threadEnv(CLPDWORD::pJVM, kMarker, "CLPDWORDBase", kNoVm)) {}

CLPDWORD::CLPDWORD(jobject callersHolder) : holder(callersHolder), callersObject(true) {}

CLPDWORD::CLPDWORD() : holder(nullptr), callersObject(false) {
  if (env == nullptr) return;
  ScopedLocalRef<jclass> cls(env, getClass());
  if (cls.get() != nullptr) holder = env->NewObject(cls.get(), midLPDWORD);
  if (holder == nullptr)
    log_message(ANDROID_LOG_ERROR, "%s %s NewObject('LPDWORD constructor') returned NULL !!!", kMarker,
                "CLPDWORD::CLPDWORD()");
}

// Builds the holder with the constructor without arguments, then sets the number through update(),
// so the range check and the field write stay in one place.
CLPDWORD::CLPDWORD(DWORD newValue) : holder(nullptr), callersObject(false) {
  if (env == nullptr) return;
  ScopedLocalRef<jclass> cls(env, getClass());
  if (cls.get() != nullptr) holder = env->NewObject(cls.get(), midLPDWORD);
  if (holder == nullptr) {
    log_message(ANDROID_LOG_ERROR, "%s %s NewObject('LPDWORD constructor',newValue) returned NULL !!!",
                kMarker, "CLPDWORD::CLPDWORD(DWORD)");
    return;
  }
  // If the value is refused, the holder still exists, with the "dwValue" its constructor gave it.
  update(newValue);
}

// Ends the reference that object() gave out when the holder was made here; a caller's holder keeps
// its reference.
CLPDWORD::~CLPDWORD() {
  if (!callersObject && holder != nullptr && env != nullptr) env->DeleteLocalRef(holder);
}

// False also covers a wrapper without env or holder, which is not logged here. In each false case
// the field is untouched.
bool CLPDWORD::update(DWORD newValue) {
  if (env == nullptr || holder == nullptr) return false;
  if (!smartcard::fitsJavaInt(newValue)) {
    log_message(ANDROID_LOG_ERROR, "%s %s value 0x%lx does not fit in a Java int !!!", kMarker,
                "void CLPDWORD::update(DWORD)", static_cast<unsigned long>(newValue));
    return false;
  }
  env->SetIntField(holder, fidLPDWORD, smartcard::toJavaInt(newValue));
  return true;
}

// A missing env or holder reads as 0, the same as a stored 0; test object() for null where the
// difference matters.
DWORD CLPDWORD::value() {
  if (env == nullptr || holder == nullptr) return 0;
  return smartcard::dwordFromJava(env->GetIntField(holder, fidLPDWORD));
}

bool CLPDWORD::initialize(void* vm) {
  static const smartcard::HolderClassInfo::Field kFields[] = {{"dwValue", "I", &fidLPDWORD}};
  // "()V" is the constructor that both creating constructors call through midLPDWORD. The closing
  // 1 is the number of entries in kFields and changes with it.
  static const smartcard::HolderClassInfo kHolderInfo = {
      kMarker, "static bool CLPDWORD::initialize(void*)", kClassName, "LPDWORD", true, "()V", nullptr,
      kFields, 1};
  return smartcard::initializeHolderClass(vm, kHolderInfo, {&pJVM, &midLPDWORD, &globalRefLPDWORD});
}

// Works without a wrapper, so it fetches the current thread's env itself. The caller releases the
// class reference.
jclass CLPDWORD::getClass() {
  JNIEnv* env = smartcard::threadEnv(pJVM, kMarker, "CLPDWORDBase", kNoVm);
  return smartcard::findHolderClass(env, kMarker, "_jclass* CLPDWORD::getClass()", kClassName);
}
