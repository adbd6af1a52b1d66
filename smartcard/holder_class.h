// What the four Java holder wrappers have in common: finding the calling thread's JNIEnv, the one-time
// lookup of a holder class (constructor, one kept instance, field ids) with its failure messages, and a
// scoped local reference so that loops over Java arrays do not pile up references.
#ifndef SMARTCARD_HOLDER_CLASS_H
#define SMARTCARD_HOLDER_CLASS_H

#include <jni.h>

#include <cstddef>

#include "platform/jni/scoped_local_ref.h"

namespace smartcard {

// The JNIEnv of the calling thread, attaching the thread when it is not yet attached. When vm is null
// (the class was never initialized) logs "<marker> <base> <missingVmMessage>" and returns null.
JNIEnv* threadEnv(JavaVM* vm, const char* marker, const char* baseName, const char* missingVmMessage);

// One holder class as the bridge looks it up once at load time.
struct HolderClassInfo {
  const char* marker;             // "[CLPDWORD native]"...: starts every line this class logs
  const char* initializeText;     // function text of its initialize
  const char* className;          // JNI class name
  const char* messageName;        // how the class is named in the lookup failure messages
  bool missingClassNamesClass;    // whether the FindClass failure line names the class
  const char* constructorSignature;      // the constructor whose id is kept
  const char* instanceSignature;  // when not null: the constructor that makes the kept instance
  struct Field {
    const char* name;
    const char* signature;
    jfieldID* id;
  };
  const Field* fields;
  size_t fieldCount;
};

// The statics one holder class keeps for the life of the process.
struct HolderClassIds {
  JavaVM** vm;
  jmethodID* constructor;
  jobject* globalRef;
};

// Stores vm, looks the class up and fills ids; logs the failing step and returns false on the first
// failure, leaving later ids unset.
bool initializeHolderClass(void* vm, const HolderClassInfo& info, const HolderClassIds& ids);

// FindClass by name for a class's getClass(); a miss logs "<marker> <function> FindClass(<name>) ...".
jclass findHolderClass(JNIEnv* env, const char* marker, const char* functionText, const char* className);

}  // namespace smartcard

#endif  // SMARTCARD_HOLDER_CLASS_H
