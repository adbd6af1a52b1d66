// Wrapper of a Java array of com/cardovo/android/pcsc/type/SCARD_READERSTATE holders: moves reader names,
// current and event states and ATRs between it and the client library's SCARD_READERSTATE entries.
#ifndef SMARTCARD_CSCARD_READERSTATES_H
#define SMARTCARD_CSCARD_READERSTATES_H

#include <jni.h>
#include <winscard.h>

#include <cstddef>

class CSCARD_READERSTATES_BASE {
 public:
  CSCARD_READERSTATES_BASE();

 protected:
  JNIEnv* env;  // of the thread that made the wrapper; null when the class was never initialized
};

class CSCARD_READERSTATES : public CSCARD_READERSTATES_BASE {
 public:
  // Size of the name buffer each entry's szReader must point to: 127 bytes of modified UTF-8, the
  // terminating zero, and one spare byte.
  static constexpr size_t kReaderNameBufferSize = 129;
  static constexpr size_t kMaxReaderNameBytes = 127;

  // Wraps the caller's array; it is not released.
  explicit CSCARD_READERSTATES(jobjectArray callersArray);
  // Creates a new array of n holders with the entries' names and current states, owned by the wrapper.
  CSCARD_READERSTATES(SCARD_READERSTATE* entries, DWORD n);
  ~CSCARD_READERSTATES();
  CSCARD_READERSTATES(const CSCARD_READERSTATES&) = delete;
  CSCARD_READERSTATES& operator=(const CSCARD_READERSTATES&) = delete;

  DWORD count();
  // Reader name and dwCurrentState of the first n holders into entries (whose szReader point to
  // kReaderNameBufferSize-byte buffers). False at the first holder that cannot be read.
  bool getInputsFromJava(SCARD_READERSTATE* entries, DWORD n);
  // dwEventState and the ATR of n entries into the holders; n must be the array's length.
  bool setOutputsToJava(SCARD_READERSTATE* entries, DWORD n);
  // The reverse of setOutputsToJava, for the first n holders.
  bool getOutputsFromJava(SCARD_READERSTATE* entries, DWORD n);
  void toLog() {}
  jobjectArray array() const { return holders; }

  static bool initialize(void* vm);
  static jclass getClass();

  static JavaVM* pJVM;
  static jmethodID mid_constructor;
  static jobject globalRefSCARD_READERSTATES;
  static jfieldID fid_szReader;
  static jfieldID fid_dwCurrentState;
  static jfieldID fid_dwEventState;
  static jfieldID fid_rgbAtr;

 private:
  // Whether the array has n holders; false (logged) when it has fewer.
  bool hasAtLeast(DWORD n, const char* functionText);
  // Holder i as a new local reference, or null (logged).
  jobject holderAt(DWORD i, const char* functionText);

  jobjectArray holders;
  bool callersObject;
};

#endif  // SMARTCARD_CSCARD_READERSTATES_H
