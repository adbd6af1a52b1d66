// A fake PC/SC client library for the cases a real pcscd cannot produce: loaded under pcsc-lite's
// soname (libpcsclite.so.1) before libsmartcardjni, it answers every call the bridge makes from a
// script that the Java test sets, and records the arguments it was given. The script and the records
// are reached through the natives of the Java class smartcard.FakePcsc.
#include <jni.h>
#include <winscard.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

extern "C" {
// pciName recognises these three blocks by address, not by content, so a caller's copy with equal
// fields is reported as a "block:..." string instead of "T0", "T1" or "RAW".
const SCARD_IO_REQUEST g_rgSCardT0Pci = {SCARD_PROTOCOL_T0, sizeof(SCARD_IO_REQUEST)};
const SCARD_IO_REQUEST g_rgSCardT1Pci = {SCARD_PROTOCOL_T1, sizeof(SCARD_IO_REQUEST)};
const SCARD_IO_REQUEST g_rgSCardRawPci = {SCARD_PROTOCOL_RAW, sizeof(SCARD_IO_REQUEST)};
}

namespace {

// The defaults describe a successful call. A value set by a test stays in force for later calls
// until it is set again or reset.
struct Script {
  std::map<std::string, LONG> results;  // per function; success when absent
  bool writeOutputs = true;             // false: the call leaves every output untouched
  unsigned long handle = 0x1234;        // context and card handles handed out
  DWORD activeProtocol = SCARD_PROTOCOL_T1;
  DWORD state = 0x34;
  DWORD replyLength = 2;                // what Transmit and Control report as returned
  std::vector<BYTE> autoBytes;          // what auto-allocating calls return
  DWORD eventState = 0x22;
  DWORD atrLength = 5;
  DWORD receiveProtocol = SCARD_PROTOCOL_T1;
  DWORD receivePciLength = sizeof(SCARD_IO_REQUEST);
};

// The call counts add up until reset. The other fields hold the latest value written, and a call
// that doesn't touch a field leaves an older call's value in it.
struct Record {
  std::map<std::string, int> calls;
  unsigned long handle = 0;
  std::vector<unsigned long> args;  // the scalar arguments of the last call, in order
  std::string sendPci;
  std::vector<BYTE> pciBytes;       // protocol bytes behind the header of a non-standard send block
  bool sendBytesNull = true;
  std::vector<BYTE> sendBytes;      // command, control input or attribute value
  long capacity = -1;               // receive buffer size; -1 for no buffer
  std::vector<std::string> readerNames;
};

// Script and record are process-wide and unlocked, so a test must not let its calls into the
// library overlap.
Script g_script;
Record g_record;

// Common first step of each PC/SC function: counts the call, replaces the handle and arguments,
// then looks up the result by exact function name. It only returns the code; callers still fill
// their outputs under a scripted failure, unless writeOutputs is false.
LONG enter(const char* function, unsigned long handle, std::vector<unsigned long> args = {}) {
  ++g_record.calls[function];
  g_record.handle = handle;
  g_record.args = std::move(args);
  auto it = g_script.results.find(function);
  return it == g_script.results.end() ? SCARD_S_SUCCESS : it->second;
}

// Keeps null apart from empty: both leave sendBytes empty, but only null sets the flag. A null
// pointer with a nonzero length is never read.
void recordBytes(const BYTE* data, DWORD length) {
  g_record.sendBytesNull = data == nullptr;
  g_record.sendBytes.assign(data, data == nullptr ? data : data + length);
}

// Fills a caller buffer of `capacity` bytes with a counting pattern, as far as the reply and the
// buffer both reach, and reports the scripted length, however large.
void reply(BYTE* buffer, DWORD capacity, DWORD* returned) {
  // Recorded before the writeOutputs check, so a test can see the offered buffer size even when
  // the outputs stay untouched.
  g_record.capacity = buffer == nullptr ? -1 : static_cast<long>(capacity);
  if (!g_script.writeOutputs) return;
  // With capacity 4 and replyLength 10 this writes 00 01 02 03 and still reports 10; with capacity
  // 10 and replyLength 2 it writes 00 01 and leaves the rest alone.
  for (DWORD i = 0; buffer != nullptr && i < capacity && i < g_script.replyLength; ++i) buffer[i] = static_cast<BYTE>(i);
  *returned = g_script.replyLength;
}

// The auto-allocating convention: with SCARD_AUTOALLOCATE the buffer argument receives a malloc'd
// copy; without a buffer only the length is reported.
void autoAllocate(LPBYTE buffer, LPDWORD length) {
  if (!g_script.writeOutputs) return;
  const DWORD size = static_cast<DWORD>(g_script.autoBytes.size());
  // In this mode the argument is really the address of the caller's pointer, cast to a byte
  // pointer. A buffer with any other length gets no data, only the size.
  if (buffer != nullptr && *length == SCARD_AUTOALLOCATE) {
    // The caller owns the copy and must release it with the C allocator. Asking for at least one
    // byte gives empty data a real pointer too, since malloc(0) may return null.
    auto* copy = static_cast<BYTE*>(std::malloc(size > 0 ? size : 1));
    if (size > 0) std::memcpy(copy, g_script.autoBytes.data(), size);
    *reinterpret_cast<BYTE**>(buffer) = copy;
  }
  *length = size;
}

// Clears pciBytes first, so a null or standard block never shows the extra bytes of an earlier
// send.
std::string pciName(const SCARD_IO_REQUEST* pci) {
  g_record.pciBytes.clear();
  if (pci == nullptr) return "null";
  if (pci == &g_rgSCardT0Pci) return "T0";
  if (pci == &g_rgSCardT1Pci) return "T1";
  if (pci == &g_rgSCardRawPci) return "RAW";
  // cbPciLength counts the header as well: with a 16-byte header, a length of 20 records 4 bytes.
  // The test also keeps the unsigned subtraction from wrapping for shorter lengths.
  if (pci->cbPciLength > sizeof(SCARD_IO_REQUEST)) {
    const BYTE* extra = reinterpret_cast<const BYTE*>(pci) + sizeof(SCARD_IO_REQUEST);
    g_record.pciBytes.assign(extra, extra + (pci->cbPciLength - sizeof(SCARD_IO_REQUEST)));
  }
  // Protocol first, then total length: protocol 2 with length 20 gives "block:2:20".
  return "block:" + std::to_string(pci->dwProtocol) + ":" + std::to_string(pci->cbPciLength);
}

}  // namespace

extern "C" {

// No context exists yet, so the recorded handle is 0 and the scope is the only argument kept.
LONG SCardEstablishContext(DWORD scope, LPCVOID, LPCVOID, LPSCARDCONTEXT context) {
  const LONG rv = enter("SCardEstablishContext", 0, {scope});
  if (g_script.writeOutputs) *context = static_cast<SCARDCONTEXT>(g_script.handle);
  return rv;
}

// Calls without outputs just record and return the scripted result; the handle is not checked
// against the one handed out.
LONG SCardReleaseContext(SCARDCONTEXT context) { return enter("SCardReleaseContext", context); }
LONG SCardIsValidContext(SCARDCONTEXT context) { return enter("SCardIsValidContext", context); }
LONG SCardCancel(SCARDCONTEXT context) { return enter("SCardCancel", context); }

LONG SCardConnect(SCARDCONTEXT context, LPCSTR reader, DWORD share, DWORD preferred, LPSCARDHANDLE card,
                  LPDWORD active) {
  const LONG rv = enter("SCardConnect", context, {share, preferred});
  // Replaces the names of any earlier call with this one. The "<null>" marker keeps a null reader
  // distinct from an empty name.
  g_record.readerNames.assign(1, reader != nullptr ? reader : "<null>");
  if (g_script.writeOutputs) {
    *card = static_cast<SCARDHANDLE>(g_script.handle);
    *active = g_script.activeProtocol;
  }
  return rv;
}

LONG SCardReconnect(SCARDHANDLE card, DWORD share, DWORD preferred, DWORD initialization, LPDWORD active) {
  const LONG rv = enter("SCardReconnect", card, {share, preferred, initialization});
  if (g_script.writeOutputs) *active = g_script.activeProtocol;
  return rv;
}

LONG SCardDisconnect(SCARDHANDLE card, DWORD disposition) { return enter("SCardDisconnect", card, {disposition}); }
LONG SCardBeginTransaction(SCARDHANDLE card) { return enter("SCardBeginTransaction", card); }
LONG SCardEndTransaction(SCARDHANDLE card, DWORD disposition) {
  return enter("SCardEndTransaction", card, {disposition});
}

// Names and ATR are both filled from the same autoBytes, but as two separate allocations, each of
// which the caller must free.
LONG SCardStatus(SCARDHANDLE card, LPSTR names, LPDWORD namesLength, LPDWORD state, LPDWORD protocol, LPBYTE atr,
                 LPDWORD atrLength) {
  const LONG rv = enter("SCardStatus", card);
  autoAllocate(reinterpret_cast<LPBYTE>(names), namesLength);
  autoAllocate(atr, atrLength);
  if (g_script.writeOutputs) {
    *state = g_script.state;
    *protocol = g_script.activeProtocol;
  }
  return rv;
}

// The recorded arguments are the timeout, the count and then each entry's current state, so two
// readers give four values.
LONG SCardGetStatusChange(SCARDCONTEXT context, DWORD timeout, SCARD_READERSTATE* states, DWORD count) {
  const LONG rv = enter("SCardGetStatusChange", context, {timeout, count});
  g_record.readerNames.clear();
  for (DWORD i = 0; states != nullptr && i < count; ++i) {
    g_record.readerNames.push_back(states[i].szReader);
    g_record.args.push_back(states[i].dwCurrentState);
    // Comes after the recording, so names and current states are captured even when the entries
    // are left unchanged.
    if (!g_script.writeOutputs) continue;
    states[i].dwEventState = g_script.eventState;
    // A length beyond the ATR field is the library's to claim; the bridge must not believe it.
    states[i].cbAtr = g_script.atrLength;
    // Fills the whole ATR field whatever length is claimed: a length of 5 covers A0 to A4, and
    // bytes copied beyond it would show as A5 onwards.
    for (size_t j = 0; j < sizeof states[i].rgbAtr; ++j) states[i].rgbAtr[j] = static_cast<BYTE>(0xA0 + j);
  }
  return rv;
}

// The output size is not among the arguments; reply records it as the capacity.
LONG SCardControl(SCARDHANDLE card, DWORD code, LPCVOID in, DWORD inLength, LPVOID out, DWORD outLength,
                  LPDWORD returned) {
  const LONG rv = enter("SCardControl", card, {code, inLength});
  recordBytes(static_cast<const BYTE*>(in), inLength);
  reply(static_cast<BYTE*>(out), outLength, returned);
  return rv;
}

LONG SCardTransmit(SCARDHANDLE card, const SCARD_IO_REQUEST* send, LPCBYTE command, DWORD commandLength,
                   SCARD_IO_REQUEST* receive, LPBYTE response, LPDWORD responseLength) {
  const LONG rv = enter("SCardTransmit", card, {commandLength});
  g_record.sendPci = pciName(send);
  recordBytes(command, commandLength);
  // The length is passed by value as the capacity before reply overwrites it through the same
  // pointer with the reported length.
  reply(response, *responseLength, responseLength);
  if (receive != nullptr && g_script.writeOutputs) {
    // Only the two header fields are written, so a scripted length above the header size claims
    // bytes that were not supplied.
    receive->dwProtocol = g_script.receiveProtocol;
    receive->cbPciLength = g_script.receivePciLength;
  }
  return rv;
}

LONG SCardListReaderGroups(SCARDCONTEXT context, LPSTR groups, LPDWORD length) {
  const LONG rv = enter("SCardListReaderGroups", context);
  autoAllocate(reinterpret_cast<LPBYTE>(groups), length);
  return rv;
}

LONG SCardListReaders(SCARDCONTEXT context, LPCSTR groups, LPSTR readers, LPDWORD length) {
  // The group filter's text is not kept, only whether one was passed: 0 for null, 1 otherwise.
  const LONG rv = enter("SCardListReaders", context, {groups == nullptr ? 0ul : 1ul});
  autoAllocate(reinterpret_cast<LPBYTE>(readers), length);
  return rv;
}

LONG SCardGetAttrib(SCARDHANDLE card, DWORD id, LPBYTE value, LPDWORD length) {
  const LONG rv = enter("SCardGetAttrib", card, {id});
  autoAllocate(value, length);
  return rv;
}

LONG SCardSetAttrib(SCARDHANDLE card, DWORD id, LPCBYTE value, DWORD length) {
  const LONG rv = enter("SCardSetAttrib", card, {id, length});
  recordBytes(value, length);
  return rv;
}

// ---- the Java side of the script: smartcard.FakePcsc ----

namespace {
// Copies the characters before releasing them, so the result stays valid after the JNI buffer is
// gone.
std::string javaString(JNIEnv* env, jstring s) {
  const char* chars = env->GetStringUTFChars(s, nullptr);
  std::string copy(chars);
  env->ReleaseStringUTFChars(s, chars);
  return copy;
}

jbyteArray javaBytes(JNIEnv* env, const std::vector<BYTE>& bytes) {
  jbyteArray array = env->NewByteArray(static_cast<jsize>(bytes.size()));
  env->SetByteArrayRegion(array, 0, static_cast<jsize>(bytes.size()), reinterpret_cast<const jbyte*>(bytes.data()));
  return array;
}
}  // namespace

JNIEXPORT void JNICALL Java_smartcard_FakePcsc_reset(JNIEnv*, jclass) {
  g_script = Script();
  g_record = Record();
}
// The name must match the string its function passes to enter; any other key is stored but has no
// effect.
JNIEXPORT void JNICALL Java_smartcard_FakePcsc_setResult(JNIEnv* env, jclass, jstring function, jint rv) {
  g_script.results[javaString(env, function)] = rv;
}
JNIEXPORT void JNICALL Java_smartcard_FakePcsc_setWriteOutputs(JNIEnv*, jclass, jboolean write) {
  g_script.writeOutputs = write;
}
// A negative value becomes a large unsigned handle, which lets a test script handles too wide for
// a Java int.
JNIEXPORT void JNICALL Java_smartcard_FakePcsc_setHandle(JNIEnv*, jclass, jlong handle) {
  g_script.handle = static_cast<unsigned long>(handle);
}
JNIEXPORT void JNICALL Java_smartcard_FakePcsc_setActiveProtocol(JNIEnv*, jclass, jlong protocol) {
  g_script.activeProtocol = static_cast<DWORD>(protocol);
}
JNIEXPORT void JNICALL Java_smartcard_FakePcsc_setState(JNIEnv*, jclass, jlong state) {
  g_script.state = static_cast<DWORD>(state);
}
JNIEXPORT void JNICALL Java_smartcard_FakePcsc_setReplyLength(JNIEnv*, jclass, jlong length) {
  g_script.replyLength = static_cast<DWORD>(length);
}
// The bytes are handed out exactly as given, so a test that scripts reader names must include the
// terminating zeros itself.
JNIEXPORT void JNICALL Java_smartcard_FakePcsc_setAutoBytes(JNIEnv* env, jclass, jbyteArray bytes) {
  const jsize n = env->GetArrayLength(bytes);
  g_script.autoBytes.resize(static_cast<size_t>(n));
  env->GetByteArrayRegion(bytes, 0, n, reinterpret_cast<jbyte*>(g_script.autoBytes.data()));
}
JNIEXPORT void JNICALL Java_smartcard_FakePcsc_setStatusChange(JNIEnv*, jclass, jlong eventState, jlong atrLength) {
  g_script.eventState = static_cast<DWORD>(eventState);
  g_script.atrLength = static_cast<DWORD>(atrLength);
}
JNIEXPORT void JNICALL Java_smartcard_FakePcsc_setReceivePci(JNIEnv*, jclass, jlong protocol, jlong length) {
  g_script.receiveProtocol = static_cast<DWORD>(protocol);
  g_script.receivePciLength = static_cast<DWORD>(length);
}
// Asking for a function that was never called inserts a zero entry, which leaves totalCalls
// unchanged.
JNIEXPORT jint JNICALL Java_smartcard_FakePcsc_calls(JNIEnv* env, jclass, jstring function) {
  return g_record.calls[javaString(env, function)];
}
JNIEXPORT jint JNICALL Java_smartcard_FakePcsc_totalCalls(JNIEnv*, jclass) {
  int total = 0;
  for (const auto& entry : g_record.calls) total += entry.second;
  return total;
}
JNIEXPORT jlong JNICALL Java_smartcard_FakePcsc_lastHandle(JNIEnv*, jclass) {
  return static_cast<jlong>(g_record.handle);
}
JNIEXPORT jlongArray JNICALL Java_smartcard_FakePcsc_lastArgs(JNIEnv* env, jclass) {
  jlongArray array = env->NewLongArray(static_cast<jsize>(g_record.args.size()));
  std::vector<jlong> values(g_record.args.begin(), g_record.args.end());
  env->SetLongArrayRegion(array, 0, static_cast<jsize>(values.size()), values.data());
  return array;
}
JNIEXPORT jstring JNICALL Java_smartcard_FakePcsc_lastSendPci(JNIEnv* env, jclass) {
  return env->NewStringUTF(g_record.sendPci.c_str());
}
JNIEXPORT jbyteArray JNICALL Java_smartcard_FakePcsc_lastPciBytes(JNIEnv* env, jclass) {
  return javaBytes(env, g_record.pciBytes);
}
// Returns null for a null input pointer and a zero-length array for an empty input.
JNIEXPORT jbyteArray JNICALL Java_smartcard_FakePcsc_lastSendBytes(JNIEnv* env, jclass) {
  return g_record.sendBytesNull ? nullptr : javaBytes(env, g_record.sendBytes);
}
JNIEXPORT jlong JNICALL Java_smartcard_FakePcsc_lastCapacity(JNIEnv*, jclass) { return g_record.capacity; }
// Names go back as byte arrays because NewStringUTF requires modified UTF-8, which a raw reader
// name need not be.
JNIEXPORT jobjectArray JNICALL Java_smartcard_FakePcsc_lastReaderNames(JNIEnv* env, jclass) {
  jclass bytesClass = env->FindClass("[B");
  jobjectArray names = env->NewObjectArray(static_cast<jsize>(g_record.readerNames.size()), bytesClass, nullptr);
  for (size_t i = 0; i < g_record.readerNames.size(); ++i) {
    const std::string& name = g_record.readerNames[i];
    jbyteArray bytes = javaBytes(env, std::vector<BYTE>(name.begin(), name.end()));
    env->SetObjectArrayElement(names, static_cast<jsize>(i), bytes);
    // Dropped on each pass so that the number of live local references does not grow with the
    // number of readers.
    env->DeleteLocalRef(bytes);
  }
  env->DeleteLocalRef(bytesClass);
  return names;
}

}  // extern "C"
