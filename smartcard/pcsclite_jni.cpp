// The natives of com/cardovo/android/pcsclite/client/PcscLite. Each one converts its Java arguments,
// makes its PC/SC call once, writes the outputs back into the Java holders and returns the PC/SC result
// unchanged. The bridge keeps no state besides the send protocol control block chosen at connect time.
#include "pcsclite_jni.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "cbyte_array.h"
#include "clpdword.h"
#include "cscard_io_request.h"
#include "cscard_readerstates.h"
#include "pcsc_values.h"
#include "smartcard_log.h"

extern "C" {
const SCARD_IO_REQUEST* pTxIO = nullptr;
}

LONG SCardFreeMemory(void* buffer) {
  std::free(buffer);
  return SCARD_S_SUCCESS;
}

namespace smartcard {
namespace {

constexpr const char* kMarker = "[native]";

// pTxIO is shared by every thread without a lock; atomic access keeps each read and write whole.
const SCARD_IO_REQUEST* sendPci() { return __atomic_load_n(&pTxIO, __ATOMIC_ACQUIRE); }
void setSendPci(const SCARD_IO_REQUEST* pci) { __atomic_store_n(&pTxIO, pci, __ATOMIC_RELEASE); }

// A byte[] argument copied for the duration of the call; a null array gives a null pointer and 0.
class ByteArrayCopy {
 public:
  ByteArrayCopy(JNIEnv* env, jbyteArray array) {
    if (array == nullptr) return;
    const jsize n = env->GetArrayLength(array);
    // One spare byte so that an empty array still passes a buffer rather than "none".
    bytes_.resize(static_cast<size_t>(n) + 1);
    if (n > 0) env->GetByteArrayRegion(array, 0, n, reinterpret_cast<jbyte*>(bytes_.data()));
    length_ = static_cast<DWORD>(n);
  }
  BYTE* data() { return bytes_.empty() ? nullptr : bytes_.data(); }
  DWORD length() const { return length_; }

 private:
  std::vector<BYTE> bytes_;
  DWORD length_ = 0;
};

// A Java string argument as modified UTF-8; a null string gives a null pointer.
class UtfChars {
 public:
  UtfChars(JNIEnv* env, jstring string)
      : env_(env), string_(string), chars_(string != nullptr ? env->GetStringUTFChars(string, nullptr) : nullptr) {}
  ~UtfChars() {
    if (chars_ != nullptr) env_->ReleaseStringUTFChars(string_, chars_);
  }
  UtfChars(const UtfChars&) = delete;
  UtfChars& operator=(const UtfChars&) = delete;
  const char* c_str() const { return chars_; }

 private:
  JNIEnv* env_;
  jstring string_;
  const char* chars_;
};

// A caller-sized output buffer: a copy of the holder's current "bytes" (its length is the capacity),
// or none without a holder.
class OutputBuffer {
 public:
  explicit OutputBuffer(jobject holder) {
    if (holder == nullptr) return;
    wrapper_.emplace(holder);
    BYTE* copy = nullptr;
    capacity_ = wrapper_->getAutoAllocBytes(&copy);
    buffer_.reset(copy);
  }
  BYTE* data() { return buffer_.get(); }
  DWORD capacity() const { return capacity_; }
  // Gives the holder the first `returned` bytes, but never more than the buffer had room for: a
  // returned length larger than the buffer cannot make the bridge read past it.
  void deliver(DWORD returned, const char* function) {
    if (!wrapper_) return;
    if (returned > capacity_) {
      log_message(ANDROID_LOG_ERROR, "%s %s returned length (%lu) exceeds the buffer (%lu), clamped", kMarker,
                  function, static_cast<unsigned long>(returned), static_cast<unsigned long>(capacity_));
      returned = capacity_;
    }
    wrapper_->updateBytes(buffer_.get(), returned);
  }

 private:
  std::optional<CBYTE_ARRAY> wrapper_;
  CBuffer<BYTE> buffer_;
  DWORD capacity_ = 0;
};

// Writes value into an optional LPDWORD holder. A value Java cannot hold turns a success into
// SCARD_F_INTERNAL_ERROR rather than reaching Java cut short.
LONG putDword(jobject holder, DWORD value, LONG rv) {
  if (holder == nullptr) return rv;
  CLPDWORD wrapper(holder);
  if (wrapper.update(value) || rv != SCARD_S_SUCCESS) return rv;
  return kInternalError;
}

// One output of an auto-allocating call (reader or group names, ATR, attribute value). With a holder
// PC/SC allocates the buffer (length starts at SCARD_AUTOALLOCATE); without one the call only reports
// the length. pcsc-lite refuses SCARD_AUTOALLOCATE without a buffer, so that query starts from 0.
class AutoAllocated {
 public:
  explicit AutoAllocated(jobject holder) : holder_(holder), length_(holder != nullptr ? SCARD_AUTOALLOCATE : 0) {}
  ~AutoAllocated() { SCardFreeMemory(buffer_); }
  AutoAllocated(const AutoAllocated&) = delete;
  AutoAllocated& operator=(const AutoAllocated&) = delete;

  // The buffer argument: where PC/SC stores its allocation, or null for a length query.
  LPBYTE buffer() { return holder_ != nullptr ? reinterpret_cast<LPBYTE>(&buffer_) : nullptr; }
  LPSTR chars() { return reinterpret_cast<LPSTR>(buffer()); }
  DWORD* length() { return &length_; }
  // Whether PC/SC set the length: a query's length only counts when the call succeeded.
  bool lengthSet(LONG rv) const { return holder_ != nullptr ? length_ != SCARD_AUTOALLOCATE : rv == SCARD_S_SUCCESS; }
  // The length as the list calls report it to Java: -1 when PC/SC did not set it.
  DWORD javaLength(LONG rv) const { return lengthSet(rv) ? length_ : 0xFFFFFFFFu; }
  // Hands the holder the bytes PC/SC returned.
  void deliver(LONG rv) {
    if (holder_ != nullptr && buffer_ != nullptr && lengthSet(rv)) CBYTE_ARRAY(holder_).updateBytes(buffer_, length_);
  }

 private:
  jobject holder_;
  BYTE* buffer_ = nullptr;
  DWORD length_;
};

LONG transmit(JNIEnv* env, jint card, const SCARD_IO_REQUEST* send, jbyteArray command, SCARD_IO_REQUEST* receive,
              jobject responseHolder, const char* function) {
  ByteArrayCopy commandBytes(env, command);
  OutputBuffer response(responseHolder);
  DWORD returned = response.capacity();
  const LONG rv = ::SCardTransmit(handleFromJava<SCARDHANDLE>(card), send, commandBytes.data(),
                                  commandBytes.length(), receive, response.data(), &returned);
  response.deliver(returned, function);
  return rv;
}

// public static native int SCardEstablishContext(int dwScope, LPDWORD phContext);
jint PcscLite_SCardEstablishContext(JNIEnv*, jobject, jint scope, jobject contextHolder) {
  SCARDCONTEXT context = 0;
  LONG rv = ::SCardEstablishContext(dwordFromJava(scope), nullptr, nullptr, &context);
  if (rv == SCARD_S_SUCCESS && !fitsJavaInt(context)) {
    log_message(ANDROID_LOG_ERROR, "%s %s context 0x%lx does not fit in a Java int, released", kMarker,
                "SCardEstablishContext", static_cast<unsigned long>(context));
    ::SCardReleaseContext(context);
    context = 0;
    rv = kInternalError;
  }
  return putDword(contextHolder, static_cast<DWORD>(context), rv);
}

// public static native int SCardReleaseContext(int hContext);
jint PcscLite_SCardReleaseContext(JNIEnv*, jobject, jint context) {
  return ::SCardReleaseContext(handleFromJava<SCARDCONTEXT>(context));
}

// public static native int SCardIsValidContext(int hContext);
jint PcscLite_SCardIsValidContext(JNIEnv*, jobject, jint context) {
  return ::SCardIsValidContext(handleFromJava<SCARDCONTEXT>(context));
}

// public static native int SCardConnect(int hContext, String szReader, int dwShareMode,
//                                       int dwPreferredProtocols, LPDWORD phCard, LPDWORD pdwActiveProtocol);
jint PcscLite_SCardConnect(JNIEnv* env, jobject, jint context, jstring reader, jint shareMode, jint preferred,
                           jobject cardHolder, jobject protocolHolder) {
  UtfChars name(env, reader);
  SCARDHANDLE card = 0;
  DWORD active = 0;
  LONG rv = ::SCardConnect(handleFromJava<SCARDCONTEXT>(context), name.c_str(), dwordFromJava(shareMode),
                           dwordFromJava(preferred), &card, &active);
  if (rv == SCARD_S_SUCCESS && !fitsJavaInt(card)) {
    log_message(ANDROID_LOG_ERROR, "%s %s card handle 0x%lx does not fit in a Java int, disconnected", kMarker,
                "SCardConnect", static_cast<unsigned long>(card));
    ::SCardDisconnect(card, SCARD_LEAVE_CARD);
    card = 0;
    rv = kInternalError;
  }
  // Chosen after every connect, failed ones included; SCardTransmit sends with it.
  setSendPci(active == SCARD_PROTOCOL_T0 ? SCARD_PCI_T0 : active == SCARD_PROTOCOL_T1 ? SCARD_PCI_T1 : SCARD_PCI_RAW);
  rv = putDword(cardHolder, static_cast<DWORD>(card), rv);
  return putDword(protocolHolder, active, rv);
}

// public static native int SCardReconnect(int hCard, int dwShareMode, int dwPreferredProtocols,
//                                         int dwInitialization, LPDWORD pdwActiveProtocol);
jint PcscLite_SCardReconnect(JNIEnv*, jobject, jint card, jint shareMode, jint preferred, jint initialization,
                             jobject protocolHolder) {
  DWORD active = 0;
  const LONG rv = ::SCardReconnect(handleFromJava<SCARDHANDLE>(card), dwordFromJava(shareMode),
                                   dwordFromJava(preferred), dwordFromJava(initialization), &active);
  // pTxIO deliberately stays as the last SCardConnect left it.
  return putDword(protocolHolder, active, rv);
}

// public static native int SCardDisconnect(int hCard, int dwDisposition);
jint PcscLite_SCardDisconnect(JNIEnv*, jobject, jint card, jint disposition) {
  return ::SCardDisconnect(handleFromJava<SCARDHANDLE>(card), dwordFromJava(disposition));
}

// public static native int SCardBeginTransaction(int hCard);
jint PcscLite_SCardBeginTransaction(JNIEnv*, jobject, jint card) {
  return ::SCardBeginTransaction(handleFromJava<SCARDHANDLE>(card));
}

// public static native int SCardEndTransaction(int hCard, int dwDisposition);
jint PcscLite_SCardEndTransaction(JNIEnv*, jobject, jint card, jint disposition) {
  return ::SCardEndTransaction(handleFromJava<SCARDHANDLE>(card), dwordFromJava(disposition));
}

// public static native int SCardStatus(int hCard, BYTE_ARRAY mszReaderNames, LPDWORD pcchReaderLen,
//                                      LPDWORD pdwState, LPDWORD pdwProtocol, BYTE_ARRAY pbAtr,
//                                      LPDWORD pcbAtrLen);
jint PcscLite_SCardStatus(JNIEnv*, jobject, jint card, jobject namesHolder, jobject namesLengthHolder,
                          jobject stateHolder, jobject protocolHolder, jobject atrHolder, jobject atrLengthHolder) {
  AutoAllocated names(namesHolder);
  AutoAllocated atr(atrHolder);
  DWORD state = 0;
  DWORD protocol = 0;
  const LONG pcscRv = ::SCardStatus(handleFromJava<SCARDHANDLE>(card), names.chars(), names.length(), &state,
                                    &protocol, atr.buffer(), atr.length());
  names.deliver(pcscRv);
  atr.deliver(pcscRv);
  // Lengths only when PC/SC set them; state and protocol always.
  LONG rv = pcscRv;
  if (names.lengthSet(pcscRv)) rv = putDword(namesLengthHolder, *names.length(), rv);
  rv = putDword(stateHolder, state, rv);
  rv = putDword(protocolHolder, protocol, rv);
  if (atr.lengthSet(pcscRv)) rv = putDword(atrLengthHolder, *atr.length(), rv);
  return rv;
}

// public static native int SCardGetStatusChange(int hContext, int dwTimeout, SCARD_READERSTATE[] rgReaderStates);
jint PcscLite_SCardGetStatusChange(JNIEnv* env, jobject, jint context, jint timeout, jobjectArray states) {
  // A null array waits on no reader at all.
  const DWORD n = states != nullptr ? static_cast<DWORD>(env->GetArrayLength(states)) : 0;
  size_t entryBytes = 0;
  size_t nameBytes = 0;
  if (!checkedArrayBytes(n, sizeof(SCARD_READERSTATE), &entryBytes) ||
      !checkedArrayBytes(n, CSCARD_READERSTATES::kReaderNameBufferSize, &nameBytes)) {
    log_message(ANDROID_LOG_ERROR, "%s %s %lu reader states are too many", kMarker, "SCardGetStatusChange",
                static_cast<unsigned long>(n));
    return kNoMemory;
  }
  CBuffer<SCARD_READERSTATE> entries(static_cast<SCARD_READERSTATE*>(std::calloc(n > 0 ? n : 1, sizeof(SCARD_READERSTATE))));
  CBuffer<char> names(static_cast<char*>(std::calloc(n > 0 ? n : 1, CSCARD_READERSTATES::kReaderNameBufferSize)));
  if (!entries || !names) {
    log_message(ANDROID_LOG_ERROR, "%s %s no memory for %lu reader states", kMarker, "SCardGetStatusChange",
                static_cast<unsigned long>(n));
    return kNoMemory;
  }
  for (DWORD i = 0; i < n; ++i) entries.get()[i].szReader = names.get() + i * CSCARD_READERSTATES::kReaderNameBufferSize;

  std::optional<CSCARD_READERSTATES> wrapper;
  if (states != nullptr) {
    wrapper.emplace(states);
    if (!wrapper->getInputsFromJava(entries.get(), n)) return kUnknownError;
  }
  LONG rv = ::SCardGetStatusChange(handleFromJava<SCARDCONTEXT>(context), dwordFromJava(timeout),
                                   states != nullptr ? entries.get() : nullptr, n);
  if (wrapper && !wrapper->setOutputsToJava(entries.get(), n)) rv = kUnknownError;
  return rv;
}

// public static native int SCardControl(int hCard, int dwControlCode, BYTE_ARRAY pbSendBuffer,
//                                       BYTE_ARRAY pbRecvBuffer);
jint PcscLite_SCardControl(JNIEnv*, jobject, jint card, jint controlCode, jobject inHolder, jobject outHolder) {
  OutputBuffer input(inHolder);
  OutputBuffer output(outHolder);
  DWORD returned = 0;
  const LONG rv = ::SCardControl(handleFromJava<SCARDHANDLE>(card), dwordFromJava(controlCode), input.data(),
                                 input.capacity(), output.data(), output.capacity(), &returned);
  output.deliver(returned, "SCardControl");
  return rv;
}

// public static native int SCardTransmit(int hCard, byte[] pbSendBuffer, BYTE_ARRAY pbRecvBuffer);
jint PcscLite_SCardTransmit(JNIEnv* env, jobject, jint card, jbyteArray command, jobject responseHolder) {
  // Scratch receive block: the caller of this form has no use for it.
  SCARD_IO_REQUEST receive = {SCARD_PROTOCOL_UNDEFINED, kPciHeaderSize};
  return transmit(env, card, sendPci(), command, &receive, responseHolder, "SCardTransmit");
}

// public static native int SCardTransmitEx(int hCard, SCARD_IO_REQUEST pioSendPci, byte[] pbSendBuffer,
//                                          SCARD_IO_REQUEST pioRecvPci, BYTE_ARRAY pbRecvBuffer);
jint PcscLite_SCardTransmitEx(JNIEnv* env, jobject, jint card, jobject sendHolder, jbyteArray command,
                              jobject receiveHolder, jobject responseHolder) {
  if (sendHolder == nullptr || receiveHolder == nullptr) return kInvalidParameter;
  SCARD_IO_REQUEST* send = nullptr;
  CSCARD_IO_REQUEST(sendHolder).getIoRequest(&send);
  CBuffer<SCARD_IO_REQUEST> sendOwner(send);
  SCARD_IO_REQUEST receive = {0, kPciHeaderSize};
  const LONG rv = transmit(env, card, send, command, &receive, responseHolder, "SCardTransmitEx");
  CSCARD_IO_REQUEST(receiveHolder).updateIoRequest(&receive, sizeof receive);
  return rv;
}

// public static native int SCardListReaderGroups(int hContext, BYTE_ARRAY mszGroups, LPDWORD pcchGroups);
jint PcscLite_SCardListReaderGroups(JNIEnv*, jobject, jint context, jobject groupsHolder, jobject lengthHolder) {
  AutoAllocated groups(groupsHolder);
  const LONG rv = ::SCardListReaderGroups(handleFromJava<SCARDCONTEXT>(context), groups.chars(), groups.length());
  groups.deliver(rv);
  return putDword(lengthHolder, groups.javaLength(rv), rv);
}

// public static native int SCardListReaders(int hContext, BYTE_ARRAY mszReaders, LPDWORD pcchReaders);
jint PcscLite_SCardListReaders(JNIEnv*, jobject, jint context, jobject readersHolder, jobject lengthHolder) {
  AutoAllocated readers(readersHolder);
  const LONG rv =
      ::SCardListReaders(handleFromJava<SCARDCONTEXT>(context), nullptr, readers.chars(), readers.length());
  readers.deliver(rv);
  return putDword(lengthHolder, readers.javaLength(rv), rv);
}

// public static native int SCardCancel(int hContext);
jint PcscLite_SCardCancel(JNIEnv*, jobject, jint context) {
  return ::SCardCancel(handleFromJava<SCARDCONTEXT>(context));
}

// public static native int SCardGetAttrib(int hCard, int dwAttrId, BYTE_ARRAY pbAttr);
jint PcscLite_SCardGetAttrib(JNIEnv*, jobject, jint card, jint attribute, jobject attributeHolder) {
  AutoAllocated value(attributeHolder);
  const LONG rv =
      ::SCardGetAttrib(handleFromJava<SCARDHANDLE>(card), dwordFromJava(attribute), value.buffer(), value.length());
  value.deliver(rv);
  return rv;
}

// public static native int SCardSetAttrib(int hCard, int dwAttrId, byte[] pbAttr);
jint PcscLite_SCardSetAttrib(JNIEnv* env, jobject, jint card, jint attribute, jbyteArray bytes) {
  ByteArrayCopy value(env, bytes);
  return ::SCardSetAttrib(handleFromJava<SCARDHANDLE>(card), dwordFromJava(attribute), value.data(), value.length());
}

// public native void initialize(android.content.Context context);
// The bridge keeps no per-application state, so there is nothing to set up; the native stays for the
// Java class that declares it.
void PcscLite_initialize(JNIEnv*, jobject, jobject) {}

// public static native void test();
// Declared by the Java class and bound for it; it does nothing.
void PcscLite_test(JNIEnv*, jobject) {}

#define HOLDER "Lcom/cardovo/android/pcsc/type/"
// jni.h declares the name and signature as char*; the table only ever reads them.
#define NATIVE(name, signature, function) \
  { const_cast<char*>(name), const_cast<char*>(signature), reinterpret_cast<void*>(function) }
const JNINativeMethod kMethods[] = {
    NATIVE("SCardEstablishContext", "(I" HOLDER "LPDWORD;)I", PcscLite_SCardEstablishContext),
    NATIVE("SCardReleaseContext", "(I)I", PcscLite_SCardReleaseContext),
    NATIVE("SCardIsValidContext", "(I)I", PcscLite_SCardIsValidContext),
    NATIVE("SCardConnect", "(ILjava/lang/String;II" HOLDER "LPDWORD;" HOLDER "LPDWORD;)I", PcscLite_SCardConnect),
    NATIVE("SCardReconnect", "(IIII" HOLDER "LPDWORD;)I", PcscLite_SCardReconnect),
    NATIVE("SCardDisconnect", "(II)I", PcscLite_SCardDisconnect),
    NATIVE("SCardBeginTransaction", "(I)I", PcscLite_SCardBeginTransaction),
    NATIVE("SCardEndTransaction", "(II)I", PcscLite_SCardEndTransaction),
    NATIVE("SCardStatus", "(I" HOLDER "BYTE_ARRAY;" HOLDER "LPDWORD;" HOLDER "LPDWORD;" HOLDER "LPDWORD;" HOLDER "BYTE_ARRAY;" HOLDER
     "LPDWORD;)I", PcscLite_SCardStatus),
    NATIVE("SCardGetStatusChange", "(II[" HOLDER "SCARD_READERSTATE;)I", PcscLite_SCardGetStatusChange),
    NATIVE("SCardControl", "(II" HOLDER "BYTE_ARRAY;" HOLDER "BYTE_ARRAY;)I", PcscLite_SCardControl),
    NATIVE("SCardTransmit", "(I[B" HOLDER "BYTE_ARRAY;)I", PcscLite_SCardTransmit),
    NATIVE("SCardTransmitEx", "(I" HOLDER "SCARD_IO_REQUEST;[B" HOLDER "SCARD_IO_REQUEST;" HOLDER "BYTE_ARRAY;)I", PcscLite_SCardTransmitEx),
    NATIVE("SCardListReaderGroups", "(I" HOLDER "BYTE_ARRAY;" HOLDER "LPDWORD;)I", PcscLite_SCardListReaderGroups),
    NATIVE("SCardListReaders", "(I" HOLDER "BYTE_ARRAY;" HOLDER "LPDWORD;)I", PcscLite_SCardListReaders),
    NATIVE("SCardCancel", "(I)I", PcscLite_SCardCancel),
    NATIVE("SCardGetAttrib", "(II" HOLDER "BYTE_ARRAY;)I", PcscLite_SCardGetAttrib),
    NATIVE("SCardSetAttrib", "(II[B)I", PcscLite_SCardSetAttrib),
    NATIVE("initialize", "(Landroid/content/Context;)V", PcscLite_initialize),
    NATIVE("test", "()V", PcscLite_test),
};
#undef NATIVE
#undef HOLDER

}  // namespace

jint registerPcscLiteNatives(JNIEnv* env, jclass pcscLite) {
  return env->RegisterNatives(pcscLite, kMethods, sizeof kMethods / sizeof kMethods[0]);
}

}  // namespace smartcard
