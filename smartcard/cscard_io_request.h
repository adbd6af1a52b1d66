// Wrapper of the Java holder com/cardovo/android/pcsc/type/SCARD_IO_REQUEST: a protocol control block
// (protocol in "dwProtocol", any protocol bytes behind the header in "pciData").
#ifndef SMARTCARD_CSCARD_IO_REQUEST_H
#define SMARTCARD_CSCARD_IO_REQUEST_H

#include <jni.h>
#include <winscard.h>

#include <cstddef>

class CSCARD_IO_REQUEST_BASE {
 public:
  CSCARD_IO_REQUEST_BASE();

 protected:
  JNIEnv* env;  // of the thread that made the wrapper; null when the class was never initialized
};

class CSCARD_IO_REQUEST : public CSCARD_IO_REQUEST_BASE {
 public:
  // Wraps the caller's holder; it is not released.
  explicit CSCARD_IO_REQUEST(jobject callersHolder);
  // Creates a new holder from a block of blockSize bytes, owned by the wrapper.
  explicit CSCARD_IO_REQUEST(const SCARD_IO_REQUEST* block, size_t blockSize = sizeof(SCARD_IO_REQUEST));
  ~CSCARD_IO_REQUEST();
  CSCARD_IO_REQUEST(const CSCARD_IO_REQUEST&) = delete;
  CSCARD_IO_REQUEST& operator=(const CSCARD_IO_REQUEST&) = delete;

  // A new block from the C allocator (released by the caller) holding the header and the holder's
  // protocol bytes, stored in *out; *out is unchanged when it cannot be built.
  void getIoRequest(SCARD_IO_REQUEST** out);
  // Sets the holder from a block of blockSize bytes: its protocol and the bytes its cbPciLength
  // claims behind the header, as far as the block really has them.
  void updateIoRequest(const SCARD_IO_REQUEST* block, size_t blockSize = sizeof(SCARD_IO_REQUEST));
  void toLog() {}
  jobject object() const { return holder; }

  static bool initialize(void* vm);
  static jclass getClass();

  static JavaVM* pJVM;
  static jmethodID mid_constructor;
  static jobject globalRefSCARD_IO_REQUEST;
  static jfieldID fid_jbyteArray;
  static jfieldID fid_jint;

 private:
  jobject holder;
  bool callersObject;
};

#endif  // SMARTCARD_CSCARD_IO_REQUEST_H
