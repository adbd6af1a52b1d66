// Serialises model descriptions into the engine's block formats.
#include "charengine/writer/mhw_model_writer.h"

#include <cstring>

namespace mhw {
namespace {

// Builds each model block as a flat byte buffer, then hands it out as 32-bit words. Both writers
// first put a zero word, append header and sections in a fixed order, and let finish() overwrite
// that word with the block's size. Arrays go out without a length of their own, so their sizes
// have to agree with the counts and dimensions written beside them.
class BlockWriter {
 public:
  template <typename T>
  void put(T value) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));  // the engine's targets are little-endian, like this host
    out_.insert(out_.end(), bytes, bytes + sizeof(T));
  }
  template <typename T>
  void putAll(const std::vector<T>& values) {
    for (const T& v : values) put(v);
  }
  void pad() {
    while (out_.size() % 4 != 0) out_.push_back(0);
  }
  // Padding comes first so that the size counts it: 10 bytes become 12, the first word holds 12,
  // and three words return. The buffer must already hold the 4-byte placeholder.
  std::vector<uint32_t> finish() {
    pad();
    const uint32_t size = static_cast<uint32_t>(out_.size());
    std::memcpy(out_.data(), &size, 4);
    std::vector<uint32_t> words(out_.size() / 4);
    std::memcpy(words.data(), out_.data(), out_.size());
    return words;
  }

 private:
  std::vector<unsigned char> out_;
};

int absInt(int v) { return v < 0 ? -v : v; }

}  // namespace

std::vector<uint32_t> writeRecogLibrary(const RecogLibraryModel& s) {
  BlockWriter w;
  w.put<uint32_t>(0);  // size, filled in at the end
  w.put<int32_t>(s.type);
  w.put<uint16_t>(784);
  w.put<int16_t>(s.reducedDim);
  w.put<int16_t>(s.centreDim);
  w.put<int16_t>(s.subspaceCount);
  w.put<uint16_t>(static_cast<uint16_t>(s.classCodes.size()));
  w.put<uint16_t>(static_cast<uint16_t>(s.protoClass.size()));
  w.putAll(s.classCodes);
  w.pad();
  w.putAll(s.classMasks);
  w.putAll(s.protoClass);
  w.pad();
  // The sign of reducedDim picks the form, a codebook with coded prototypes when negative, and its
  // magnitude is the dimension compared further down. centreDim picks the form of the centres the
  // same way.
  if (s.reducedDim < 0) {
    w.putAll(s.protoCodebook);
    w.putAll(s.codedProtos);
  } else {
    w.putAll(s.plainProtos);
  }
  w.pad();
  // The divisor exists for these two types alone. It and the offset follow the matrix directly,
  // with padding after the offset.
  if (s.type == 13 || s.type == 16) {
    w.putAll(s.transform8);
    w.put<int16_t>(s.transformDivisor);
  } else {
    w.putAll(s.transform16);
  }
  w.put<int16_t>(s.transformOffset);
  w.pad();
  w.put<int16_t>(static_cast<int16_t>(s.clusterCount()));
  w.pad();
  w.put<int32_t>(static_cast<int32_t>(s.members.size()));
  if (s.centreDim < 0) {
    w.putAll(s.centreCodebook);
    w.putAll(s.codedCentres);
  } else {
    w.putAll(s.plainCentres);
  }
  w.pad();
  w.putAll(s.clusterMasks);
  w.putAll(s.clusterStarts);
  w.putAll(s.members);
  const int absE = absInt(s.reducedDim);
  // With reducedDim -40, a subspaceCount of 8 writes these sections, while 0 or 40 falls through
  // to the mixture test. A model that describes both gets the subspace part.
  if (s.subspaceCount > 0 && s.subspaceCount < absE) {
    w.pad();
    w.putAll(s.classMeans);
    w.pad();
    w.putAll(s.eigenWeights);
    w.pad();
    w.putAll(s.eigenvectors);
    w.pad();
    w.putAll(s.classConstants);
    w.pad();
    w.put<int16_t>(s.subspaceScaleV);
    w.pad();
    w.put<uint16_t>(s.subspaceScaleW);
    w.pad();
    w.put<float>(s.subspaceDivisorX);
  } else if (s.mixtureDim != 0) {
    uint16_t total = 0;
    for (uint16_t c : s.componentCounts) total = static_cast<uint16_t>(total + c);
    w.put<int16_t>(s.mixtureDim);  // right after the member list, unpadded
    w.put<uint16_t>(total);
    w.putAll(s.componentCounts);
    w.pad();
    // Start index of each entry's components: counts 2, 3, 1 give a total of 6 and starts 0, 2, 5.
    // The sum must fit 16 bits or it wraps.
    uint16_t running = 0;
    for (uint16_t c : s.componentCounts) {
      w.put<uint16_t>(running);
      running = static_cast<uint16_t>(running + c);
    }
    w.pad();
    w.putAll(s.means);
    w.pad();
    w.putAll(s.deviations);
    w.pad();
    w.putAll(s.weights);
    if (s.mixtureDim < 0) {
      w.pad();
      w.putAll(s.projections);
      w.pad();
      w.putAll(s.projectionDivisors);
    }
  }
  return w.finish();
}

std::vector<uint32_t> writeDbn(const DbnModel& s) {
  BlockWriter w;
  const int16_t n = static_cast<int16_t>(s.codes.size());
  w.put<uint32_t>(0);
  w.put<int16_t>(784);
  w.put<int16_t>(s.hidden1);
  w.put<int16_t>(s.hidden2);
  w.put<int16_t>(s.hidden3);
  w.put<int16_t>(n);
  // A negative classCountAgain repeats n; zero or more is written as given, even where it differs
  // from the number of codes.
  w.put<int16_t>(s.classCountAgain < 0 ? n : s.classCountAgain);
  w.putAll(s.codes);
  // Weights and biases alternate layer by layer, each section starting on a 4-byte boundary.
  for (const std::vector<int16_t>* section : {&s.w1, &s.b1, &s.w2, &s.b2, &s.w3, &s.b3, &s.w4, &s.b4}) {
    w.pad();
    w.putAll(*section);
  }
  w.pad();
  for (int32_t a : s.inputScales) w.put(a);
  for (int32_t b : s.biasScales) w.put(b);
  return w.finish();
}

}  // namespace mhw
