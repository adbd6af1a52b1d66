// Recognition of sampled characters through the real binders and the engine's entry points, as the
// symbol scoring calls them: WTNormData, then WTRecognizeEx2 on a prototype area of the engine
// block's size, and RecognizeOneCharacterDBN on a DBN area of the size the engine block leaves it.
#ifndef MATH_MODEL_CHAR_EVAL_H
#define MATH_MODEL_CHAR_EVAL_H

#include <cstdint>
#include <string>
#include <vector>

#include "math/model/char_samples.h"
#include "charengine/mhw_records.h"

namespace mhw_model {

// A model block as a file holds it, in 32-bit words so that it starts 4-aligned. Empty on failure.
std::vector<uint32_t> readBlock(const std::string& path);

constexpr int kListLength = 10;

struct Ranked {
  int result = 0;                  // the classifier's result (0 from WTRecognizeEx2, 100 from the DBN)
  uint16_t codes[kListLength] = {};  // 0xFFFF past the end of the list
  uint16_t values[kListLength] = {};
};

// Both classifiers started on their blocks; either block may be empty (that classifier is skipped).
// The work areas point into the blocks, which must outlive the object.
class Classifiers {
 public:
  // The start-up result codes (0 = started) of each classifier; -1 when its block is empty.
  Classifiers(const std::vector<uint32_t>& library, const std::vector<uint32_t>& dbn);
  int libraryStart() const { return libraryStart_; }
  int dbnStart() const { return dbnStart_; }

  // One character, each classifier on its own copy of the ink. Not reentrant: one object per thread.
  Ranked prototype(const std::vector<MHW_INK_POINT>& ink);
  Ranked dbn(const std::vector<MHW_INK_POINT>& ink);

 private:
  std::vector<uint64_t> libraryArea_, dbnArea_;
  int libraryStart_ = -1, dbnStart_ = -1;
};

// The work-area sizes the engine block gives the two classifiers on this host.
int32_t prototypeAreaBytes();
int32_t dbnAreaBytes();

// One split's samples (not a real split's) recognized by both classifiers: sample i is class i / perClass.
struct SplitResult {
  std::vector<uint16_t> truth;  // class codes
  std::vector<Ranked> prototype, dbn;
};
SplitResult recognizeSplit(const CharSampler& sampler, const std::vector<uint32_t>& library,
                           const std::vector<uint32_t>& dbn, Split split, uint32_t perClass, uint64_t seed,
                           unsigned threads);

// The real characters of the sampler's loaded real split, each once, recognized by both classifiers;
// category[i] is sample i's category of the collection.
struct RealResult {
  SplitResult result;
  std::vector<ink::RealCategory> category;
};
RealResult recognizeReal(const CharSampler& sampler, const std::vector<uint32_t>& library,
                         const std::vector<uint32_t>& dbn, Split split, uint64_t seed, unsigned threads);

// Share of samples whose truth is among the first n codes.
double topN(const std::vector<uint16_t>& truth, const std::vector<Ranked>& ranked, int n);

}  // namespace mhw_model

#endif  // MATH_MODEL_CHAR_EVAL_H
