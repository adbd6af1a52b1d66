// The natives of com/cardovo/android/pcsclite/client/PcscLite: each forwards one PC/SC call, moving its
// arguments in from Java and its outputs back through the holder wrappers.
#ifndef SMARTCARD_PCSCLITE_JNI_H
#define SMARTCARD_PCSCLITE_JNI_H

#include <jni.h>
#include <winscard.h>

extern "C" {
// The send protocol control block of SCardTransmit: the T=0, T=1 or raw block of the client library,
// chosen by the most recent SCardConnect of the process; null before the first.
extern const SCARD_IO_REQUEST* pTxIO;
}

// Releases a buffer that an auto-allocating PC/SC call returned (the C allocator's; null is ignored).
// C++ linkage on purpose: the client library exports a C SCardFreeMemory(context, pointer) of its own.
LONG SCardFreeMemory(void* buffer);

namespace smartcard {

constexpr const char* kPcscLiteClassName = "com/cardovo/android/pcsclite/client/PcscLite";

// Registers the natives on the PcscLite class; RegisterNatives' result.
jint registerPcscLiteNatives(JNIEnv* env, jclass pcscLite);

}  // namespace smartcard

#endif  // SMARTCARD_PCSCLITE_JNI_H
