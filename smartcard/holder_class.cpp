// Shared set-up of the Java holder wrappers: thread environments and the one-time class lookups.
#include "holder_class.h"

#include <string>

#include "smartcard_log.h"

namespace smartcard {

// Finds the JNIEnv of the current thread and resolves the classes, constructors and fields that
// the Java holder wrappers depend on. initializeHolderClass runs once per holder class and writes
// through the pointers it is given into that class's statics. Later, threadEnv uses the stored VM,
// and findHolderClass looks a class up again by name. Failures are reported by a null or false
// result, mostly with a log line.
JNIEnv* threadEnv(JavaVM* vm, const char* marker, const char* baseName, const char* missingVmMessage) {
  if (vm == nullptr) {
    log_message(ANDROID_LOG_ERROR, "%s %s %s", marker, baseName, missingVmMessage);
    return nullptr;
  }
  JNIEnv* env = nullptr;
  // The result can be ignored: the attach below sets env in either case and decides whether the
  // call fails.
  vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4);
  // Attaching an attached thread only hands back its environment; a native thread gets attached.
  if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return nullptr;
  return env;
}

jclass findHolderClass(JNIEnv* env, const char* marker, const char* functionText, const char* className) {
  // Lets getClass() pass on the result of threadEnv without testing it.
  if (env == nullptr) return nullptr;
  jclass cls = env->FindClass(className);
  if (cls == nullptr)
    log_message(ANDROID_LOG_ERROR, "%s %s FindClass(%s) returned NULL !!!", marker, functionText, className);
  return cls;
}

namespace {

void logLookupFailure(const HolderClassInfo& info, const std::string& what) {
  log_message(ANDROID_LOG_ERROR, "%s %s %s returned NULL !!!", info.marker, info.initializeText, what.c_str());
}

}  // namespace

// The VM is stored before any step that can fail, so it stays set even when the lookup returns
// false.
bool initializeHolderClass(void* vm, const HolderClassInfo& info, const HolderClassIds& ids) {
  *ids.vm = static_cast<JavaVM*>(vm);
  JavaVM* javaVm = *ids.vm;
  JNIEnv* env = nullptr;
  if (javaVm != nullptr) {
    javaVm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4);
    // Clearing env sends a failed attach down the same path as a null vm, with one log line for
    // both.
    if (javaVm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) env = nullptr;
  }
  if (env == nullptr) {
    logLookupFailure(info, "GetEnv()");
    return false;
  }
  jclass cls = env->FindClass(info.className);
  if (cls == nullptr) {
    if (info.missingClassNamesClass)
      logLookupFailure(info, std::string("FindClass(") + info.className + ")");
    else
      log_message(ANDROID_LOG_ERROR, "%s %s", info.marker, info.initializeText);
    return false;
  }
  // Releases the class reference on every return below, while cls stays usable until then.
  ScopedLocalRef<jclass> classRef(env, cls);
  const std::string name = info.messageName;
  *ids.constructor = env->GetMethodID(cls, "<init>", info.constructorSignature);
  if (*ids.constructor == nullptr) {
    logLookupFailure(info, "GetMethodID('" + name + " constructor')");
    return false;
  }
  jmethodID instanceConstructor = *ids.constructor;
  if (info.instanceSignature != nullptr) {
    instanceConstructor = env->GetMethodID(cls, "<init>", info.instanceSignature);
    if (instanceConstructor == nullptr) {
      logLookupFailure(info, "GetMethodID('" + name + " simple constructor')");
      return false;
    }
  }
  // No arguments are passed, so the chosen constructor must take none; a class whose kept
  // constructor has parameters has to supply instanceSignature.
  ScopedLocalRef<jobject> instance(env, env->NewObject(cls, instanceConstructor));
  if (instance.get() == nullptr) {
    logLookupFailure(info, "NewObject('" + name + "')");
    return false;
  }
  // The kept instance pins the class, so the cached ids stay valid for the life of the process.
  *ids.globalRef = env->NewGlobalRef(instance.get());
  if (*ids.globalRef == nullptr) {
    logLookupFailure(info, "NewGlobalRef('" + name + "')");
    return false;
  }
  // Name and type must both match the Java field, so renaming or retyping one there makes this
  // fail, and JNI_OnLoad with it.
  for (size_t i = 0; i < info.fieldCount; ++i) {
    const HolderClassInfo::Field& field = info.fields[i];
    *field.id = env->GetFieldID(cls, field.name, field.signature);
    if (*field.id == nullptr) {
      logLookupFailure(info, "GetFieldID('" + name + "::" + field.name + "')");
      return false;
    }
  }
  return true;
}

}  // namespace smartcard
