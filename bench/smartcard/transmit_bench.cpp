// APDU round trips per second through the bridge (PcscLite.SCardTransmit called through JNI, with its
// holder marshalling) against pcsc-lite's SCardTransmit called directly, in the same run, on the same
// private pcscd, virtual reader and virtual card. The bridge's goal: under 10% added per round trip.
//
// Run as root (the pcscd sandbox needs a mount namespace): build/release/bench/smartcard_transmit_bench
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <jni.h>
#include <unistd.h>
#include <winscard.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr const char* kReader = "Virtual PCD 00 00";
constexpr const char* kSandboxDir = "/tmp/smartcard-transmit-bench";
constexpr int kVpcdPort = 37500;
const unsigned char kSelect[] = {0x00, 0xA4, 0x04, 0x00, 0x00};

struct Bridge {
  JavaVM* vm = nullptr;
  JNIEnv* env = nullptr;
  jclass pcscLite = nullptr;
  jmethodID transmit = nullptr;
  jfieldID bytes = nullptr;
  jobject response = nullptr;       // a BYTE_ARRAY holder
  jbyteArray receiveBuffer = nullptr;
  jbyteArray command = nullptr;
  jint card = 0;
};

Bridge g_bridge;
SCARDHANDLE g_directCard = 0;

bool fail(const char* what) {
  std::fprintf(stderr, "smartcard_transmit_bench: %s\n", what);
  return false;
}

bool runSandbox(const std::string& args) {
  const std::string command = std::string(SMARTCARD_SANDBOX_SCRIPT) + " " + args;
  return std::system(command.c_str()) == 0;
}

bool waitForCard(SCARDCONTEXT context) {
  SCARD_READERSTATE state = {};
  state.szReader = kReader;
  for (int i = 0; i < 50; ++i) {
    const LONG rv = SCardGetStatusChange(context, 200, &state, 1);
    if (rv == SCARD_S_SUCCESS && (state.dwEventState & SCARD_STATE_PRESENT)) return true;
    state.dwCurrentState = state.dwEventState;
  }
  return false;
}

bool startBridge() {
  JavaVMOption options[1];
  std::string classPath = std::string("-Djava.class.path=") + SMARTCARD_JAR;
  options[0].optionString = const_cast<char*>(classPath.c_str());
  JavaVMInitArgs args = {};
  args.version = JNI_VERSION_1_8;
  args.nOptions = 1;
  args.options = options;
  if (JNI_CreateJavaVM(&g_bridge.vm, reinterpret_cast<void**>(&g_bridge.env), &args) != JNI_OK)
    return fail("cannot create a JVM");
  JNIEnv* env = g_bridge.env;
  // Loaded and initialized as the JVM would; its natives land on the PcscLite class of the class path.
  void* library = dlopen(SMARTCARD_LIBRARY, RTLD_NOW);
  if (library == nullptr) return fail(dlerror());
  auto onLoad = reinterpret_cast<jint (*)(JavaVM*, void*)>(dlsym(library, "JNI_OnLoad"));
  if (onLoad == nullptr || onLoad(g_bridge.vm, nullptr) < 0) return fail("JNI_OnLoad failed");

  g_bridge.pcscLite = env->FindClass("com/cardovo/android/pcsclite/client/PcscLite");
  jclass dword = env->FindClass("com/cardovo/android/pcsc/type/LPDWORD");
  jclass byteArray = env->FindClass("com/cardovo/android/pcsc/type/BYTE_ARRAY");
  jmethodID establish = env->GetStaticMethodID(g_bridge.pcscLite, "SCardEstablishContext",
                                               "(ILcom/cardovo/android/pcsc/type/LPDWORD;)I");
  jmethodID connect = env->GetStaticMethodID(
      g_bridge.pcscLite, "SCardConnect",
      "(ILjava/lang/String;IILcom/cardovo/android/pcsc/type/LPDWORD;Lcom/cardovo/android/pcsc/type/LPDWORD;)I");
  g_bridge.transmit = env->GetStaticMethodID(g_bridge.pcscLite, "SCardTransmit",
                                             "(I[BLcom/cardovo/android/pcsc/type/BYTE_ARRAY;)I");
  jfieldID value = env->GetFieldID(dword, "dwValue", "I");
  g_bridge.bytes = env->GetFieldID(byteArray, "bytes", "[B");

  jobject contextHolder = env->NewObject(dword, env->GetMethodID(dword, "<init>", "()V"));
  if (env->CallStaticIntMethod(g_bridge.pcscLite, establish, SCARD_SCOPE_SYSTEM, contextHolder) != SCARD_S_SUCCESS)
    return fail("bridge: SCardEstablishContext");
  jobject cardHolder = env->NewObject(dword, env->GetMethodID(dword, "<init>", "()V"));
  jobject protocolHolder = env->NewObject(dword, env->GetMethodID(dword, "<init>", "()V"));
  if (env->CallStaticIntMethod(g_bridge.pcscLite, connect, env->GetIntField(contextHolder, value),
                               env->NewStringUTF(kReader), SCARD_SHARE_SHARED, SCARD_PROTOCOL_T0, cardHolder,
                               protocolHolder) != SCARD_S_SUCCESS)
    return fail("bridge: SCardConnect");
  g_bridge.card = env->GetIntField(cardHolder, value);
  g_bridge.response = env->NewObject(byteArray, env->GetMethodID(byteArray, "<init>", "()V"));
  g_bridge.receiveBuffer = env->NewByteArray(258);
  g_bridge.command = env->NewByteArray(sizeof kSelect);
  env->SetByteArrayRegion(g_bridge.command, 0, sizeof kSelect, reinterpret_cast<const jbyte*>(kSelect));
  return true;
}

bool directRoundTrip() {
  unsigned char response[258];
  DWORD length = sizeof response;
  const LONG rv = SCardTransmit(g_directCard, SCARD_PCI_T0, kSelect, sizeof kSelect, nullptr, response, &length);
  benchmark::DoNotOptimize(response[0]);
  return rv == SCARD_S_SUCCESS;
}

bool bridgeRoundTrip() {
  JNIEnv* env = g_bridge.env;
  // A Java caller hands over a receive buffer of its choice each time; the bridge replaces it.
  env->SetObjectField(g_bridge.response, g_bridge.bytes, g_bridge.receiveBuffer);
  return env->CallStaticIntMethod(g_bridge.pcscLite, g_bridge.transmit, g_bridge.card, g_bridge.command,
                                  g_bridge.response) == SCARD_S_SUCCESS;
}

void BM_DirectTransmit(benchmark::State& state) {
  for (auto _ : state) {
    if (!directRoundTrip()) {
      state.SkipWithError("SCardTransmit failed");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DirectTransmit)->UseRealTime()->MinTime(2.0)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_BridgeTransmit(benchmark::State& state) {
  for (auto _ : state) {
    if (!bridgeRoundTrip()) {
      state.SkipWithError("PcscLite.SCardTransmit failed");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BridgeTransmit)->UseRealTime()->MinTime(2.0)->Repetitions(5)->ReportAggregatesOnly(true);

// Both kinds of round trip in turn (the order swapped every time), so that load on the machine and the
// daemon's warm-up fall on both alike. Reports the median of each and the bridge's added share.
void BM_InterleavedTransmit(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  std::vector<double> direct;
  std::vector<double> bridge;
  bool directFirst = true;
  for (auto _ : state) {
    for (int turn = 0; turn < 2; ++turn) {
      const bool isDirect = (turn == 0) == directFirst;
      const auto start = Clock::now();
      const bool ok = isDirect ? directRoundTrip() : bridgeRoundTrip();
      const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
      if (!ok) {
        state.SkipWithError("a round trip failed");
        return;
      }
      (isDirect ? direct : bridge).push_back(ns);
    }
    directFirst = !directFirst;
  }
  auto median = [](std::vector<double>& v) {
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
  };
  const double directMedian = median(direct);
  const double bridgeMedian = median(bridge);
  state.counters["direct_us"] = directMedian / 1000;
  state.counters["bridge_us"] = bridgeMedian / 1000;
  state.counters["added_pct"] = (bridgeMedian - directMedian) / directMedian * 100;
}
BENCHMARK(BM_InterleavedTransmit)->UseRealTime()->MinTime(5.0);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const std::string dir = kSandboxDir;
  setenv("PCSCLITE_CSOCK_NAME", (dir + "/run/pcscd.comm").c_str(), 1);
  if (!runSandbox("start " + dir + " " + std::to_string(kVpcdPort) + " " + SMARTCARD_VIRTUAL_CARD)) return 1;
  int status = 1;
  SCARDCONTEXT context = 0;
  DWORD protocol = 0;
  if (SCardEstablishContext(SCARD_SCOPE_SYSTEM, nullptr, nullptr, &context) != SCARD_S_SUCCESS) {
    fail("SCardEstablishContext");
  } else if (!waitForCard(context)) {
    fail("the virtual card never appeared");
  } else if (SCardConnect(context, kReader, SCARD_SHARE_SHARED, SCARD_PROTOCOL_T0, &g_directCard, &protocol) !=
             SCARD_S_SUCCESS) {
    fail("SCardConnect");
  } else if (startBridge()) {
    benchmark::RunSpecifiedBenchmarks();
    status = 0;
  }
  runSandbox("stop " + dir);
  return status;
}
