// Recognition-library binding and the prototype classifier.
//
// The search is two-level: only the members of the B nearest prototype clusters are measured, and
// once a result list is full every measurement uses the list's worst distance as an abort limit.
// Everything lives in the work area's scratch buffer; nothing is allocated.
#include "charengine/mhw_recog_lib.h"

#include <cstring>

#include "charengine/mhw_features.h"
#include "charengine/mhw_math.h"
#include "mhw_block_reader.h"
#include "mhw_scratch.h"

namespace {

constexpr int kOk = 100;
constexpr uint32_t kMaxBlockSize = 0x10000000;
constexpr int kCodebookBytes = 512;
constexpr uint16_t kNoClassCode = 0xFFFF;
constexpr int kWideProducts = 256;  // products of a byte and an i16 whose sum stays within 32 bits

bool bitsShared(int32_t a, int32_t b) { return (a & b) != 0; }
int absInt(int v) { return v < 0 ? -v : v; }
bool isInt8TransformType(int32_t type) { return type == 13 || type == 16; }

int bindLibrary(const void* block, uint64_t available, MHW_RECOG_LIB_INFO* info) {
  if (block == nullptr || info == nullptr || reinterpret_cast<uintptr_t>(block) % 4 != 0) return 0;
  std::memset(info, 0, sizeof *info);
  const auto* base = static_cast<const unsigned char*>(block);
  if (available < 4) return -10;
  uint32_t size;
  std::memcpy(&size, base, 4);
  if (size == 0 || size > kMaxBlockSize || size % 4 != 0 || size > available) return -10;
  if (size <= 8) return -20;
  if (size <= 16) return -40;
  if (size <= 20) return -60;

  mhw::BlockReader r(base, size, 4);
  // A size above 20 covers every header field, so none of these reads can fail.
  int32_t type = 0;
  uint16_t featureDim = 0, classCount = 0, protoCount = 0;
  int16_t e = 0, h = 0, g = 0;
  r.read(&type);
  if (type < 1 || type > 18) return -30;
  r.read(&featureDim);
  r.read(&e);
  r.read(&h);
  r.read(&g);
  const int absE = absInt(e), absH = absInt(h);
  if (featureDim != MHW_FEATURES || absE < 1 || absE > MHW_FEATURES || (e < 0 && e % 2 != 0)) return -50;
  if (absH < 1 || absH > absE || (h < 0 && h % 2 != 0)) return -50;
  if (g == 0 || g > absE) return -50;
  r.read(&classCount);
  r.read(&protoCount);
  if (classCount < 1 || classCount > 20000) return -70;
  if (protoCount < classCount || protoCount > 60000 || protoCount > 32u * classCount) return -70;
  const uint32_t n = classCount, p = protoCount;

  const uint16_t* codes = r.take<uint16_t>(n);
  if (codes == nullptr) return -80;
  if (codes[0] < 1 || codes[0] > 0xFFFE) return -90;
  for (uint32_t i = 1; i < n; ++i)
    if (codes[i] <= codes[i - 1]) return -100;
  if (codes[n - 1] == kNoClassCode) return -110;

  r.pad();
  const int32_t* classMasks = r.take<int32_t>(n);
  if (classMasks == nullptr) return -120;
  for (uint32_t i = 0; i < n; ++i)
    if (classMasks[i] == 0) return -130;

  const uint16_t* protoClass = r.take<uint16_t>(p);
  if (protoClass == nullptr) return -140;
  if (protoClass[0] != 0) return -150;
  for (uint32_t i = 1; i < p; ++i)
    if (protoClass[i] < protoClass[i - 1]) return -160;
  if (protoClass[p - 1] != n - 1) return -170;

  r.pad();
  const int8_t* protoCodebook = nullptr;
  const uint8_t* codedProtos = nullptr;
  const int8_t* plainProtos = nullptr;
  if (e < 0) {
    protoCodebook = r.take<int8_t>(kCodebookBytes);
    if (protoCodebook == nullptr) return -180;
    codedProtos = r.take<uint8_t>(uint64_t{p} * (absE / 2));
    if (codedProtos == nullptr) return -185;
  } else {
    plainProtos = r.take<int8_t>(uint64_t{p} * absE);
    if (plainProtos == nullptr) return -180;
  }

  r.pad();
  const int8_t* transform8 = nullptr;
  const int16_t* transform16 = nullptr;
  int16_t divisor = 0, offset = 0;
  if (isInt8TransformType(type)) {
    transform8 = r.take<int8_t>(uint64_t{static_cast<uint32_t>(absE)} * MHW_FEATURES);
    if (transform8 == nullptr) return -190;
    if (!r.read(&divisor) || divisor < 1 || divisor > 1279) return -200;
  } else {
    transform16 = r.take<int16_t>(uint64_t{static_cast<uint32_t>(absE)} * MHW_FEATURES);
    if (transform16 == nullptr) return -190;
  }
  if (!r.read(&offset) || offset < -80 || offset > 80) return -210;

  r.pad();
  int16_t k;
  if (!r.read(&k)) return -220;
  if (k < 1 || k > static_cast<int>(p) || k > 880) return -230;
  r.pad();
  int32_t m;
  if (!r.read(&m)) return -240;
  if (m < static_cast<int64_t>(p) || m > 16 * static_cast<int64_t>(p) || m > 256 * static_cast<int64_t>(k))
    return -250;

  const int8_t* centreCodebook = nullptr;
  const uint8_t* codedCentres = nullptr;
  const int8_t* plainCentres = nullptr;
  if (h < 0) {
    centreCodebook = r.take<int8_t>(kCodebookBytes);
    if (centreCodebook == nullptr) return -260;
    codedCentres = r.take<uint8_t>(uint64_t{static_cast<uint32_t>(k)} * (absH / 2));
    if (codedCentres == nullptr) return -265;
  } else {
    plainCentres = r.take<int8_t>(uint64_t{static_cast<uint32_t>(k)} * absH);
    if (plainCentres == nullptr) return -260;
  }
  r.pad();
  const int32_t* clusterMasks = r.take<int32_t>(k);
  if (clusterMasks == nullptr) return -270;
  const int32_t* starts = r.take<int32_t>(uint64_t{static_cast<uint32_t>(k)} + 1);
  if (starts == nullptr) return -280;
  if (starts[0] != 0 || starts[k] != m) return -300;
  const uint16_t* members = r.take<uint16_t>(static_cast<uint32_t>(m));
  if (members == nullptr) return -290;
  for (int c = 0; c < k; ++c) {
    if (starts[c + 1] <= starts[c]) return -310;
    if (starts[c + 1] > m) return -350;
    int32_t mask = 0;
    for (int32_t i = starts[c]; i < starts[c + 1]; ++i) {
      if (members[i] >= p) return -320;
      if (i > starts[c] && members[i] <= members[i - 1]) return -330;
      mask |= classMasks[protoClass[members[i]]];
    }
    if (mask != clusterMasks[c]) return -340;
  }

  info->type = type;
  info->classCount = classCount;
  info->protoCount = protoCount;
  info->classCodes = codes;
  info->classMasks = classMasks;
  info->protoClass = protoClass;
  info->protoCodebook = protoCodebook;
  info->codedProtos = codedProtos;
  info->plainProtos = plainProtos;
  info->featureDim = featureDim;
  info->reducedDim = static_cast<uint16_t>(absE);
  info->centreDim = static_cast<int16_t>(absH);
  info->subspaceCount = static_cast<int16_t>(g > 0 ? g : 0);
  info->codedProtoBytes = static_cast<int16_t>(e < 0 ? absE / 2 : 0);
  info->codedCentreBytes = static_cast<int16_t>(h < 0 ? absH / 2 : 0);
  info->transform8 = transform8;
  info->transform16 = transform16;
  info->transformDivisor = divisor;
  info->transformOffset = offset;
  info->clusterCount = k;
  info->memberCount = m;
  info->centreCodebook = centreCodebook;
  info->codedCentres = codedCentres;
  info->plainCentres = plainCentres;
  info->clusterMasks = clusterMasks;
  info->clusterStarts = starts;
  info->members = members;

  if (g > 0 && g < absE) {
    // Subspace section: per-class means and eigenvectors for re-scoring the leaders.
    r.pad();
    if ((info->classMeans = r.take<int8_t>(uint64_t{n} * absE)) == nullptr) return -360;
    r.pad();
    if ((info->eigenWeights = r.take<int16_t>(uint64_t{n} * g)) == nullptr) return -370;
    for (uint32_t c = 0; c < n; ++c)
      if (info->eigenWeights[c * g] < 1) return -380;
    r.pad();
    if ((info->eigenvectors = r.take<int8_t>(uint64_t{n} * g * absE)) == nullptr) return -400;
    r.pad();
    if ((info->classConstants = r.take<int16_t>(n)) == nullptr) return -410;
    for (uint32_t c = 0; c < n; ++c)
      if (info->classConstants[c] < 0) return -420;
    r.pad();
    if (!r.read(&info->subspaceScaleV) || info->subspaceScaleV < 256) return -430;
    r.pad();
    if (!r.read(&info->subspaceScaleW) || info->subspaceScaleW < 127 || info->subspaceScaleW > 255) return -440;
    r.pad();
    if (!r.read(&info->subspaceDivisorX)) return -470;
    if (!(info->subspaceDivisorX >= 0.1f)) return -480;
  } else if (r.remaining() > 4) {
    // Mixture section: per-class Gaussian mixtures, optionally over a per-class projection. Its first
    // two fields follow the member list directly; only the lists after them are padded. So after a
    // member list that ends on a 4-byte boundary one spare word is too little for a mixture (the
    // block then ends wrongly, -700), while after an odd member count the pad and a spare word are
    // read as one (a dimension of 0 from zero padding gives -490).
    int16_t mixDim;
    uint16_t total;
    if (!r.read(&mixDim) || mixDim == 0 || absInt(mixDim) > absE || (mixDim > 0 && mixDim != absE)) return -490;
    if (!r.read(&total) || total < n || total > 32u * n) return -490;
    const int absR = absInt(mixDim);
    const uint16_t* counts = r.take<uint16_t>(n);
    if (counts == nullptr) return -500;
    r.pad();
    const uint16_t* compStarts = r.take<uint16_t>(n);
    if (compStarts == nullptr) return -510;
    uint32_t running = 0;
    for (uint32_t c = 0; c < n; ++c) {
      if (counts[c] < 1 || counts[c] > 32 || compStarts[c] != running) return -520;
      running += counts[c];
    }
    if (running != total) return -530;
    r.pad();
    const int16_t* means = r.take<int16_t>(uint64_t{total} * absR);
    if (means == nullptr) return -540;
    for (uint64_t i = 0; i < uint64_t{total} * absR; ++i)
      if (means[i] < -3200 || means[i] > 3200) return -550;
    r.pad();
    const int16_t* deviations = r.take<int16_t>(uint64_t{total} * absR);
    if (deviations == nullptr) return -560;
    for (uint64_t i = 0; i < uint64_t{total} * absR; ++i)
      if (deviations[i] < 1 || deviations[i] > 2560) return -570;
    r.pad();
    const int16_t* weights = r.take<int16_t>(total);
    if (weights == nullptr) return -580;
    const int8_t* projections = nullptr;
    const int16_t* divisors = nullptr;
    if (mixDim < 0) {
      r.pad();
      if ((projections = r.take<int8_t>(uint64_t{n} * absR * absE)) == nullptr) return -590;
      r.pad();
      if ((divisors = r.take<int16_t>(n)) == nullptr) return -600;
      for (uint32_t c = 0; c < n; ++c)
        if (divisors[c] < 127 || divisors[c] > 5000) return -610;
    }
    info->mixtureDim = mixDim;
    info->componentTotal = total;
    info->componentCounts = counts;
    info->componentStarts = compStarts;
    info->means = means;
    info->deviations = deviations;
    info->weights = weights;
    info->projections = projections;
    info->projectionDivisors = divisors;
  }
  r.pad();
  if (r.position() != size) return -700;  // the block must end right after its last section
  return kOk;
}

// --- Recognition helpers ------------------------------------------------------------------------------

// Position at which a distance joins an ascending list of n entries: from the end behind equal
// entries for short lists, by halving (ahead of the first equal entry met) for long ones.
int insertPosition(const uint32_t* distances, int n, uint32_t d, int shortLimit) {
  if (n < shortLimit) {
    int pos = n;
    while (pos > 0 && distances[pos - 1] > d) --pos;
    return pos;
  }
  int lo = 0, hi = n - 1;
  while (lo <= hi) {
    const int mid = (lo + hi) / 2;
    if (distances[mid] == d) return mid;
    if (distances[mid] < d)
      lo = mid + 1;
    else
      hi = mid - 1;
  }
  return lo;
}

// Inserts (id, d) into a full ascending list of n entries, dropping its last entry.
void insertDroppingLast(uint16_t* ids, uint32_t* distances, int n, uint16_t id, uint32_t d, int shortLimit) {
  const int pos = insertPosition(distances, n - 1, d, shortLimit);
  for (int i = n - 1; i > pos; --i) {
    ids[i] = ids[i - 1];
    distances[i] = distances[i - 1];
  }
  ids[pos] = id;
  distances[pos] = d;
}

// The searches measure every prototype and cluster through these, and most measurements end after
// the first eight dimensions: the call would cost as much as the work.
#if defined(__GNUC__)
#define MHW_ALWAYS_INLINE inline __attribute__((always_inline))
#else
#define MHW_ALWAYS_INLINE inline
#endif

// EuclideanDistance2_CC. The searches pass the query already widened to 16 bits (A = int16_t), which
// saves widening it again for every prototype; the differences and sums are the same.
template <typename A>
MHW_ALWAYS_INLINE uint32_t squaredDistance(const A* a, const int8_t* b, int n, uint32_t limit) {
  // i8 differences fit 16 bits and their squares (at most 65,025) sum exactly in 32 bits by blocks
  // of 16: the fixed length and the 16-bit products let the compiler use the target's multiply-add
  // of 16-bit pairs.
  uint32_t sum = 0;
  int i = 0;
  if (limit == 0) {
    for (; i + 16 <= n; i += 16) {
      int16_t d[16];
      for (int k = 0; k < 16; ++k) d[k] = static_cast<int16_t>(a[i + k] - b[i + k]);
      int32_t block = 0;
      for (int k = 0; k < 16; ++k) block += int32_t{d[k]} * d[k];
      sum += static_cast<uint32_t>(block);
    }
  } else {
    // Checking the limit every eight dimensions keeps the common (rejected) case short; the sum
    // returned on passing it is the one at that eight-dimension point.
    for (; i + 16 <= n; i += 16) {
      int16_t d[16];
      for (int k = 0; k < 16; ++k) d[k] = static_cast<int16_t>(a[i + k] - b[i + k]);
      int32_t low = 0, high = 0;
      for (int k = 0; k < 8; ++k) low += int32_t{d[k]} * d[k];
      for (int k = 8; k < 16; ++k) high += int32_t{d[k]} * d[k];
      sum += static_cast<uint32_t>(low);
      if (sum > limit) return sum;
      sum += static_cast<uint32_t>(high);
      if (sum > limit) return sum;
    }
    if (i + 8 <= n) {
      for (int k = i; k < i + 8; ++k) {
        const int32_t d = a[k] - b[k];
        sum += static_cast<uint32_t>(d * d);
      }
      i += 8;
      if (sum > limit) return sum;
    }
  }
  for (; i < n; ++i) {
    const int32_t d = a[i] - b[i];
    sum += static_cast<uint32_t>(d * d);
  }
  return sum;
}

// The squares of kRun i8 differences (each at most 65,025; kRun <= 64) summed exactly in 32 bits, in
// one loop the compiler turns into multiply-adds of 16-bit pairs.
template <int kRun>
MHW_ALWAYS_INLINE uint32_t runOfSquares(const int16_t* a, const int8_t* b) {
  int32_t run = 0;
  for (int k = 0; k < kRun; ++k) {
    const int16_t d = static_cast<int16_t>(a[k] - b[k]);
    run += int32_t{d} * d;
  }
  return static_cast<uint32_t>(run);
}

// The searches' distance of the widened query a to b. A measurement that passes the limit is only
// ever compared with it (and loses), so where it stops does not matter. The searched prototypes mostly
// run past half of their dimensions before they pass it, so the limit is checked after runs of 64
// dimensions (then one of 32: the cluster centres' length) rather than every eight, and each run is
// added up once. Without a limit (0) the whole sum is returned, as it is whenever it stays within the
// limit.
MHW_ALWAYS_INLINE uint32_t searchDistance(const int16_t* a, const int8_t* b, int n, uint32_t limit) {
  uint32_t sum = 0;
  int i = 0;
  for (; i + 64 <= n; i += 64) {
    sum += runOfSquares<64>(a + i, b + i);
    if (limit != 0 && sum > limit) return sum;
  }
  if (i + 32 <= n) {
    sum += runOfSquares<32>(a + i, b + i);
    i += 32;
    if (limit != 0 && sum > limit) return sum;
  }
  return sum + squaredDistance(a + i, b + i, n - i, 0);
}

// y is the query, yWide the same values as int16_t.
MHW_ALWAYS_INLINE uint32_t protoDistance(const MHW_RECOG_LIB_INFO& lib, const int8_t* y, const int16_t* yWide,
                                         uint32_t proto, uint32_t limit) {
  const int e = lib.reducedDim;
  if (lib.codedProtos != nullptr)
    return EuclideanDistance2_VQ(y, lib.codedProtos + uint64_t{proto} * lib.codedProtoBytes, lib.protoCodebook, e,
                                 limit);
  return searchDistance(yWide, lib.plainProtos + uint64_t{proto} * e, e, limit);
}

MHW_ALWAYS_INLINE uint32_t centreDistance(const MHW_RECOG_LIB_INFO& lib, const int8_t* y, const int16_t* yWide,
                                          uint32_t cluster, uint32_t limit) {
  const int h = lib.centreDim;
  if (lib.codedCentres != nullptr)
    return EuclideanDistance2_VQ(y, lib.codedCentres + uint64_t{cluster} * lib.codedCentreBytes,
                                 lib.centreCodebook, h, limit);
  return searchDistance(yWide, lib.plainCentres + uint64_t{cluster} * h, h, limit);
}

// Asks for a prototype's values ahead of its measurement: the members of the listed clusters lie
// all over the library, and their rows are read only after all of them are marked.
inline void prefetchPrototype(const MHW_RECOG_LIB_INFO& lib, uint32_t proto) {
#if defined(__GNUC__)
  if (lib.plainProtos == nullptr) return;
  const int8_t* row = lib.plainProtos + uint64_t{proto} * lib.reducedDim;
  for (int i = 0; i < lib.reducedDim; i += 64) __builtin_prefetch(row + i);
#else
  (void)lib;
  (void)proto;
#endif
}

// Index (0 for 0x8000, 15 for 1) of the highest set bit of a non-zero 16-bit value.
inline int highestBit16(uint32_t bits) {
#if defined(__GNUC__)
  return __builtin_clz(bits) - 16;
#else
  int b = 0;
  while ((bits & (0x8000u >> b)) == 0) ++b;
  return b;
#endif
}

int8_t clampToByte(int64_t v) { return static_cast<int8_t>(v < -128 ? -128 : (v > 127 ? 127 : v)); }

}  // namespace

extern "C" {

int PrepareRecogLibrary(const void* block, MHW_RECOG_LIB_INFO* info) {
  return bindLibrary(block, UINT64_MAX, info);
}

int PrepareRecogLibrarySized(const void* block, size_t available, MHW_RECOG_LIB_INFO* info) {
  return bindLibrary(block, available, info);
}

void MhwProjectFeatures(const MHW_RECOG_LIB_INFO* lib, const uint8_t* features, int8_t* y) {
  // The features widened once to 16 bits: products of two 16-bit values summed in 32 bits are
  // what the target's multiply-add instructions compute, so the compiler can use them.
  int16_t wide[MHW_FEATURES];
  for (int j = 0; j < MHW_FEATURES; ++j) wide[j] = features[j];
  for (int k = 0; k < lib->reducedDim; ++k) {
    int64_t v;
    if (lib->transform8 != nullptr) {
      const int8_t* row = lib->transform8 + static_cast<int64_t>(k) * MHW_FEATURES;
      // 784 products of a byte and an i8 (each within +-32,640) sum within 32 bits, in any order.
      int32_t s = 0;
      for (int j = 0; j < MHW_FEATURES; ++j) s += int32_t{wide[j]} * int32_t{static_cast<int16_t>(row[j])};
      const int64_t d = lib->transformDivisor;
      v = s >= 0 ? (s + d / 2) / d : (s - d / 2) / d;
    } else {
      // 784 products of a byte and an i16 pass 32 bits, but 256 of them (each within +-8,355,840)
      // do not: partial sums of 256 are exact in 32 bits and the whole in 64.
      const int16_t* row = lib->transform16 + static_cast<int64_t>(k) * MHW_FEATURES;
      int64_t s = 0;
      for (int j0 = 0; j0 < MHW_FEATURES; j0 += kWideProducts) {
        const int end = j0 + kWideProducts < MHW_FEATURES ? j0 + kWideProducts : MHW_FEATURES;
        int32_t part = 0;
        for (int j = j0; j < end; ++j) part += int32_t{wide[j]} * row[j];
        s += part;
      }
      v = s >= 0 ? (s + 16384) / 32768 : (s - 16384) / 32768;
    }
    y[k] = clampToByte(v - lib->transformOffset);
  }
}

uint32_t EuclideanDistance2_CC(const int8_t* a, const int8_t* b, int n, uint32_t limit) {
  return squaredDistance(a, b, n, limit);
}

uint32_t EuclideanDistance2_VQ(const int8_t* x, const uint8_t* codes, const int8_t* codebook, int n, uint32_t limit) {
  const uint32_t* sq = g_punSquareValuesLUT + 256;
  uint32_t sum = 0;
  for (int i = 0; i + 1 < n; i += 2) {
    const int8_t* pair = codebook + 2 * codes[i / 2];
    sum += sq[x[i] - pair[0]] + sq[x[i + 1] - pair[1]];
    if (limit != 0 && (i & 14) == 14 && sum > limit) return sum;
  }
  return sum;
}

int ResortCandidateSet(uint16_t* classes, uint32_t* distances, int n) {
  if (n > 8) {
    for (int gap = n / 2; gap > 0; gap /= 2) {
      for (int i = gap; i < n; ++i) {
        const uint32_t d = distances[i];
        const uint16_t c = classes[i];
        int j = i;
        while (j >= gap && d < distances[j - gap]) {
          distances[j] = distances[j - gap];
          classes[j] = classes[j - gap];
          j -= gap;
        }
        distances[j] = d;
        classes[j] = c;
      }
    }
    return kOk;
  }
  bool swapped = true;
  while (swapped) {
    swapped = false;
    for (int i = 0; i + 1 < n; ++i) {
      if (distances[i + 1] < distances[i]) {
        const uint32_t d = distances[i];
        distances[i] = distances[i + 1];
        distances[i + 1] = d;
        const uint16_t c = classes[i];
        classes[i] = classes[i + 1];
        classes[i + 1] = c;
        swapped = true;
      }
    }
  }
  return kOk;
}

int32_t GmmClassScore(const int32_t* x, int dim, int components, const int16_t* means, const int16_t* deviations,
                      const int16_t* weights) {
  // Sums are 64-bit: a far-off input over hundreds of dimensions passes 32 bits.
  int64_t best = INT64_MIN;
  for (int k = 0; k < components; ++k) {
    int64_t score = weights[k];
    const int16_t* mu = means + static_cast<int64_t>(k) * dim;
    const int16_t* sigma = deviations + static_cast<int64_t>(k) * dim;
    for (int j = 0; j < dim; ++j) {
      const int64_t d = int64_t{x[j]} - mu[j];
      const int64_t s2 = int64_t{sigma[j]} * sigma[j];
      score -= (d * d + s2 / 2) / s2;
      if (k > 0 && score < best) break;
    }
    if (score > best) best = score;
  }
  if (best < INT32_MIN) return INT32_MIN;
  if (best > INT32_MAX) return INT32_MAX;
  return static_cast<int32_t>(best);
}

int RecognizeOneCharacter(MHW_GLOBAL_PARAMETER_SET* area, MHW_CHAR_POINT* points, int pairCount, int slant) {
  if (area == nullptr || points == nullptr || pairCount < 1 || slant > 45 || slant < -45) return 0;
  mhw::Scratch pieces;
  if (!pieces.open(area)) return -10;
  unsigned char* scratch = pieces.base();
  const int64_t size = pieces.size();
  MHW_RECOG_LIB_INFO lib;
  std::memcpy(&lib, area->libInfo.bytes, sizeof lib);
  if (lib.type < 1 || lib.type > 18) return -15;

  // Character data, its point arrays, the features, then the normalisation work area.
  constexpr int64_t kXOffset = (sizeof(MHW_ONLINE_CHAR_DATA) + 7) & ~size_t{7};
  constexpr int64_t kYOffset = kXOffset + MHW_MAX_POINTS;
  constexpr int64_t kFeatureOffset = kYOffset + MHW_MAX_POINTS;
  constexpr int64_t kWorkOffset = kFeatureOffset + MHW_FEATURES;
  if (size <= kXOffset) return -30;
  if (size <= kFeatureOffset) return -40;
  if (size <= kWorkOffset) return -50;
  auto* charData = reinterpret_cast<MHW_ONLINE_CHAR_DATA*>(scratch);
  charData->x = scratch + kXOffset;
  charData->y = scratch + kYOffset;
  uint8_t* features = scratch + kFeatureOffset;
  auto* work = reinterpret_cast<uint16_t*>(scratch + kWorkOffset);
  const int workSize = static_cast<int>(size - kWorkOffset);
  if (NormalizeOnlineCharacter(points, pairCount, slant, charData, work, workSize) != kOk) return -60;
  if (ExtractCharacterFeatures(charData, features, work, workSize) != MHW_FEATURES) return -70;
  const int e = lib.reducedDim;
  if (e < 1 || e > MHW_FEATURES || (lib.codedProtos != nullptr && lib.codedProtoBytes != e / 2)) return -75;

  // Projection onto the library's reduced space, over the character data (no longer needed).
  auto* y = reinterpret_cast<int8_t*>(scratch);
  MhwProjectFeatures(&lib, features, y);
  pieces.skip(e);
  int16_t yWide[MHW_FEATURES];
  for (int j = 0; j < e; ++j) yWide[j] = y[j];

  // Nearest clusters.
  const int32_t range = area->rangeMask;
  int beam = area->clusterBeam == 0 ? 1 : area->clusterBeam;
  if (beam > lib.clusterCount) beam = lib.clusterCount;
  if (beam > 128) return -140;
  uint16_t* clusters = pieces.take<uint16_t>(beam);
  if (clusters == nullptr) return -100;
  uint32_t* clusterDist = pieces.take<uint32_t>(beam);
  if (clusterDist == nullptr) return -110;
  if (lib.centreDim == 0 || lib.centreDim > e ||
      (lib.codedCentres != nullptr && lib.codedCentreBytes != lib.centreDim / 2))
    return -115;
  int listed = 0;
  for (int c = 0; c < lib.clusterCount; ++c) {
    if (!bitsShared(lib.clusterMasks[c], range)) continue;
    if (listed < beam) {
      clusters[listed] = static_cast<uint16_t>(c);
      clusterDist[listed] = centreDistance(lib, y, yWide, c, 0);
      if (++listed == beam) ResortCandidateSet(clusters, clusterDist, listed);
      continue;
    }
    const uint32_t d = centreDistance(lib, y, yWide, c, clusterDist[beam - 1]);
    if (d < clusterDist[beam - 1]) insertDroppingLast(clusters, clusterDist, beam, static_cast<uint16_t>(c), d, 9);
  }
  if (listed == 0) return -140;
  if (listed < beam) ResortCandidateSet(clusters, clusterDist, listed);

  // Candidate prototypes: the in-range members of the listed clusters, one bit each.
  const uint32_t protoCount = lib.protoCount;
  const int64_t words = (protoCount + 15) / 16;
  uint16_t* bitmap = pieces.take<uint16_t>(words);
  if (bitmap == nullptr) return -160;
  std::memset(bitmap, 0, static_cast<size_t>(words) * sizeof(uint16_t));
  uint32_t marked = 0;
  for (int i = 0; i < listed; ++i) {
    const int c = clusters[i];
    for (int32_t m = lib.clusterStarts[c]; m < lib.clusterStarts[c + 1]; ++m) {
      const uint16_t proto = lib.members[m];
      if (proto >= protoCount) return -130;
      const uint16_t cls = lib.protoClass[proto];
      if (cls >= lib.classCount) return -140;
      if (!bitsShared(lib.classMasks[cls], range)) continue;
      const uint16_t bit = static_cast<uint16_t>(0x8000u >> (proto % 16));
      if ((bitmap[proto / 16] & bit) == 0) {
        bitmap[proto / 16] |= bit;
        ++marked;
        prefetchPrototype(lib, proto);
      }
    }
  }
  if (marked == 0 || marked > protoCount) return -150;

  // Class ranking by nearest prototype.
  int wanted = area->candidateNumber == 0 ? 1 : area->candidateNumber;
  if (wanted > MHW_MAX_CANDIDATES) wanted = MHW_MAX_CANDIDATES;
  uint16_t* classes = pieces.take<uint16_t>(wanted);
  if (classes == nullptr) return -190;
  uint32_t* classDist = pieces.take<uint32_t>(wanted);
  if (classDist == nullptr) return -200;
  int count = 0;
  // How many listed classes end in each low byte: most prototypes belong to classes that are not
  // listed, and a zero here says so without searching the list.
  uint8_t listedByLowByte[256] = {};
  for (int64_t w = 0; w < words; ++w) {
    // The marked bits of the word, first (highest) first.
    for (uint32_t bits = bitmap[w]; bits != 0;) {
      const int b = highestBit16(bits);
      bits &= ~(0x8000u >> b);
      const uint32_t proto = static_cast<uint32_t>(w * 16 + b);
      const uint16_t cls = lib.protoClass[proto];
      int at = -1;
      if (listedByLowByte[cls & 0xFF] != 0)
        for (int i = 0; i < count; ++i)
          if (classes[i] == cls) {
            at = i;
            break;
          }
      if (at >= 0) {
        const uint32_t d = protoDistance(lib, y, yWide, proto, classDist[at]);
        if (d < classDist[at]) {
          classDist[at] = d;
          if (count == wanted) {
            while (at > 0 && classDist[at - 1] > d) {
              classDist[at] = classDist[at - 1];
              classes[at] = classes[at - 1];
              --at;
            }
            classDist[at] = d;
            classes[at] = cls;
          }
        }
      } else if (count < wanted) {
        classes[count] = cls;
        ++listedByLowByte[cls & 0xFF];
        classDist[count] = protoDistance(lib, y, yWide, proto, 0);
        if (++count == wanted && ResortCandidateSet(classes, classDist, count) != kOk) return -210;
      } else {
        const uint32_t d = protoDistance(lib, y, yWide, proto, classDist[wanted - 1]);
        if (d < classDist[wanted - 1]) {
          --listedByLowByte[classes[wanted - 1] & 0xFF];
          ++listedByLowByte[cls & 0xFF];
          insertDroppingLast(classes, classDist, wanted, cls, d, 8);
        }
      }
    }
  }
  if (count == 0) return -220;
  if (count < wanted && ResortCandidateSet(classes, classDist, count) != kOk) return -230;

  int32_t* refined = pieces.take<int32_t>(count);
  bool mixtureScores = false;
  // Mixture distances (10,000 - score) can be negative; they are sorted as unsigned values biased by
  // 2^31 so that their order survives.
  constexpr int64_t kBias = int64_t{1} << 31;
  const int g = lib.subspaceCount;
  if (g > 0 && g < e && lib.classMeans != nullptr && lib.eigenWeights != nullptr && lib.eigenvectors != nullptr &&
      lib.classConstants != nullptr && lib.subspaceScaleV != 0 && lib.subspaceScaleW != 0) {
    const uint32_t d0 = classDist[0];
    if (count >= 2 && 2ull * classDist[1] < 3ull * d0 && classDist[1] / 2 < d0) {
      int leaders = 0;
      while (leaders < count && classDist[leaders] / 2 < d0) ++leaders;
      int32_t* diff = pieces.take<int32_t>(e);
      if (refined == nullptr || diff == nullptr) return -250;
      float* proj = pieces.take<float>(g);
      if (proj == nullptr) return -270;
      uint16_t* leaderClasses = pieces.take<uint16_t>(leaders);
      uint32_t* scores = pieces.take<uint32_t>(leaders);
      if (leaderClasses == nullptr || scores == nullptr) return -270;
      const float vww = static_cast<float>(lib.subspaceScaleV) * lib.subspaceScaleW * lib.subspaceScaleW;
      for (int i = 0; i < leaders; ++i) {
        const int c = classes[i];
        const int8_t* mean = lib.classMeans + static_cast<int64_t>(c) * e;
        int64_t q = 0;
        for (int j = 0; j < e; ++j) {
          diff[j] = y[j] - mean[j];
          q += int64_t{diff[j]} * diff[j];
        }
        float a = 0.0f;
        for (int t = 0; t < g; ++t) {
          const int8_t* vec = lib.eigenvectors + (static_cast<int64_t>(c) * g + t) * e;
          int64_t p = 0;
          for (int j = 0; j < e; ++j) p += int64_t{diff[j]} * vec[j];
          const float pf = static_cast<float>(p);
          a += static_cast<float>(lib.eigenWeights[c * g + t]) * pf * pf;
        }
        const float score = (static_cast<float>(q) - a / vww) / lib.subspaceDivisorX + lib.classConstants[c];
        scores[i] = score <= 0.0f ? 0u : (score >= 4294967040.0f ? 0xFFFFFF00u : static_cast<uint32_t>(score));
        leaderClasses[i] = static_cast<uint16_t>(c);
      }
      if (ResortCandidateSet(leaderClasses, scores, leaders) != kOk) return -280;
      for (int i = 0; i < leaders; ++i) classes[i] = leaderClasses[i];
    }
  } else if (lib.mixtureDim != 0 && lib.componentTotal != 0 && lib.means != nullptr && lib.deviations != nullptr &&
             lib.weights != nullptr && (lib.mixtureDim > 0 || (lib.projections != nullptr && lib.projectionDivisors != nullptr))) {
    const int r = absInt(lib.mixtureDim);
    int32_t* x = pieces.take<int32_t>(r);
    if (refined == nullptr || x == nullptr) return -290;
    for (int i = 0; i < count; ++i) {
      const int c = classes[i];
      if (lib.mixtureDim > 0) {
        for (int j = 0; j < r; ++j) x[j] = 10 * y[j];
      } else {
        const int64_t s = lib.projectionDivisors[c];
        for (int t = 0; t < r; ++t) {
          const int8_t* row = lib.projections + (static_cast<int64_t>(c) * r + t) * e;
          int64_t sum = 0;
          for (int j = 0; j < e; ++j) sum += int64_t{y[j]} * row[j];
          x[t] = static_cast<int32_t>(sum >= 0 ? (10 * sum + s / 2) / s : (10 * sum - s / 2) / s);
        }
      }
      const int start = lib.componentStarts[c];
      const int32_t score = GmmClassScore(x, r, lib.componentCounts[c], lib.means + static_cast<int64_t>(start) * r,
                                          lib.deviations + static_cast<int64_t>(start) * r, lib.weights + start);
      refined[i] = score;
      const int64_t biased = 10000 - int64_t{score} + kBias;
      classDist[i] = biased < 0 ? 0u : (biased > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(biased));
    }
    if (ResortCandidateSet(classes, classDist, count) != kOk) return -320;
    mixtureScores = true;
  }

  // Output: codes with distances (or mixture scores), then an end entry when there is room.
  area->candidateCount = 0;
  int written = 0;
  for (int i = 0; i < count; ++i) {
    uint16_t value;
    if (mixtureScores) {
      const int64_t score = 10000 - (int64_t{classDist[i]} - kBias);
      if (score < -32768 || score > 32767) break;
      value = static_cast<uint16_t>(static_cast<int16_t>(score));
    } else {
      // A distance beyond 16 bits is reported as the largest one rather than wrapping to a small one.
      value = classDist[i] > 0xFFFF ? 0xFFFF : static_cast<uint16_t>(classDist[i]);
    }
    area->candidates[written].code = lib.classCodes[classes[i]];
    area->candidates[written].value = value;
    ++written;
  }
  area->candidateCount = static_cast<uint16_t>(written);
  if (written < MHW_MAX_CANDIDATES) {
    area->candidates[written].code = 0;
    area->candidates[written].value = mixtureScores ? 0x8000 : 48000;
  }
  return kOk;
}

}  // extern "C"
