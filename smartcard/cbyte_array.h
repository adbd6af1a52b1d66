// Wrapper of the Java holder com/cardovo/android/pcsc/type/BYTE_ARRAY: a byte buffer (field "bytes")
// that a native reads as input or fills as output, with the int field "autoAllocatedMem".
#ifndef SMARTCARD_CBYTE_ARRAY_H
#define SMARTCARD_CBYTE_ARRAY_H

#include <jni.h>
#include <winscard.h>

class CBYTE_ARRAY_Base {
 public:
  CBYTE_ARRAY_Base();

 protected:
  JNIEnv* env;  // of the thread that made the wrapper; null when the class was never initialized
};

class CBYTE_ARRAY : public CBYTE_ARRAY_Base {
 public:
  // Wraps the caller's holder; it is not released.
  explicit CBYTE_ARRAY(jobject callersHolder);
  // Creates a new holder, owned by the wrapper; the second form gives it a copy of data.
  CBYTE_ARRAY();
  CBYTE_ARRAY(BYTE* data, DWORD length);
  ~CBYTE_ARRAY();
  CBYTE_ARRAY(const CBYTE_ARRAY&) = delete;
  CBYTE_ARRAY& operator=(const CBYTE_ARRAY&) = delete;

  // Copies "bytes" into buffer when all of it fits in size: its length, else 0 (logged).
  DWORD getBytes(BYTE* buffer, DWORD size);
  // A copy of "bytes" in a new buffer from the C allocator, stored in *out and released by the caller;
  // returns its length. A null "bytes" gives 0 and leaves *out unchanged.
  DWORD getAutoAllocBytes(BYTE** out);
  // Replaces "bytes" with a new array holding a copy of data (the old array is left as it was).
  void updateBytes(const BYTE* data, DWORD length);
  void setAutoAllocationMem(DWORD value);
  void toLog() {}
  jobject object() const { return holder; }

  static bool initialize(void* vm);
  static jclass getClass();

  static JavaVM* pJVM;
  static jmethodID mid_constructor;
  static jobject globalRefBYTE_ARRAY;
  static jfieldID fid_jbyteArray;
  static jfieldID fid_jint;

 private:
  // The holder's "bytes" as a new local reference, or null (logged).
  jbyteArray bytesArray(const char* functionText);

  jobject holder;
  bool callersObject;
};

#endif  // SMARTCARD_CBYTE_ARRAY_H
