// Replays a fuzz target without a fuzzing engine: every file of a seed corpus, then a fixed, seeded
// number of mutations of each (bit flips, truncations, insertions, deletions, copied chunks, and
// length-like fields set to 0, -1, small and huge values). The same arguments replay the same inputs,
// so a failure seen once is seen again.
//
//   <target>_replay CORPUS_DIR [--mutations N] [--seed S] [--only FILE_INDEX:MUTATION [--dump FILE]]
//
// --dump writes the input that --only selects to FILE, to look at it or add it to the corpus.
//
// A crash or sanitizer report ends the process; the input that caused it is first written to
// "<CORPUS name>-crash.bin" in the working directory and named on standard error.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

// What runs now, for the report of a crash (written from a signal handler or the sanitizer's death
// callback, so only async-signal-safe calls touch it).
const uint8_t* g_current = nullptr;
size_t g_currentSize = 0;
char g_currentName[512] = "";
char g_crashPath[512] = "fuzz-crash.bin";

void writeAll(int fd, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, p, size);
    if (n <= 0) return;
    p += n;
    size -= static_cast<size_t>(n);
  }
}

void reportCurrent() {
  if (g_current == nullptr) return;
  const int fd = ::open(g_crashPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd >= 0) {
    writeAll(fd, g_current, g_currentSize);
    ::close(fd);
  }
  const char* lines[] = {"\nfuzz replay: failing input ", g_currentName, " written to ", g_crashPath, "\n"};
  for (const char* line : lines) writeAll(2, line, std::strlen(line));
  g_current = nullptr;
}

void onSignal(int signal) {
  reportCurrent();
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

// xorshift64*: small, fast and the same on every platform.
class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {
    if (state_ == 0) state_ = 1;
  }
  uint64_t next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545F4914F6CDD1Dull;
  }
  size_t below(size_t n) { return n == 0 ? 0 : static_cast<size_t>(next() % n); }

 private:
  uint64_t state_;
};

void putValue(std::vector<uint8_t>& bytes, size_t at, uint64_t value, size_t width, bool bigEndian) {
  for (size_t i = 0; i < width && at + i < bytes.size(); ++i) {
    const size_t shift = 8 * (bigEndian ? width - 1 - i : i);
    bytes[at + i] = static_cast<uint8_t>(value >> shift);
  }
}

// One to three edits of the input.
std::vector<uint8_t> mutate(const std::vector<uint8_t>& input, Random& random) {
  std::vector<uint8_t> bytes = input;
  const size_t edits = 1 + random.below(3);
  for (size_t e = 0; e < edits; ++e) {
    switch (random.below(8)) {
      case 0:  // flip a few bits
        if (!bytes.empty())
          for (size_t n = 1 + random.below(4); n > 0; --n) bytes[random.below(bytes.size())] ^= 1u << random.below(8);
        break;
      case 1:  // cut off the end
        bytes.resize(random.below(bytes.size() + 1));
        break;
      case 2: {  // insert random bytes
        const size_t at = random.below(bytes.size() + 1);
        std::vector<uint8_t> extra(1 + random.below(16));
        for (auto& b : extra) b = static_cast<uint8_t>(random.next());
        bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), extra.begin(), extra.end());
        break;
      }
      case 3: {  // delete a chunk
        if (bytes.empty()) break;
        const size_t at = random.below(bytes.size());
        const size_t n = 1 + random.below(std::min<size_t>(32, bytes.size() - at));
        bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at + n));
        break;
      }
      case 4: {  // copy a chunk over another place
        if (bytes.size() < 2) break;
        const size_t from = random.below(bytes.size()), to = random.below(bytes.size());
        const size_t n = 1 + random.below(std::min<size_t>(64, bytes.size() - std::max(from, to)));
        std::memmove(&bytes[to], &bytes[from], n);
        break;
      }
      default: {  // a length-like field: 1, 2, 4 or 8 bytes, either byte order, at any or an aligned place
        if (bytes.empty()) break;
        static const uint64_t kValues[] = {0,          1,           2,           0x7F,       0x80,
                                           0xFF,       0x7FFF,      0x8000,      0xFFFF,     0x7FFFFFFF,
                                           0x80000000, 0xFFFFFFFF,  0x40000000,  0xFFFFFFFE, ~0ull,
                                           0x7FFFFFFFFFFFFFFFull};
        const size_t width = size_t{1} << random.below(4);
        size_t at = random.below(bytes.size());
        if (random.below(2) == 0) at -= at % width;
        uint64_t value = kValues[random.below(sizeof kValues / sizeof kValues[0])];
        if (random.below(4) == 0) value = random.below(4096);
        putValue(bytes, at, value, width, random.below(2) == 0);
        break;
      }
    }
  }
  return bytes;
}

bool readFile(const std::string& path, std::vector<uint8_t>& out) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  out.clear();
  uint8_t buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) out.insert(out.end(), buffer, buffer + n);
  const bool ok = std::ferror(file) == 0;
  std::fclose(file);
  return ok;
}

std::string g_dumpPath;

void run(const std::vector<uint8_t>& input, const std::string& name) {
  if (!g_dumpPath.empty()) {
    FILE* dump = std::fopen(g_dumpPath.c_str(), "wb");
    if (dump != nullptr) {
      std::fwrite(input.data(), 1, input.size(), dump);
      std::fclose(dump);
    }
  }
  std::snprintf(g_currentName, sizeof g_currentName, "%s", name.c_str());
  // An empty vector has no data pointer to hand over; give the target a valid one.
  static const uint8_t kNothing = 0;
  g_current = input.empty() ? &kNothing : input.data();
  g_currentSize = input.size();
  LLVMFuzzerTestOneInput(g_current, g_currentSize);
  g_current = nullptr;
}

int usage() {
  std::fprintf(stderr, "usage: replay CORPUS_DIR [--mutations N] [--seed S] [--only FILE_INDEX:MUTATION [--dump FILE]]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  const std::string corpus = argv[1];
  unsigned long mutations = 200, seed = 1;
  long onlyFile = -1, onlyMutation = -1;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--mutations" && i + 1 < argc) {
      mutations = std::strtoul(argv[++i], nullptr, 10);
    } else if (arg == "--seed" && i + 1 < argc) {
      seed = std::strtoul(argv[++i], nullptr, 10);
    } else if (arg == "--only" && i + 1 < argc) {
      if (std::sscanf(argv[++i], "%ld:%ld", &onlyFile, &onlyMutation) != 2) return usage();
    } else if (arg == "--dump" && i + 1 < argc) {
      g_dumpPath = argv[++i];
    } else {
      return usage();
    }
  }
  const std::string base = corpus.substr(corpus.find_last_of('/') + 1);
  std::snprintf(g_crashPath, sizeof g_crashPath, "%s-crash.bin", base.c_str());
#if defined(__SANITIZE_ADDRESS__)
  __sanitizer_set_death_callback(reportCurrent);
#endif
  for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) ::signal(signal, onSignal);
  if (LLVMFuzzerInitialize != nullptr) LLVMFuzzerInitialize(&argc, &argv);

  std::vector<std::string> files;
  if (DIR* dir = ::opendir(corpus.c_str())) {
    while (const dirent* entry = ::readdir(dir))
      if (entry->d_name[0] != '.') files.push_back(corpus + "/" + entry->d_name);
    ::closedir(dir);
  } else {
    std::fprintf(stderr, "replay: cannot open %s: %s\n", corpus.c_str(), std::strerror(errno));
    return 1;
  }
  std::sort(files.begin(), files.end());
  if (!g_dumpPath.empty() && onlyFile < 0) return usage();
  if (files.empty()) {
    std::fprintf(stderr, "replay: %s holds no input\n", corpus.c_str());
    return 1;
  }

  size_t runs = 0;
  std::vector<uint8_t> input;
  for (size_t f = 0; f < files.size(); ++f) {
    if (onlyFile >= 0 && static_cast<size_t>(onlyFile) != f) continue;
    if (!readFile(files[f], input)) {
      std::fprintf(stderr, "replay: cannot read %s\n", files[f].c_str());
      return 1;
    }
    if (onlyMutation < 0) {
      run(input, files[f]);
      ++runs;
    }
    Random random((seed << 20) ^ f);
    for (unsigned long m = 0; m < mutations; ++m) {
      const std::vector<uint8_t> mutated = mutate(input, random);
      if (onlyMutation >= 0 && static_cast<unsigned long>(onlyMutation) != m) continue;
      run(mutated, files[f] + " mutation " + std::to_string(m) + " (--only " + std::to_string(f) + ":" +
                       std::to_string(m) + " --seed " + std::to_string(seed) + ")");
      ++runs;
    }
  }
  std::printf("%zu inputs replayed: %zu corpus files, %lu mutations each, seed %lu\n", runs, files.size(), mutations,
              seed);
  return 0;
}
