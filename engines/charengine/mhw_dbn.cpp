// DBN block binding and the network classifier.
#include "charengine/mhw_dbn.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "charengine/mhw_features.h"
#include "charengine/mhw_math.h"
#include "mhw_block_reader.h"
#include "mhw_scratch.h"

namespace {

constexpr int kOk = 100;
constexpr uint32_t kMaxBlockSize = 0x10000000;
constexpr int kMaxClasses = 20000;
constexpr int kOutputsPerPass = 512;  // outputs summed together (their sums stay on the stack)

// part[i] += v * row[i] for i < n. Blocks of 16 have a fixed length, so the compiler uses vector
// operations for them.
void addScaledRow(int32_t* part, const int16_t* row, int32_t v, int n) {
  int i = 0;
  for (; i + 16 <= n; i += 16)
    for (int k = 0; k < 16; ++k) part[i + k] += v * row[i + k];
  for (; i < n; ++i) part[i] += v * row[i];
}

int bindDbn(const void* block, uint64_t available, MHW_DBN_LIB_INFO* info) {
  if (block == nullptr || info == nullptr || reinterpret_cast<uintptr_t>(block) % 4 != 0) return 0;
  std::memset(info, 0, sizeof *info);
  info->type = 16;
  const auto* base = static_cast<const unsigned char*>(block);
  if (available < 4) return -10;
  uint32_t size;
  std::memcpy(&size, base, 4);
  if (size == 0 || size > kMaxBlockSize || size % 4 != 0 || size > available) return -10;
  if (size <= 16) return -20;
  mhw::BlockReader r(base, size, 4);
  int16_t input = 0, h1 = 0, h2 = 0, h3 = 0, n = 0, n2 = 0;  // a size above 16 covers them all
  r.read(&input);
  r.read(&h1);
  r.read(&h2);
  r.read(&h3);
  r.read(&n);
  r.read(&n2);
  if (input != MHW_FEATURES) return -30;
  if (h1 < 1 || h1 > 4095) return -31;
  if (h2 < 1 || h2 > 4095) return -32;
  if (h3 < 1 || h3 > 4095) return -33;
  if (n < 1 || n > kMaxClasses) return -34;
  if (n2 != n) return -35;
  const uint16_t* codes = r.take<uint16_t>(static_cast<uint32_t>(n));
  if (codes == nullptr) return -40;
  struct Section {
    uint64_t count;
    int error;
    const int16_t** out;
  } sections[] = {
      {uint64_t{MHW_FEATURES} * static_cast<uint32_t>(h1), -50, &info->w1},
      {static_cast<uint64_t>(h1), -60, &info->b1},
      {uint64_t{static_cast<uint32_t>(h1)} * static_cast<uint32_t>(h2), -70, &info->w2},
      {static_cast<uint64_t>(h2), -80, &info->b2},
      {uint64_t{static_cast<uint32_t>(h2)} * static_cast<uint32_t>(h3), -90, &info->w3},
      {static_cast<uint64_t>(h3), -100, &info->b3},
      {uint64_t{static_cast<uint32_t>(h3)} * static_cast<uint32_t>(n), -110, &info->w4},
      {static_cast<uint64_t>(n), -120, &info->b4},
  };
  for (Section& s : sections) {
    r.pad();
    if ((*s.out = r.take<int16_t>(s.count)) == nullptr) return s.error;
  }
  r.pad();
  const int32_t* a = r.take<int32_t>(4);
  if (a == nullptr) return -130;
  for (int i = 0; i < 4; ++i)
    if (a[i] < 1) return -140;
  const int32_t* b = r.take<int32_t>(4);
  if (b == nullptr) return -150;  // the block ends before B4
  for (int i = 0; i < 4; ++i)
    if (b[i] < 1) return -160;
  if (r.position() != size) return -150;
  info->inputSize = input;
  info->hidden1 = h1;
  info->hidden2 = h2;
  info->hidden3 = h3;
  info->classCount = n;
  info->classCount2 = n2;
  info->codes = codes;
  info->inputScales = a;
  info->biasScales = b;
  return kOk;
}

// Sigmoid activation in thousandths of the table argument u / 500.
int32_t activate(int64_t u) {
  if (u >= 0) return u < 3820 ? g_psSigmoidLUT[u] : 1000;
  return -u <= 3819 ? 1000 - g_psSigmoidLUT[-u] : 0;
}

int32_t roundedBias(int16_t b, int64_t scale, int32_t biasScale) {
  return static_cast<int32_t>((int64_t{b} * scale + biasScale / 2) / biasScale);
}

}  // namespace

extern "C" {

int PrepareRecogLibraryDBN(const void* block, MHW_DBN_LIB_INFO* info) { return bindDbn(block, UINT64_MAX, info); }

int PrepareRecogLibraryDBNSized(const void* block, size_t available, MHW_DBN_LIB_INFO* info) {
  return bindDbn(block, available, info);
}

int DbnLayerForward(const int16_t* input, int inputCount, const int16_t* weights, int rowCount, int outputCount,
                    int32_t* sums) {
  if (input == nullptr || weights == nullptr || sums == nullptr || inputCount <= 0 || rowCount <= 0 ||
      outputCount <= 0 || inputCount != rowCount)
    return 0;
  // Weights are stored input by input, so the sums are taken row by row: each input's row of
  // weights is read once, in order, and added to every output at once. Integer sums do not depend
  // on their order; 32-bit partial sums over a run of rows stay exact while the run's products,
  // each at most the largest input times 32,768, cannot together pass the 32-bit range, and the
  // runs are added in 64 bits.
  int32_t largest = 0;
  for (int j = 0; j < inputCount; ++j) {
    const int32_t v = input[j] < 0 ? -int32_t{input[j]} : input[j];
    if (v > largest) largest = v;
  }
  const int run = largest == 0 ? inputCount : static_cast<int>(std::min<int64_t>(inputCount, INT32_MAX / (int64_t{largest} * 32768)));
  int64_t total[kOutputsPerPass];
  int32_t part[kOutputsPerPass];
  for (int i0 = 0; i0 < outputCount; i0 += kOutputsPerPass) {
    const int width = std::min(kOutputsPerPass, outputCount - i0);
    std::fill(total, total + width, int64_t{0});
    for (int j0 = 0; j0 < inputCount; j0 += run) {
      std::fill(part, part + width, 0);
      const int end = static_cast<int>(std::min<int64_t>(inputCount, int64_t{j0} + run));
      for (int j = j0; j < end; ++j)
        if (input[j] != 0) addScaledRow(part, weights + static_cast<int64_t>(j) * outputCount + i0, input[j], width);
      for (int i = 0; i < width; ++i) total[i] += part[i];
    }
    for (int i = 0; i < width; ++i)
      sums[i0 + i] = total[i] > INT32_MAX ? INT32_MAX : (total[i] < INT32_MIN ? INT32_MIN : static_cast<int32_t>(total[i]));
  }
  return kOk;
}

int RecognizeOneCharacterDBN(MHW_GLOBAL_PARAMETER_SET* area, MHW_CHAR_POINT* points, int pairCount, int slant) {
  if (area == nullptr || points == nullptr || pairCount < 1 || slant > 45 || slant < -45) return 0;
  mhw::Scratch pieces;
  if (!pieces.open(area)) return -10;
  unsigned char* scratch = pieces.base();
  const int64_t size = pieces.size();
  MHW_DBN_LIB_INFO lib;
  std::memcpy(&lib, area->libInfo.bytes, sizeof lib);
  if (lib.type < 1 || lib.type > 18) return -15;
  if (lib.classCount < 1 || lib.classCount > kMaxClasses || lib.codes == nullptr) return -20;

  // Features, then the character data with its point arrays, then the normalisation work area.
  constexpr int64_t kCharOffset = MHW_FEATURES;  // 784, a multiple of 8
  constexpr int64_t kXOffset = kCharOffset + ((sizeof(MHW_ONLINE_CHAR_DATA) + 7) & ~size_t{7});
  constexpr int64_t kYOffset = kXOffset + MHW_MAX_POINTS;
  constexpr int64_t kWorkOffset = kYOffset + MHW_MAX_POINTS;
  if (size <= kCharOffset) return -30;
  if (size <= kXOffset) return -40;
  if (size <= kWorkOffset) return -50;
  uint8_t* features = scratch;
  auto* charData = reinterpret_cast<MHW_ONLINE_CHAR_DATA*>(scratch + kCharOffset);
  charData->x = scratch + kXOffset;
  charData->y = scratch + kYOffset;
  auto* work = reinterpret_cast<uint16_t*>(scratch + kWorkOffset);
  const int workSize = static_cast<int>(size - kWorkOffset);
  if (NormalizeOnlineCharacter(points, pairCount, slant, charData, work, workSize) != kOk) return -60;
  if (ExtractCharacterFeatures(charData, features, work, workSize) != MHW_FEATURES) return -70;

  // After the features: ranked class indices, their probabilities, the layer sums and layer input.
  const int ck = lib.classCount < int{MHW_MAX_CANDIDATES} ? lib.classCount : int{MHW_MAX_CANDIDATES};
  pieces.skip(kCharOffset);
  auto* ranked = pieces.take<uint16_t>(ck, 2);
  if (ranked == nullptr) return -80;
  auto* probabilities = pieces.take<uint16_t>(ck, 4);
  if (probabilities == nullptr) return -90;
  int64_t widest = MHW_FEATURES;
  for (int v : {int{lib.hidden1}, int{lib.hidden2}, int{lib.hidden3}, int{lib.classCount}})
    if (v > widest) widest = v;
  if (lib.inputSize != MHW_FEATURES || lib.hidden1 < 1 || lib.hidden2 < 1 || lib.hidden3 < 1 ||
      lib.classCount2 != lib.classCount || lib.w1 == nullptr || lib.b1 == nullptr || lib.w2 == nullptr ||
      lib.b2 == nullptr || lib.w3 == nullptr || lib.b3 == nullptr || lib.w4 == nullptr || lib.b4 == nullptr ||
      lib.inputScales == nullptr || lib.biasScales == nullptr)
    return -100;
  for (int i = 0; i < 4; ++i)
    if (lib.inputScales[i] < 1 || lib.biasScales[i] < 1) return -100;
  // Layer input values are 16-bit but each keeps a 32-bit slot.
  auto* sums = pieces.take<int32_t>(widest);
  auto* layerInput = reinterpret_cast<int16_t*>(pieces.take<int32_t>(widest));
  if (sums == nullptr || layerInput == nullptr) return -100;

  for (int j = 0; j < MHW_FEATURES; ++j) layerInput[j] = features[j];
  const int32_t* A = lib.inputScales;
  const int32_t* B = lib.biasScales;

  // Layer 1 scales its byte inputs by A1 * 255 / 500.
  if (DbnLayerForward(layerInput, MHW_FEATURES, lib.w1, MHW_FEATURES, lib.hidden1, sums) != kOk) return -100;
  const int64_t s1 = int64_t{A[0]} * 255 / 500 > 0 ? int64_t{A[0]} * 255 / 500 : 1;
  for (int i = 0; i < lib.hidden1; ++i)
    layerInput[i] = static_cast<int16_t>(activate((sums[i] + s1 / 2) / s1 + roundedBias(lib.b1[i], 500, B[0])));

  // Layers 2 and 3 take activations of 0..1000.
  const int16_t* weights[2] = {lib.w2, lib.w3};
  const int16_t* biases[2] = {lib.b2, lib.b3};
  const int sizes[3] = {lib.hidden1, lib.hidden2, lib.hidden3};
  for (int layer = 0; layer < 2; ++layer) {
    const int in = sizes[layer], out = sizes[layer + 1];
    if (DbnLayerForward(layerInput, in, weights[layer], in, out, sums) != kOk) return -100;
    const int64_t a = A[layer + 1];
    for (int i = 0; i < out; ++i)
      layerInput[i] = static_cast<int16_t>(
          activate((sums[i] + a) / (2 * a) + roundedBias(biases[layer][i], 500, B[layer + 1])));
  }

  // Linear output layer. Outputs are raised to -65,535 at the least: ranking marks each class it has
  // taken with -65,536, and that mark must stay below every output not yet taken, or a class would be
  // taken twice (and a top output below the mark would fail the order check).
  const int n = lib.classCount;
  if (DbnLayerForward(layerInput, lib.hidden3, lib.w4, lib.hidden3, n, sums) != kOk) return -100;
  const int64_t s4 = 10 * int64_t{A[3]};
  for (int i = 0; i < n; ++i) {
    const int64_t o = (sums[i] + s4 / 2) / s4 + roundedBias(lib.b4[i], 100, B[3]);
    sums[i] = static_cast<int32_t>(o < -65535 ? -65535 : (o > INT32_MAX ? INT32_MAX : o));
  }

  // Ranking: the largest output first, the lowest index on a tie.
  int32_t* values = pieces.take<int32_t>(ck, 4);
  if (values == nullptr) return -100;
  for (int k = 0; k < ck; ++k) {
    int best = 0;
    for (int i = 1; i < n; ++i)
      if (sums[i] > sums[best]) best = i;
    ranked[k] = static_cast<uint16_t>(best);
    values[k] = sums[best];
    sums[best] = -65536;
  }

  // Softmax over the recorded outputs with the exponential table (outputs are in hundredths).
  int64_t e[MHW_MAX_CANDIDATES];
  int64_t total = 0;
  for (int k = 0; k < ck; ++k) {
    if (k == 0) {
      e[k] = g_pnExpLUT[1000];
    } else {
      const int64_t d = 1000 - (int64_t{values[0]} - values[k]);
      e[k] = d >= 1 ? g_pnExpLUT[d] : 1000;
    }
    total += e[k];
  }
  const int64_t t = (total + 500) / 1000;
  for (int k = 0; k < ck; ++k) {
    if (k > 0 && values[k] > values[k - 1]) return -100;
    const int64_t p = (10 * e[k] + t / 2) / t;
    if (p > 10000) return -100;
    probabilities[k] = static_cast<uint16_t>(p);
  }

  // A wanted number beyond the classes the network has is bounded by them.
  int kc = area->candidateNumber >= 1 && area->candidateNumber <= MHW_MAX_CANDIDATES ? area->candidateNumber : ck;
  if (kc > ck) kc = ck;
  area->candidateCount = 0;
  for (int k = 0; k < kc; ++k) {
    if (ranked[k] >= n || probabilities[k] > 10000) return -110;
    area->candidates[k].code = lib.codes[ranked[k]];
    area->candidates[k].value = probabilities[k];
    ++area->candidateCount;
  }
  if (kc < MHW_MAX_CANDIDATES) area->candidates[kc].code = area->candidates[kc].value = 0;
  return kOk;
}

}  // extern "C"
