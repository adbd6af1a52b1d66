// APDU round trips per second through the bridge (PcscLite.SCardTransmit called through JNI, with its
// holder marshalling) against pcsc-lite's SCardTransmit called directly, in the same run, on the same
// private pcscd, virtual reader and virtual card. The bridge's goal: under 10% added per round trip.
// The peer is the direct call. BM_InterleavedTransmit/BridgeVsDirect gives the added share;
// BM_InterleavedTransmit/DirectVsDirect measures two direct connections against each other the same
// way (an A/A run), so the spread of its share is the noise floor the bridge's figure must clear.
// Each is repeated (15 times) and reported as median, spread (stddev), min and max of the share.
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
SCARDHANDLE g_secondDirectCard = 0;  // a second connection, for the A/A run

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

bool directRoundTripOn(SCARDHANDLE card) {
  unsigned char response[258];
  DWORD length = sizeof response;
  const LONG rv = SCardTransmit(card, SCARD_PCI_T0, kSelect, sizeof kSelect, nullptr, response, &length);
  benchmark::DoNotOptimize(response[0]);
  return rv == SCARD_S_SUCCESS;
}

bool directRoundTrip() { return directRoundTripOn(g_directCard); }
bool secondDirectRoundTrip() { return directRoundTripOn(g_secondDirectCard); }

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

// Two kinds of round trip in turn (the order swapped every time), so that load on the machine and the
// daemon's warm-up fall on both alike. Reports the median of each and B's added share over A.
template <bool (*A)(), bool (*B)()>
void BM_InterleavedTransmit(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  std::vector<double> a;
  std::vector<double> b;
  bool aFirst = true;
  for (auto _ : state) {
    for (int turn = 0; turn < 2; ++turn) {
      const bool isA = (turn == 0) == aFirst;
      const auto start = Clock::now();
      const bool ok = isA ? A() : B();
      const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
      if (!ok) {
        state.SkipWithError("a round trip failed");
        return;
      }
      (isA ? a : b).push_back(ns);
    }
    aFirst = !aFirst;
  }
  auto median = [](std::vector<double>& v) {
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
  };
  const double aMedian = median(a);
  const double bMedian = median(b);
  state.counters["a_us"] = aMedian / 1000;
  state.counters["b_us"] = bMedian / 1000;
  state.counters["added_pct"] = (bMedian - aMedian) / aMedian * 100;
}

double minOf(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
double maxOf(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

void repeated(benchmark::internal::Benchmark* b) {
  b->UseRealTime()->MinTime(1.0)->Repetitions(15)->ReportAggregatesOnly(true)
      ->ComputeStatistics("min", minOf)->ComputeStatistics("max", maxOf);
}
BENCHMARK_TEMPLATE(BM_InterleavedTransmit, directRoundTrip, bridgeRoundTrip)->Name("BM_InterleavedTransmit/BridgeVsDirect")->Apply(repeated);
BENCHMARK_TEMPLATE(BM_InterleavedTransmit, directRoundTrip, secondDirectRoundTrip)->Name("BM_InterleavedTransmit/DirectVsDirect")->Apply(repeated);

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
  } else if (SCardConnect(context, kReader, SCARD_SHARE_SHARED, SCARD_PROTOCOL_T0, &g_secondDirectCard,
                          &protocol) != SCARD_S_SUCCESS) {
    fail("SCardConnect (second connection)");
  } else if (startBridge()) {
    benchmark::RunSpecifiedBenchmarks();
    status = 0;
  }
  runSandbox("stop " + dir);
  return status;
}
