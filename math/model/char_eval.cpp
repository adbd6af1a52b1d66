// Recognition of sampled characters through the engine's entry points.
#include "math/model/char_eval.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <thread>

#include "charengine/mhw_dbn.h"
#include "charengine/mhw_engine.h"
#include "math/core/hmc_engine.h"

namespace mhw_model {

// Reads a whole file as 32-bit words in the host's byte order. A missing, empty or partly read
// file, or one whose size is not a multiple of 4, gives an empty vector, so 12 bytes become 3
// words and 10 bytes none. The Classifiers constructor takes an empty block to mean that this
// classifier is not started.
std::vector<uint32_t> readBlock(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return {};
  // The stream was opened at its end, so the position is the file size; a failed query gives -1
  // and is refused with the empty file.
  const std::streamoff bytes = in.tellg();
  if (bytes <= 0 || bytes % 4 != 0) return {};
  std::vector<uint32_t> words(static_cast<size_t>(bytes / 4));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(words.data()), bytes)) return {};
  return words;
}

int32_t prototypeAreaBytes() { return HMC_CHAR_AREA_BYTES; }

// The size is measured once and kept. Initialization of a local static is thread-safe, which
// matters because the workers of recognizeSamples construct their classifiers at the same time.
int32_t dbnAreaBytes() {
  // The engine block's DBN region, less what aligning it for this host's pointers costs.
  static const int32_t bytes = [] {
    // A zeroed scratch block, in 64-bit words for alignment and rounded up to hold the whole
    // engine. It is freed when the lambda returns; only the size survives.
    std::vector<uint64_t> block((sizeof(HMC_ENGINE) + 7) / 8);
    int32_t size = 0;
    hmcDbnWorkArea(reinterpret_cast<HMC_ENGINE*>(block.data()), &size);
    return size;
  }();
  return bytes;
}

// Starts each classifier whose block is not empty, in a work area of its own. A failed start is
// not reported here: its code is kept, and the recognition method answers -1 because of it.
Classifiers::Classifiers(const std::vector<uint32_t>& library, const std::vector<uint32_t>& dbn) {
  if (!library.empty()) {
    // The byte size is rounded up to units of eight, so 13 bytes would take 2 units; the engine is
    // told the unrounded size.
    libraryArea_.assign((prototypeAreaBytes() + 7) / 8, 0);
    auto* area = reinterpret_cast<MHW_GLOBAL_PARAMETER_SET*>(libraryArea_.data());
    libraryStart_ = WTRecognizeInitEx(area, prototypeAreaBytes(), library.data(), 0, 0, 2400, 2400);
    // Range and speed are stored in the work area, so they are set only once the start has
    // succeeded.
    if (libraryStart_ == 0) {
      WTSetRange(-1, area);
      WTSetSpeed(0, area);
    }
  }
  if (!dbn.empty()) {
    dbnArea_.assign((dbnAreaBytes() + 7) / 8, 0);
    dbnStart_ = WTRecognizeInitdbn(reinterpret_cast<MHW_GLOBAL_PARAMETER_SET*>(dbnArea_.data()), dbnAreaBytes(),
                                   dbn.data());
  }
}

namespace {

// WTNormData converts in place; the result is read as character pairs.
std::vector<MHW_INK_POINT> normalized(const std::vector<MHW_INK_POINT>& ink, MHW_GLOBAL_PARAMETER_SET* area,
                                      int32_t* pairs) {
  // The conversion overwrites its input, and the caller gives the same ink to both classifiers, so
  // it works on a copy.
  std::vector<MHW_INK_POINT> copy = ink;
  WTNormData(copy.data(), static_cast<int32_t>(copy.size()), area);
  const auto* p = reinterpret_cast<const MHW_CHAR_POINT*>(copy.data());
  // Counts up to the closing pair (255, 255), which is included in the result: five pairs before
  // it give 6. The scan has no other bound, so it relies on the conversion having written that
  // pair.
  int32_t n = 0;
  while (!(p[n].x == 255 && p[n].y == 255)) ++n;
  *pairs = n + 1;
  // The vector keeps its original length although the pairs fill only its front, hence the
  // separate count.
  return copy;
}

}  // namespace

Ranked Classifiers::prototype(const std::vector<MHW_INK_POINT>& ink) {
  Ranked r;
  // Slots that receive no candidate keep 0xFFFF, which lets topN read the list without knowing how
  // many were filled.
  std::fill(std::begin(r.codes), std::end(r.codes), 0xFFFF);
  if (libraryStart_ != 0) {
    r.result = -1;
    return r;
  }
  auto* area = reinterpret_cast<MHW_GLOBAL_PARAMETER_SET*>(libraryArea_.data());
  int32_t pairs = 0;
  std::vector<MHW_INK_POINT> data = normalized(ink, area, &pairs);
  // The recognizer writes codes and values straight into the result, at most kListLength of them.
  r.result = WTRecognizeEx2(reinterpret_cast<MHW_CHAR_POINT*>(data.data()), 0, pairs, kListLength, r.codes, r.values,
                            0, 0, area);
  return r;
}

Ranked Classifiers::dbn(const std::vector<MHW_INK_POINT>& ink) {
  Ranked r;
  std::fill(std::begin(r.codes), std::end(r.codes), 0xFFFF);
  if (dbnStart_ != 0) {
    r.result = -1;
    return r;
  }
  auto* area = reinterpret_cast<MHW_GLOBAL_PARAMETER_SET*>(dbnArea_.data());
  int32_t pairs = 0;
  std::vector<MHW_INK_POINT> data = normalized(ink, area, &pairs);
  r.result = RecognizeOneCharacterDBN(area, reinterpret_cast<MHW_CHAR_POINT*>(data.data()), pairs, 0);
  // This recognizer leaves its candidates in the work area, where they are copied from only after
  // a result of 100. Any other result leaves the list at 0xFFFF. The copy stops at the shorter of
  // the list and the candidate count.
  for (int k = 0; r.result == 100 && k < kListLength && k < area->candidateCount; ++k) {
    r.codes[k] = area->candidates[k].code;
    r.values[k] = area->candidates[k].value;
  }
  return r;
}

namespace {

// The samples in `order` recognized by both classifiers on `threads` threads; with `categories`, each
// real sample's category too.
SplitResult recognizeSamples(const CharSampler& sampler, const std::vector<uint32_t>& library,
                             const std::vector<uint32_t>& dbn, Split split,
                             const std::vector<std::pair<size_t, uint32_t>>& order, uint64_t seed, unsigned threads,
                             std::vector<ink::RealCategory>* categories) {
  const std::vector<uint16_t>& codes = recognizerCodes();
  SplitResult out;
  // All vectors get their final size before a thread starts. Each worker then writes only the
  // elements of its own samples, so no lock is needed.
  out.truth.resize(order.size());
  out.prototype.resize(order.size());
  out.dbn.resize(order.size());
  if (categories != nullptr) categories->resize(order.size());
  // Zero threads would start no worker and leave every result unset.
  threads = std::max(1u, threads);
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < threads; ++t) {
    workers.emplace_back([&, t] {
      // Recognition works inside the classifiers' areas, so each thread needs a set of its own.
      Classifiers classifiers(library, dbn);
      // Samples are dealt out in turn: with 3 threads and 8 samples, thread 1 takes 1, 4 and 7.
      // Results are stored under the sample's index, so their order does not depend on the number
      // of threads.
      for (size_t i = t; i < order.size(); i += threads) {
        const auto [c, k] = order[i];
        const std::vector<MHW_INK_POINT> ink = sampler.ink(c, split, k, seed);
        out.truth[i] = codes[c];
        // Asked only for real splits: realCategory takes the index modulo the class's number of
        // real characters, and sampleOrder lists no class without any for such a split.
        if (categories != nullptr) (*categories)[i] = sampler.realCategory(c, k);
        out.prototype[i] = classifiers.prototype(ink);
        out.dbn[i] = classifiers.dbn(ink);
      }
    });
  }
  // The workers refer to locals of this function, so all of them must end before it returns.
  for (auto& w : workers) w.join();
  return out;
}

}  // namespace

SplitResult recognizeSplit(const CharSampler& sampler, const std::vector<uint32_t>& library,
                           const std::vector<uint32_t>& dbn, Split split, uint32_t perClass, uint64_t seed,
                           unsigned threads) {
  return recognizeSamples(sampler, library, dbn, split, sampleOrder(sampler, split, perClass), seed, threads, nullptr);
}

RealResult recognizeReal(const CharSampler& sampler, const std::vector<uint32_t>& library,
                         const std::vector<uint32_t>& dbn, Split split, uint64_t seed, unsigned threads) {
  RealResult out;
  // A count of 0 per class takes each real character once. With a split that is not real it would
  // give an empty order.
  out.result = recognizeSamples(sampler, library, dbn, split, sampleOrder(sampler, split, 0), seed, threads,
                                &out.category);
  return out;
}

// The share of samples whose true code is among the first n candidates. It needs one ranked entry
// per truth and an n no larger than the candidate list. A sample without candidates stays in the
// divisor as a miss, so 3 hits in 4 samples give 0.75.
double topN(const std::vector<uint16_t>& truth, const std::vector<Ranked>& ranked, int n) {
  if (truth.empty()) return 0.0;
  size_t hits = 0;
  for (size_t i = 0; i < truth.size(); ++i)
    hits += std::find(ranked[i].codes, ranked[i].codes + n, truth[i]) != ranked[i].codes + n;
  return static_cast<double>(hits) / static_cast<double>(truth.size());
}

}  // namespace mhw_model
