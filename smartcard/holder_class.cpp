// Shared set-up of the Java holder wrappers: thread environments and the one-time class lookups.
#include "holder_class.h"

#include <string>

#include "smartcard_log.h"

namespace smartcard {

JNIEnv* threadEnv(JavaVM* vm, const char* marker, const char* baseName, const char* missingVmMessage) {
  if (vm == nullptr) {
    log_message(ANDROID_LOG_ERROR, "%s %s %s", marker, baseName, missingVmMessage);
    return nullptr;
  }
  JNIEnv* env = nullptr;
  vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4);
  // Attaching an attached thread only hands back its environment; a native thread gets attached.
  if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return nullptr;
  return env;
}

jclass findHolderClass(JNIEnv* env, const char* marker, const char* functionText, const char* className) {
  if (env == nullptr) return nullptr;
  jclass cls = env->FindClass(className);
  if (cls == nullptr)
    log_message(ANDROID_LOG_ERROR, "%s %s FindClass(%s) returned NULL !!!", marker, functionText, className);
  return cls;
}

namespace {

void logLookupFailure(const HolderClassSpec& spec, const std::string& what) {
  log_message(ANDROID_LOG_ERROR, "%s %s %s returned NULL !!!", spec.marker, spec.initializeText, what.c_str());
}

}  // namespace

bool initializeHolderClass(void* vm, const HolderClassSpec& spec, const HolderClassIds& ids) {
  *ids.vm = static_cast<JavaVM*>(vm);
  JavaVM* javaVm = *ids.vm;
  JNIEnv* env = nullptr;
  if (javaVm != nullptr) {
    javaVm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4);
    if (javaVm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) env = nullptr;
  }
  if (env == nullptr) {
    logLookupFailure(spec, "GetEnv()");
    return false;
  }
  jclass cls = env->FindClass(spec.className);
  if (cls == nullptr) {
    if (spec.missingClassNamesClass)
      logLookupFailure(spec, std::string("FindClass(") + spec.className + ")");
    else
      log_message(ANDROID_LOG_ERROR, "%s %s", spec.marker, spec.initializeText);
    return false;
  }
  ScopedLocalRef<jclass> classRef(env, cls);
  const std::string name = spec.messageName;
  *ids.constructor = env->GetMethodID(cls, "<init>", spec.constructorSignature);
  if (*ids.constructor == nullptr) {
    logLookupFailure(spec, "GetMethodID('" + name + " constructor')");
    return false;
  }
  jmethodID instanceConstructor = *ids.constructor;
  if (spec.instanceSignature != nullptr) {
    instanceConstructor = env->GetMethodID(cls, "<init>", spec.instanceSignature);
    if (instanceConstructor == nullptr) {
      logLookupFailure(spec, "GetMethodID('" + name + " simple constructor')");
      return false;
    }
  }
  ScopedLocalRef<jobject> instance(env, env->NewObject(cls, instanceConstructor));
  if (instance.get() == nullptr) {
    logLookupFailure(spec, "NewObject('" + name + "')");
    return false;
  }
  // The kept instance pins the class, so the cached ids stay valid for the life of the process.
  *ids.globalRef = env->NewGlobalRef(instance.get());
  if (*ids.globalRef == nullptr) {
    logLookupFailure(spec, "NewGlobalRef('" + name + "')");
    return false;
  }
  for (size_t i = 0; i < spec.fieldCount; ++i) {
    const HolderClassSpec::Field& field = spec.fields[i];
    *field.id = env->GetFieldID(cls, field.name, field.signature);
    if (*field.id == nullptr) {
      logLookupFailure(spec, "GetFieldID('" + name + "::" + field.name + "')");
      return false;
    }
  }
  return true;
}

}  // namespace smartcard
