// Wrapper of the Java holder com/cardovo/android/pcsc/type/LPDWORD: one DWORD out-parameter (its int
// field "dwValue") that a native reads or writes.
#ifndef SMARTCARD_CLPDWORD_H
#define SMARTCARD_CLPDWORD_H

#include <jni.h>
#include <winscard.h>

class CLPDWORDBase {
 public:
  CLPDWORDBase();

 protected:
  JNIEnv* env;  // of the thread that made the wrapper; null when the class was never initialized
};

class CLPDWORD : public CLPDWORDBase {
 public:
  // Wraps the caller's holder; it is not released.
  explicit CLPDWORD(jobject callersHolder);
  // Creates a new holder, owned by the wrapper.
  CLPDWORD();
  explicit CLPDWORD(DWORD newValue);
  virtual ~CLPDWORD();
  CLPDWORD(const CLPDWORD&) = delete;
  CLPDWORD& operator=(const CLPDWORD&) = delete;

  // Sets "dwValue". A value Java cannot hold in its int is logged and not written: false.
  bool update(DWORD newValue);
  // Reads "dwValue" as an unsigned 32-bit value.
  DWORD value();
  jobject object() const { return holder; }

  // Looks the holder class up once, from JNI_OnLoad. vm is the JavaVM*.
  static bool initialize(void* vm);
  static jclass getClass();

  static JavaVM* pJVM;
  static jmethodID midLPDWORD;
  static jobject globalRefLPDWORD;
  static jfieldID fidLPDWORD;

 private:
  jobject holder;
  bool callersObject;
};

#endif  // SMARTCARD_CLPDWORD_H
