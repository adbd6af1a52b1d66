// Writers of the two model block formats of the single-character engine (recognition library and
// DBN), from in-memory descriptions. Tests build small models with them; training tools build the
// shipped ones. The output is exactly what the binders accept: little-endian, sections padded to 4.
#ifndef CHARENGINE_WRITER_MHW_MODEL_WRITER_H
#define CHARENGINE_WRITER_MHW_MODEL_WRITER_H

#include <cstdint>
#include <vector>

namespace mhw {

// A recognition library. Sign conventions follow the block: negative reducedDim means pair-coded
// prototypes (codedProtos with protoCodebook), negative centreDim pair-coded centres.
struct RecogLibraryModel {
  int32_t type = 1;
  int16_t reducedDim = 0;  // E
  int16_t centreDim = 0;   // H
  int16_t subspaceCount = 0;  // G; G == |E| (or negative) means no subspace section
  std::vector<uint16_t> classCodes;
  std::vector<int32_t> classMasks;
  std::vector<uint16_t> protoClass;
  std::vector<int8_t> protoCodebook;  // 512 bytes when E < 0
  std::vector<uint8_t> codedProtos;   // P x |E| / 2 when E < 0
  std::vector<int8_t> plainProtos;    // P x E when E > 0
  std::vector<int8_t> transform8;     // types 13 and 16: E x 784
  int16_t transformDivisor = 1;
  std::vector<int16_t> transform16;   // other types: E x 784
  int16_t transformOffset = 0;
  std::vector<int8_t> centreCodebook;  // 512 bytes when H < 0
  std::vector<uint8_t> codedCentres;   // K x |H| / 2 when H < 0
  std::vector<int8_t> plainCentres;    // K x H when H > 0
  std::vector<int32_t> clusterMasks;   // K
  std::vector<int32_t> clusterStarts;  // K + 1
  std::vector<uint16_t> members;       // M

  // Subspace section, written when 0 < G < |E|.
  std::vector<int8_t> classMeans;       // N x |E|
  std::vector<int16_t> eigenWeights;    // N x G
  std::vector<int8_t> eigenvectors;     // N x G x |E|
  std::vector<int16_t> classConstants;  // N
  int16_t subspaceScaleV = 256;
  uint16_t subspaceScaleW = 127;
  float subspaceDivisorX = 1.0f;

  // Mixture section, written when mixtureDim != 0 (and there is no subspace section).
  int16_t mixtureDim = 0;  // R
  std::vector<uint16_t> componentCounts;  // N
  std::vector<int16_t> means;             // T x |R|
  std::vector<int16_t> deviations;        // T x |R|
  std::vector<int16_t> weights;           // T
  std::vector<int8_t> projections;        // N x |R| x |E| when R < 0
  std::vector<int16_t> projectionDivisors;  // N when R < 0

  int clusterCount() const { return static_cast<int>(clusterMasks.size()); }
};

// A DBN: 784 inputs, three sigmoid hidden layers, N outputs. Weight matrices are row-major with one
// row per input of the layer.
struct DbnModel {
  int16_t hidden1 = 0, hidden2 = 0, hidden3 = 0;
  std::vector<uint16_t> codes;  // N
  std::vector<int16_t> w1, b1, w2, b2, w3, b3, w4, b4;
  int32_t inputScales[4] = {1, 1, 1, 1};
  int32_t biasScales[4] = {1, 1, 1, 1};
  int16_t classCountAgain = -1;  // second copy of N; -1 writes N
};

// Blocks are returned as 32-bit words so that they start on a 4-byte boundary; the byte size is
// words.size() * 4 and is also stored in the block's first word.
std::vector<uint32_t> writeRecogLibrary(const RecogLibraryModel& model);
std::vector<uint32_t> writeDbn(const DbnModel& model);

}  // namespace mhw

#endif  // CHARENGINE_WRITER_MHW_MODEL_WRITER_H
