// The symbol classifier. Work buffer layout (offsets from the buffer's start): the 80 reduced values
// at 0 (over the character's place), 8 class slots at 80 and 8 distances at 96; the character's x
// and y points at 280 and 1,304; the 784 features at 2,328; scratch for normalisation and features
// from 3,112. The character record itself stays on the stack: on a 64-bit host it holds 8-byte
// pointers that the 4-byte-aligned buffer cannot take.
#include "symbol/hwr/scr_recog.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "symbol/hwr/last_error.h"
#include "symbol/hwr/scr_engine.h"

namespace HWR {
namespace {

constexpr int kRan = 100;
constexpr long kRecordBytes = 280;
constexpr long kXAt = kRecordBytes;
constexpr long kYAt = kXAt + MHW_MAX_POINTS;
constexpr long kFeaturesAt = kYAt + MHW_MAX_POINTS;            // 2,328
constexpr long kScratchAt = kFeaturesAt + MHW_FEATURES;        // 3,112
constexpr long kClassSlotsAt = SymbolModel::kReduced;          // 80
constexpr long kDistancesAt = kClassSlotsAt + 2 * SymbolModel::kClasses;  // 96
constexpr std::uint32_t kDistanceCap = 48000;
constexpr std::int16_t kFeatureOffset = -65;
constexpr std::uint16_t kAt = 0x0040, kSmallO = 0x006F, kAsterisk = 0x002A, kWhiteStar = 0x2606;
static_assert(kFeaturesAt == 2328 && kScratchAt == 3112, "work buffer layout");

int fail(int code) {
  LastError::Record(LastError::kInvalidArgument, "SCRRecog::RecognizeOneSymbolForCJK");
  return code;
}

bool modelIsSound(const SymbolModel& m) {
  for (int i = 2; i < SymbolModel::kClasses; ++i)
    if (m.classCodes[i] <= m.classCodes[i - 1]) return false;
  for (int p = 1; p < SymbolModel::kPrototypes; ++p) {
    const int step = m.protoClass[p] - m.protoClass[p - 1];
    if (step != 0 && step != 1) return false;
  }
  return m.protoClass[SymbolModel::kPrototypes - 1] < SymbolModel::kClasses;
}

// The class of a code by binary search over the codes; 0 when it is not there.
int classOf(const SymbolModel& m, std::uint16_t code) {
  int lo = 0, hi = SymbolModel::kClasses - 1;
  while (lo <= hi) {
    const int mid = (lo + hi) / 2;
    if (m.classCodes[mid] == code) return mid;
    if (m.classCodes[mid] < code)
      lo = mid + 1;
    else
      hi = mid - 1;
  }
  return 0;
}

// The least verification score each confidence needs to exceed.
int verificationBar(int confidence) {
  if (confidence < 8) return 256;
  if (confidence < 20) return 128;
  if (confidence < 35) return 64;
  return 0;
}

}  // namespace

int SCRRecog::RecognizeOneSymbolForCJK(MHW_GLOBAL_PARAMETER_SET* work, unsigned char* points, short count,
                                       short slant, MHW_PDS_RECOG_RST* result, short skip) {
  return RecognizeWithModel(EmbeddedSymbolModel(), work, points, count, slant, result, skip);
}

int SCRRecog::RecognizeWithModel(const SymbolModel& model, MHW_GLOBAL_PARAMETER_SET* work, unsigned char* points,
                                 short count, short slant, MHW_PDS_RECOG_RST* result, short skip) {
  if (points == nullptr || work == nullptr || result == nullptr || count < 1 || slant < -45 || slant > 45)
    return fail(0);
  if (skip != 0) {
    result->count = 0;
    return kRan;
  }
  unsigned char* buffer = work->buffer;
  const long size = work->bufferSize;
  if (buffer == nullptr || reinterpret_cast<std::uintptr_t>(buffer) % 4 != 0 || size <= 0) return fail(-10);
  if (size <= kRecordBytes) return fail(-30);
  if (size <= kFeaturesAt) return fail(-40);
  if (size <= kScratchAt) return fail(-50);
  if (!modelIsSound(model)) {
    LastError::Record(LastError::kInvalidArgument, "PrepareClassifierForCJK");
    return fail(-51);
  }

  MHW_ONLINE_CHAR_DATA character;
  character.x = buffer + kXAt;
  character.y = buffer + kYAt;
  unsigned char* features = buffer + kFeaturesAt;
  unsigned char* scratch = buffer + kScratchAt;
  const long scratchSize = size - kScratchAt;
  if (SCRPreproc::NormalizeOnlineCharacter(points, count, slant, &character, scratch, scratchSize) < 1)
    return fail(-60);
  if (SCRFeature::ExtractCharacterFeatures(&character, features, scratch, scratchSize) < 1) return fail(-70);

  // The reduced values: the buffer ends past them, past the class slots and past the distances.
  if (size <= SymbolModel::kReduced) return fail(-80);
  work->featureOffset = kFeatureOffset;
  auto* reduced = reinterpret_cast<signed char*>(buffer);
  if (SCRRecogCommon::TransformFeatureVector(features, SymbolModel::kFeatures, reduced, SymbolModel::kReduced,
                                             model.matrix, work->featureOffset) != kRan)
    return fail(-90);
  if (size <= kDistancesAt) return fail(-100);
  if (size < kDistancesAt + 4 * SymbolModel::kClasses) return fail(-110);
  auto* classes = reinterpret_cast<std::uint16_t*>(buffer + kClassSlotsAt);
  auto* distances = reinterpret_cast<std::uint32_t*>(buffer + kDistancesAt);

  // Nearest prototype per class, each run of a class's prototypes searched with early stopping
  // against the best of the run so far; classes are appended in model order and ranked by distance.
  int listed = 0;
  for (int p = 0; p < SymbolModel::kPrototypes;) {
    const int c = model.protoClass[p];
    std::uint32_t best = 0;
    for (bool first = true; p < SymbolModel::kPrototypes && model.protoClass[p] == c; ++p, first = false) {
      const auto* prototype = reinterpret_cast<const signed char*>(model.prototypes + p * SymbolModel::kReduced);
      const auto d = static_cast<std::uint32_t>(
          SCRRecogCommon::EuclideanDistance2_CC(reduced, prototype, SymbolModel::kReduced, first ? 0 : best));
      if (first || d < best) best = d;
    }
    classes[listed] = model.classCodes[c];
    distances[listed] = best;
    ++listed;
  }
  if (SCRRecogCommon::ResortCandidateSet(classes, distances, listed) != kRan) return fail(-120);

  // The ranked list in the header: the best always, then each class within the cap.
  int ranked = 0;
  for (; ranked < listed && ranked < kRankedClasses; ++ranked) {
    if (ranked > 0 && distances[ranked] > kDistanceCap) break;
    work->ranked[ranked].code = classes[ranked];
    work->ranked[ranked].distance = static_cast<std::uint16_t>(std::min(distances[ranked], kDistanceCap));
  }
  if (ranked < kRankedClasses) work->ranked[ranked] = {0, static_cast<std::uint16_t>(kDistanceCap)};

  // The decision.
  const std::uint16_t code = work->ranked[0].code;
  const std::uint32_t d1 = work->ranked[0].distance;
  const std::uint32_t d2 = ranked > 1 ? work->ranked[1].distance : kDistanceCap;
  result->code = code;
  result->distance = static_cast<std::uint16_t>(d1);
  result->count = 0;
  if (code == kAt || code == kSmallO) return kRan;  // reported, never found
  const std::uint32_t ratio = std::min<std::uint32_t>(d2 * 100 / std::max<std::uint32_t>(d1, 1), 400);
  const int confidence = static_cast<int>(ratio) - 100;
  result->confidence = static_cast<std::uint16_t>(std::max(confidence, 0));
  const int c = classOf(model, code);
  if (static_cast<std::int64_t>(d1) > model.maxDistance[c]) return kRan;

  // Verification: the class's weights over the 784 feature bytes, summed in 64 bits (784 bytes times
  // 32-bit weights overflow 32), scaled by 80 / (784 * 128).
  const std::int32_t* w = model.weights + static_cast<std::ptrdiff_t>(c) * SymbolModel::kFeatures;
  std::int64_t sum = 0;
  for (int i = 0; i < SymbolModel::kFeatures; ++i) sum += std::int64_t(w[i]) * features[i];
  const std::int64_t v = (sum - model.bias[c]) * 80 / 100352;
  // Capped at 32000 as the record holds it; a score below the 16-bit range is held at its floor
  // rather than wrapping to a positive one.
  result->score = static_cast<std::int16_t>(std::clamp<std::int64_t>(v, INT16_MIN, 32000));
  if (v > verificationBar(confidence)) {
    result->count = 1;
    if (code == kAsterisk) result->code = kWhiteStar;
  }
  return kRan;
}

}  // namespace HWR
