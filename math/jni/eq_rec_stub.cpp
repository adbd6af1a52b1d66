// The stub layer's state and its operations. Allocation failures are reported: 3 for the container
// image (it is then as absent as an unreadable file), 2 for the engine block and the two result
// buffers (no engine to run).
#include "math/jni/eq_rec_stub.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "math/interface/hmc_interface.h"
#include "platform/log/platform_log.h"
#include "workmem/code_pages.h"

namespace {

// Bytes of the calling thread's stack written when the engine is made: a recognition goes about 140 KB deep.
constexpr std::size_t kStackOfACall = std::size_t(160) << 10;

constexpr const char* kFileName = "hwr_equation.dat";
constexpr size_t kReportBytes = HMC_REPORT_SYMBOLS * sizeof(HMC_CHAR_INFO);  // 6,400

struct StubState {
  void* images[EQ_IMAGE_SLOTS];
  size_t imageBytes[EQ_IMAGE_SLOTS];
  void* dictionaries[EQ_IMAGE_SLOTS];
  int16_t imageCount;
  HMC_ENGINE* engine;
  uint16_t* output;       // EQ_OUTPUT_UNITS units
  HMC_CHAR_INFO* report;  // "g_pOutChar" in the log
  char paths[EQ_IMAGE_SLOTS][EQ_PATH_CHARS];
  char dictionaryPaths[EQ_IMAGE_SLOTS][EQ_PATH_CHARS];
  int16_t symbolCount;
};

StubState g{};

void logError(const char* format, int value) { platform_log::print(ANDROID_LOG_ERROR, eqrec::kTag, format, value); }

// Opens the regular file at path for blocking reads; null for anything else. The directory comes from
// the app, so the name may stand for a FIFO with no writer (a plain open would wait for one forever), a
// device or a directory: it is opened non-blocking, checked on the descriptor itself, and only then
// switched to blocking reads.
std::FILE* openRegularFile(const char* path) {
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return nullptr;
  struct stat st;
  const int flags = fcntl(fd, F_GETFL);
  std::FILE* f = nullptr;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && flags >= 0 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0)
    f = fdopen(fd, "rb");
  if (f == nullptr) close(fd);
  return f;
}

// Reads a whole file into a fresh block; null when it is no regular file or cannot be read whole.
void* readWhole(const char* path, size_t* bytes) {
  std::FILE* f = openRegularFile(path);
  if (f == nullptr) return nullptr;
  void* block = nullptr;
  long size = -1;
  if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
  if (size >= 0 && std::fseek(f, 0, SEEK_SET) == 0) {
    const size_t n = static_cast<size_t>(size);
    block = std::malloc(n > 0 ? n : 1);
    // A file that shrank meanwhile reads short: refused.
    if (block != nullptr && std::fread(block, 1, n, f) != n) {
      std::free(block);
      block = nullptr;
    }
    *bytes = n;
  }
  std::fclose(f);
  return block;
}

// Allocates the engine block and the result buffers where missing (zero-filled), starts the engine on
// image 0 and sets the writing area.
int startEngine(int32_t engineSize, int32_t width, int32_t height, int32_t dotsPerCm) {
  // A smaller block than the engine's own would be written past its end.
  if (engineSize < static_cast<int32_t>(sizeof(HMC_ENGINE))) return HMC_ERR_NO_ENGINE;
  if (g.engine == nullptr) g.engine = static_cast<HMC_ENGINE*>(std::calloc(1, static_cast<size_t>(engineSize)));
  if (g.output == nullptr) g.output = static_cast<uint16_t*>(std::calloc(EQ_OUTPUT_UNITS, sizeof(uint16_t)));
  if (g.report == nullptr) g.report = static_cast<HMC_CHAR_INFO*>(std::calloc(1, kReportBytes));
  if (g.engine == nullptr || g.output == nullptr || g.report == nullptr) return HMC_ERR_NO_ENGINE;
  int r = HmcInitSized(g.images[0], g.imageBytes[0], g.engine);
  if (r != 0) {
    logError("HmcInit Error : %d", r);
    return r;
  }
  r = HmcSetRect(static_cast<uint16_t>(width), static_cast<uint16_t>(height), static_cast<uint16_t>(dotsPerCm),
                 g.engine);
  if (r != 0) {
    logError("HmcSetRect Error : %d", r);
    return r;
  }
  // The code and static data of a recognition (the C library's included), the engine block and result
  // buffers it writes, the model it reads and the stack it goes down, mapped in now rather than by the
  // first formula.
  workmem::MapInCodeAndDataOf(reinterpret_cast<const void*>(&HmcRecog));
  workmem::MapInCLibrary();
  workmem::MapInData(g.images[0], g.imageBytes[0]);
  workmem::MapInBlock(g.engine, static_cast<size_t>(engineSize));
  workmem::MapInBlock(g.output, EQ_OUTPUT_UNITS * sizeof(uint16_t));
  workmem::MapInBlock(g.report, kReportBytes);
  workmem::MapInStack(kStackOfACall);
  return 0;
}

}  // namespace

extern "C" {

int EqRecStub_Init(const char* directory, int32_t engineSize, int32_t width, int32_t height, int32_t dotsPerCm) {
  EqRecStub_Close();
  g = StubState{};
  g.imageCount = 1;
  if (directory == nullptr) return HMC_ERR_NO_IMAGE;
  const int n = std::snprintf(g.paths[0], EQ_PATH_CHARS, "%s%s", directory, kFileName);
  if (n < 0 || n >= EQ_PATH_CHARS) {
    // The whole name is logged, not the part that fit.
    platform_log::print(ANDROID_LOG_ERROR, eqrec::kTag, "[DB File] Cannot found %s%s\n", directory, kFileName);
    logError("Read Data File Error : %d", HMC_ERR_NO_IMAGE);
    g.paths[0][0] = 0;
    return HMC_ERR_NO_IMAGE;
  }
  for (int slot = 0; slot < g.imageCount; ++slot) {
    const short r = ReadDataFile(g.paths[slot], g.dictionaryPaths[slot], slot);
    if (r != 0) {
      logError("Read Data File Error : %d", r);
      return r;
    }
  }
  return startEngine(engineSize, width, height, dotsPerCm);
}

int EqRecStub_InitWithData(const void* data, int32_t size, int32_t engineSize, int32_t width, int32_t height,
                           int32_t dotsPerCm) {
  EqRecStub_Close();
  g = StubState{};
  g.imageCount = 0;
  if (data == nullptr || size < 0) return HMC_ERR_NO_IMAGE;
  g.images[0] = std::malloc(size > 0 ? static_cast<size_t>(size) : 1);
  if (g.images[0] == nullptr) return HMC_ERR_NO_IMAGE;
  std::memcpy(g.images[0], data, static_cast<size_t>(size));
  g.imageBytes[0] = static_cast<size_t>(size);
  return EqRecStub_InitCommon(engineSize, width, height, dotsPerCm);
}

int EqRecStub_InitCommon(int32_t engineSize, int32_t width, int32_t height, int32_t dotsPerCm) {
  platform_log::write(ANDROID_LOG_DEBUG, eqrec::kTag, "[EE_Init] 1337A2F");
  return startEngine(engineSize, width, height, dotsPerCm);
}

int EqRecStub_Recog(uint16_t* output, const uint16_t* points, int32_t count) {
  const int r = HmcRecog(points, count, g.engine, output, g.report, &g.symbolCount);
  if (r != 0) logError("HmcRecog Error : %d", r);
  return r;
}

void EqRecStub_Close(void) {
  for (int slot = 0; slot < EQ_IMAGE_SLOTS; ++slot) {
    std::free(g.images[slot]);
    std::free(g.dictionaries[slot]);
    g.images[slot] = g.dictionaries[slot] = nullptr;
    g.imageBytes[slot] = 0;
  }
  std::free(g.engine);
  std::free(g.output);
  std::free(g.report);
  g.engine = nullptr;
  g.output = nullptr;
  g.report = nullptr;
}

short ReadDataFile(const char* path, const char* dictionaryPath, int slot) {
  if (path == nullptr || slot < 0 || slot >= EQ_IMAGE_SLOTS) return HMC_ERR_NO_IMAGE;
  size_t bytes = 0;
  void* image = readWhole(path, &bytes);
  if (image == nullptr) {
    platform_log::print(ANDROID_LOG_ERROR, eqrec::kTag, "[DB File] Cannot found %s\n", path);
    return HMC_ERR_NO_IMAGE;
  }
  std::free(g.images[slot]);
  g.images[slot] = image;
  g.imageBytes[slot] = bytes;
  std::free(g.dictionaries[slot]);
  g.dictionaries[slot] = nullptr;
  size_t dictionaryBytes = 0;
  if (dictionaryPath != nullptr && dictionaryPath[0] != 0)
    g.dictionaries[slot] = readWhole(dictionaryPath, &dictionaryBytes);
  if (g.dictionaries[slot] == nullptr)
    platform_log::print(ANDROID_LOG_ERROR, eqrec::kTag, "[Dict File] Cannot found %s\n",
                        dictionaryPath != nullptr ? dictionaryPath : "");
  return 0;
}

int EqStrLenUni(const uint16_t* s) {
  if (s == nullptr) return 0;
  int n = 0;
  while (s[n] != 0) ++n;
  return n;
}

uint16_t* EqStrCpyUni(uint16_t* destination, const uint16_t* source) {
  if (destination == nullptr || source == nullptr) return nullptr;
  int k = 0;
  do destination[k] = source[k];
  while (source[k++] != 0);
  return destination;
}

int EqStrSetUni(uint16_t* s, uint16_t unit) {
  if (s == nullptr) return 0;
  for (; *s != 0; ++s) *s = unit;
  return 1;
}

int EqStrSetMBCS(char* s, char byte) {
  if (s == nullptr) return 0;
  for (; *s != 0; ++s) *s = byte;
  return 1;
}

}  // extern "C"

namespace eqrec {

uint16_t* outputBuffer() { return g.output; }
const HMC_CHAR_INFO* symbolReport() { return g.report; }
int16_t symbolCount() { return g.symbolCount; }
const void* containerImage(size_t* bytes) {
  if (bytes != nullptr) *bytes = g.imageBytes[0];
  return g.images[0];
}

}  // namespace eqrec
