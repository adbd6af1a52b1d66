// Training tool of the single-character classifiers' models.
//
//   mhw_model_tool dump <split> <per class> <seed> <out file> [threads]
//       Features of perClass samples of every class: a 16-byte header ("MHWF", sample count, per
//       class, class count, as u32) then per sample the class index (u16), the stroke count (u16)
//       and the 784 feature bytes. A sample the feature pipeline rejects keeps zero features and
//       the stroke count 0, so that record i is always sample i % perClass of class i / perClass.
//   mhw_model_tool write <array dir> <library out | -> <dbn out | ->
//       The blocks from the arrays the training scripts leave (see model/README.md), through the
//       block writers, each bound again by its binder before it is kept.
//   mhw_model_tool eval <library | -> <dbn | -> <split> <per class> <seed> [threads] [float top-1 file]
//       Both classifiers through the engine's entry points: top-1, top-10, main confusions, the share
//       of prototype distances reported as 65,535, and the agreement of the DBN's top-1 with the
//       float network's (a u16 class index per sample, in the order of `dump`).
// The real splits (real-train, real-validation) are people's characters from the collection's folder,
// `--unipen=<dir>` anywhere among the arguments, else $INK_UNIPEN_DIR, else the shared data beside the
// repository. Their dump holds only the classes the collection has, `per class` records each (every
// character of the class in turn, each pass with other pens; 0: every character once); their eval
// measures every character once (`per class` is not used) and gives the figures per category too.
// `--dense=<share>` anywhere among the arguments of dump or eval reads that share of the samples
// again with a dense pen along the same path (CharSampler::setDenseShare; 0 without it).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "math/model/char_eval.h"
#include "math/model/char_samples.h"
#include "tools/ink/real_chars.h"
#include "charengine/mhw_dbn.h"
#include "charengine/mhw_recog_lib.h"
#include "charengine/testing/synthetic_glyphs.h"
#include "charengine/writer/mhw_model_writer.h"
#include "tools/ink/writer.h"

namespace {

using mhw_model::Split;

int usage() {
  std::fprintf(stderr,
               "usage: mhw_model_tool dump <split> <per class> <seed> <out> [threads]\n"
               "       mhw_model_tool write <array dir> <library out> <dbn out>\n"
               "       mhw_model_tool eval <library> <dbn> <split> <per class> <seed> [threads] [float top-1]\n"
               "a split is train, validation, held-out, writer-train, writer-validation, writer-held-out,\n"
               "font-train, font-validation or font-train-more (these need the fonts of scripts/setup-training),\n"
               "real-train or real-validation (--unipen=<dir>: the real characters' folder);\n"
               "--dense=<share>: that share of the samples read again by a dense pen\n");
  return 2;
}

double g_denseShare = 0;

// Takes `--dense=<share>` out of the arguments; false when its value is not a share.
bool takeDenseArgument(int* argc, char** argv) {
  int kept = 0;
  bool ok = true;
  for (int i = 0; i < *argc; ++i) {
    if (std::strncmp(argv[i], "--dense=", 8) == 0) {
      char* end = nullptr;
      g_denseShare = std::strtod(argv[i] + 8, &end);
      ok = ok && end != argv[i] + 8 && *end == '\0' && g_denseShare >= 0 && g_denseShare <= 1;
      continue;
    }
    argv[kept++] = argv[i];
  }
  *argc = kept;
  return ok;
}

bool loadSampler(mhw_model::CharSampler* sampler, Split split) {
  sampler->setDenseShare(g_denseShare);
  std::string error;
  if (!sampler->load(&error)) {
    std::fprintf(stderr, "glyph library: %s\n", error.c_str());
    return false;
  }
  if (mhw_model::isReal(split) && !sampler->loadReal(split, ink::realCharsDir(INK_UNIPEN_DIR), &error)) {
    std::fprintf(stderr, "real characters: %s\n", error.c_str());
    return false;
  }
  return true;
}

int dump(int argc, char** argv) {
  Split split;
  if (argc < 6 || !mhw_model::parseSplit(argv[2], &split)) return usage();
  if (!mhw_model::fontsInstalledFor(split)) return 1;  // else font samples would quietly be library forms
  const uint32_t perClass = static_cast<uint32_t>(std::stoul(argv[3]));
  const uint64_t seed = std::stoull(argv[4]);
  const unsigned threads = argc > 6 ? static_cast<unsigned>(std::stoul(argv[6])) : 3;
  mhw_model::CharSampler sampler;
  if (!loadSampler(&sampler, split)) return 1;
  const size_t classes = mhw_model::recognizerCodes().size();
  // Each record's (class, sample).
  const std::vector<std::pair<size_t, uint32_t>> order = mhw_model::sampleOrder(sampler, split, perClass);
  const size_t total = order.size();
  constexpr size_t kRecord = 4 + 784;
  std::vector<uint8_t> records(total * kRecord, 0);
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < std::max(1u, threads); ++t) {
    workers.emplace_back([&, t] {
      for (size_t i = t; i < total; i += std::max(1u, threads)) {
        int strokes = 0;
        const auto [cls, k] = order[i];
        const auto ink = sampler.ink(cls, split, k, seed, &strokes);
        uint8_t* r = &records[i * kRecord];
        if (!mhw_test::sampleFeatures(ink, r + 4)) {
          std::memset(r + 4, 0, 784);
          strokes = 0;
        }
        const uint16_t c = static_cast<uint16_t>(cls), s = static_cast<uint16_t>(strokes);
        std::memcpy(r, &c, 2);
        std::memcpy(r + 2, &s, 2);
      }
    });
  }
  for (auto& w : workers) w.join();
  std::ofstream out(argv[5], std::ios::binary);
  const uint32_t header[4] = {0x4657484Du /* "MHWF" */, static_cast<uint32_t>(total), perClass,
                              static_cast<uint32_t>(classes)};
  out.write(reinterpret_cast<const char*>(header), sizeof header);
  out.write(reinterpret_cast<const char*>(records.data()), static_cast<std::streamsize>(records.size()));
  if (!out) {
    std::fprintf(stderr, "cannot write %s\n", argv[5]);
    return 1;
  }
  std::printf("%zu samples of %zu classes written to %s\n", total, classes, argv[5]);
  return 0;
}

// Arrays the training scripts leave: <name>.bin, raw little-endian values; scalars in meta_*.txt.
class Arrays {
 public:
  explicit Arrays(std::string dir) : dir_(std::move(dir)) {
    for (const char* name : {"/meta_library.txt", "/meta_dbn.txt"}) {
      std::ifstream meta(dir_ + name);
      std::string key;
      long long value;
      while (meta >> key >> value) meta_[key] = value;
    }
  }
  bool ok() const { return ok_; }
  long long scalar(const std::string& key) {
    auto it = meta_.find(key);
    if (it == meta_.end()) {
      std::fprintf(stderr, "the meta files lack %s\n", key.c_str());
      ok_ = false;
      return 0;
    }
    return it->second;
  }
  template <typename T>
  std::vector<T> array(const std::string& name, size_t count) {
    std::vector<T> v(count);
    std::ifstream in(dir_ + "/" + name + ".bin", std::ios::binary | std::ios::ate);
    if (!in || static_cast<size_t>(in.tellg()) != count * sizeof(T)) {
      std::fprintf(stderr, "%s.bin missing or not %zu values\n", name.c_str(), count);
      ok_ = false;
      return v;
    }
    in.seekg(0);
    in.read(reinterpret_cast<char*>(v.data()), static_cast<std::streamsize>(count * sizeof(T)));
    return v;
  }

 private:
  std::string dir_;
  std::map<std::string, long long> meta_;
  bool ok_ = true;
};

bool writeFile(const std::string& path, const std::vector<uint32_t>& words) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(words.data()), static_cast<std::streamsize>(words.size() * 4));
  return static_cast<bool>(out);
}

mhw::RecogLibraryModel libraryModel(Arrays& a) {
  const std::vector<uint16_t>& codes = mhw_model::recognizerCodes();
  const size_t n = codes.size();
  mhw::RecogLibraryModel lib;
  lib.type = 16;
  const size_t e = static_cast<size_t>(a.scalar("E")), h = static_cast<size_t>(a.scalar("H"));
  const size_t p = static_cast<size_t>(a.scalar("P")), k = static_cast<size_t>(a.scalar("K"));
  const size_t m = static_cast<size_t>(a.scalar("M"));
  lib.reducedDim = static_cast<int16_t>(e);
  lib.centreDim = static_cast<int16_t>(h);
  lib.subspaceCount = static_cast<int16_t>(e);  // no refinement section
  lib.classCodes = codes;
  lib.classMasks = a.array<int32_t>("class_masks", n);
  lib.protoClass = a.array<uint16_t>("proto_class", p);
  lib.plainProtos = a.array<int8_t>("protos", p * e);
  lib.transform8 = a.array<int8_t>("transform", e * 784);
  lib.transformDivisor = static_cast<int16_t>(a.scalar("divisor"));
  lib.transformOffset = static_cast<int16_t>(a.scalar("offset"));
  lib.plainCentres = a.array<int8_t>("centres", k * h);
  lib.clusterMasks = a.array<int32_t>("cluster_masks", k);
  lib.clusterStarts = a.array<int32_t>("cluster_starts", k + 1);
  lib.members = a.array<uint16_t>("members", m);
  return lib;
}

mhw::DbnModel dbnModel(Arrays& a) {
  const std::vector<uint16_t>& codes = mhw_model::recognizerCodes();
  const size_t n = codes.size();
  mhw::DbnModel dbn;
  dbn.hidden1 = static_cast<int16_t>(a.scalar("H1"));
  dbn.hidden2 = static_cast<int16_t>(a.scalar("H2"));
  dbn.hidden3 = static_cast<int16_t>(a.scalar("H3"));
  dbn.codes = codes;
  const size_t h1 = dbn.hidden1, h2 = dbn.hidden2, h3 = dbn.hidden3;
  dbn.w1 = a.array<int16_t>("w1", 784 * h1);
  dbn.b1 = a.array<int16_t>("b1", h1);
  dbn.w2 = a.array<int16_t>("w2", h1 * h2);
  dbn.b2 = a.array<int16_t>("b2", h2);
  dbn.w3 = a.array<int16_t>("w3", h2 * h3);
  dbn.b3 = a.array<int16_t>("b3", h3);
  dbn.w4 = a.array<int16_t>("w4", h3 * n);
  dbn.b4 = a.array<int16_t>("b4", n);
  for (int i = 0; i < 4; ++i) {
    dbn.inputScales[i] = static_cast<int32_t>(a.scalar("A" + std::to_string(i + 1)));
    dbn.biasScales[i] = static_cast<int32_t>(a.scalar("B" + std::to_string(i + 1)));
  }
  return dbn;
}

// A block path of "-" skips that block.
int write(int argc, char** argv) {
  if (argc < 5) return usage();
  Arrays a(argv[2]);
  const std::string libraryPath = argv[3], dbnPath = argv[4];
  if (libraryPath != "-") {
    const mhw::RecogLibraryModel model = libraryModel(a);
    if (!a.ok()) return 1;
    const std::vector<uint32_t> block = mhw::writeRecogLibrary(model);
    MHW_RECOG_LIB_INFO info{};
    const int result = PrepareRecogLibrary(block.data(), &info);
    std::printf("library: %zu bytes, binder %d\n", block.size() * 4, result);
    if (result != 100 || !writeFile(libraryPath, block)) return 1;
  }
  if (dbnPath != "-") {
    const mhw::DbnModel model = dbnModel(a);
    if (!a.ok()) return 1;
    const std::vector<uint32_t> block = mhw::writeDbn(model);
    MHW_DBN_LIB_INFO info{};
    const int result = PrepareRecogLibraryDBN(block.data(), &info);
    std::printf("DBN: %zu bytes, binder %d\n", block.size() * 4, result);
    if (result != 100 || !writeFile(dbnPath, block)) return 1;
  }
  return 0;
}

std::string codeName(uint16_t code) {
  char buf[16];
  if (code >= 0x21 && code < 0x7F) std::snprintf(buf, sizeof buf, "'%c'", static_cast<char>(code));
  else std::snprintf(buf, sizeof buf, "U+%04X", code);
  return buf;
}

// The eight small letters whose capital has the same shape: alone, without a line to size them
// against, nobody can tell their case.
bool sameShapeOtherCase(uint16_t truth, uint16_t answer) {
  static const std::string kLetters = "cosuvwxz";
  const auto lower = [](uint16_t c) { return c >= 'A' && c <= 'Z' ? static_cast<uint16_t>(c + 32) : c; };
  return truth != answer && lower(truth) == lower(answer) && kLetters.find(static_cast<char>(lower(truth))) != std::string::npos;
}

// Real characters by category: top-1 as the case stands, top-1 with the same-shape pairs' case
// let go, top-10.
void reportReal(const char* name, const mhw_model::RealResult& real, const std::vector<mhw_model::Ranked>& ranked) {
  const mhw_model::SplitResult& r = real.result;
  std::printf("%s by category (top-1 / top-1 with c o s u v w x z either case / top-10):\n", name);
  for (int c = -1; c < ink::kRealCategoryCount; ++c) {
    long n = 0, top1 = 0, folded = 0, top10 = 0;
    for (size_t i = 0; i < r.truth.size(); ++i) {
      if (c >= 0 && static_cast<int>(real.category[i]) != c) continue;
      ++n;
      const uint16_t first = ranked[i].codes[0];
      top1 += first == r.truth[i];
      folded += first == r.truth[i] || sameShapeOtherCase(r.truth[i], first);
      top10 += std::find(ranked[i].codes, ranked[i].codes + mhw_model::kListLength, r.truth[i]) !=
               ranked[i].codes + mhw_model::kListLength;
    }
    if (n == 0) continue;
    std::printf("  %-8s %6ld: %6.2f %% / %6.2f %% / %6.2f %%\n",
                c < 0 ? "all" : ink::realCategoryName(static_cast<ink::RealCategory>(c)), n, 100.0 * top1 / n,
                100.0 * folded / n, 100.0 * top10 / n);
  }
}

void report(const char* name, const mhw_model::SplitResult& r, const std::vector<mhw_model::Ranked>& ranked) {
  size_t failed = 0;
  std::map<std::pair<uint16_t, uint16_t>, int> confusions;
  for (size_t i = 0; i < r.truth.size(); ++i) {
    if (ranked[i].codes[0] == 0xFFFF) ++failed;
    else if (ranked[i].codes[0] != r.truth[i]) ++confusions[{r.truth[i], ranked[i].codes[0]}];
  }
  std::printf("%s: top-1 %.2f %%, top-10 %.2f %% of %zu (no answer %zu)\n", name,
              100.0 * mhw_model::topN(r.truth, ranked, 1), 100.0 * mhw_model::topN(r.truth, ranked, 10),
              r.truth.size(), failed);
  std::vector<std::pair<int, std::pair<uint16_t, uint16_t>>> order;
  for (const auto& [pair, count] : confusions) order.push_back({count, pair});
  std::sort(order.rbegin(), order.rend());
  // Top-1 by kind of class: the font splits cover digits, letters and ASCII signs with fonts.
  const char* kKinds[] = {"digits", "a-z", "A-Z", "ASCII signs", "Greek", "others"};
  size_t right[6] = {}, total[6] = {};
  for (size_t i = 0; i < r.truth.size(); ++i) {
    const uint16_t c = r.truth[i];
    const int kind = c >= '0' && c <= '9' ? 0 : c >= 'a' && c <= 'z' ? 1 : c >= 'A' && c <= 'Z' ? 2 : c < 0x80 ? 3
                     : c >= 0x391 && c <= 0x3C9 ? 4 : 5;
    ++total[kind];
    right[kind] += ranked[i].codes[0] == c;
  }
  std::printf("  top-1 by kind:");
  for (int k = 0; k < 6; ++k)
    if (total[k] > 0) std::printf(" %s %.2f %% (%zu)", kKinds[k], 100.0 * right[k] / total[k], total[k]);
  std::printf("\n");
  std::printf("  main confusions (truth -> answer: count):");
  for (size_t i = 0; i < order.size() && i < 12; ++i)
    std::printf(" %s->%s:%d", codeName(order[i].second.first).c_str(), codeName(order[i].second.second).c_str(),
                order[i].first);
  std::printf("\n");
  // The digits' own: their few samples never reach the list above, and their goal is the highest.
  std::printf("  digits' main confusions:");
  int shown = 0;
  for (size_t i = 0; i < order.size() && shown < 12; ++i) {
    const uint16_t truth = order[i].second.first;
    if (truth < '0' || truth > '9') continue;
    std::printf(" %s->%s:%d", codeName(truth).c_str(), codeName(order[i].second.second).c_str(), order[i].first);
    ++shown;
  }
  std::printf("\n");
}

int eval(int argc, char** argv) {
  Split split;
  if (argc < 7 || !mhw_model::parseSplit(argv[4], &split)) return usage();
  if (!mhw_model::fontsInstalledFor(split)) return 1;  // else font samples would quietly be library forms
  const std::vector<uint32_t> library = mhw_model::readBlock(argv[2]);
  const std::vector<uint32_t> dbn = mhw_model::readBlock(argv[3]);
  for (int i : {2, 3}) {
    if (std::string(argv[i]) != "-" && (i == 2 ? library : dbn).empty()) {
      std::fprintf(stderr, "cannot read the block %s\n", argv[i]);
      return 1;
    }
  }
  const uint32_t perClass = static_cast<uint32_t>(std::stoul(argv[5]));
  const uint64_t seed = std::stoull(argv[6]);
  const unsigned threads = argc > 7 ? static_cast<unsigned>(std::stoul(argv[7])) : 3;
  mhw_model::Classifiers check(library, dbn);
  std::printf("start-up: prototype area %d bytes -> %d, DBN area %d bytes -> %d\n", mhw_model::prototypeAreaBytes(),
              check.libraryStart(), mhw_model::dbnAreaBytes(), check.dbnStart());
  if ((!library.empty() && check.libraryStart() != 0) || (!dbn.empty() && check.dbnStart() != 0)) return 1;
  mhw_model::CharSampler sampler;
  if (!loadSampler(&sampler, split)) return 1;
  mhw_model::RealResult real;
  if (mhw_model::isReal(split)) real = mhw_model::recognizeReal(sampler, library, dbn, split, seed, threads);
  else real.result = mhw_model::recognizeSplit(sampler, library, dbn, split, perClass, seed, threads);
  const mhw_model::SplitResult& r = real.result;
  if (!library.empty()) report("prototype classifier", r, r.prototype);
  if (!dbn.empty()) report("DBN classifier", r, r.dbn);
  if (mhw_model::isReal(split)) {
    if (!library.empty()) reportReal("prototype classifier", real, r.prototype);
    if (!dbn.empty()) reportReal("DBN classifier", real, r.dbn);
  }
  // Distances are handed on in 16 bits: a 65,535 in the first ten loses their order.
  size_t saturated = 0, listed = 0;
  for (const auto& p : r.prototype)
    for (int k = 0; k < mhw_model::kListLength && p.codes[k] != 0xFFFF; ++k, ++listed) saturated += p.values[k] == 65535;
  std::printf("prototype distances reported as 65535: %zu of %zu (%.3f %%)\n", saturated, listed,
              listed ? 100.0 * saturated / listed : 0.0);
  if (argc > 8 && !dbn.empty()) {
    std::ifstream in(argv[8], std::ios::binary);
    std::vector<uint16_t> floatTop(r.truth.size());
    if (!in.read(reinterpret_cast<char*>(floatTop.data()), static_cast<std::streamsize>(floatTop.size() * 2))) {
      std::fprintf(stderr, "%s does not hold %zu class indexes\n", argv[8], floatTop.size());
      return 1;
    }
    const std::vector<uint16_t>& codes = mhw_model::recognizerCodes();
    size_t agree = 0;
    for (size_t i = 0; i < floatTop.size(); ++i) agree += floatTop[i] < codes.size() && codes[floatTop[i]] == r.dbn[i].codes[0];
    std::printf("DBN top-1 agreement, integer engine against float network: %.2f %%\n",
                100.0 * agree / static_cast<double>(floatTop.size()));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  argc = ink::takeUnipenArgument(argc, argv);  // --unipen=<dir> may stand anywhere
  if (!takeDenseArgument(&argc, argv)) {
    std::fprintf(stderr, "--dense takes a share from 0 to 1\n");
    return 2;
  }
  if (argc < 2) return usage();
  const std::string command = argv[1];
  if (command == "dump") return dump(argc, argv);
  if (command == "write") return write(argc, argv);
  if (command == "eval") return eval(argc, argv);
  return usage();
}
