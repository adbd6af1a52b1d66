// The engine parts under the symbol finder's names; distance and ranking are the engine's own.
#include "symbol/hwr/scr_engine.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "charengine/mhw_filters.h"
#include "charengine/mhw_recog_lib.h"
#include "symbol/hwr/last_error.h"

namespace HWR {

void* SCRMemory::__memset__(void* block, int value, long count) {
  return std::memset(block, value, static_cast<std::size_t>(count));
}

unsigned short SCRPostproc::SetGlobal(unsigned short /*left*/, unsigned short top, unsigned short /*right*/,
                                      unsigned short bottom, MHW_GLOBAL_PARAMETER_SET* work) {
  const MHW_STROKE_THRESHOLDS t = MhwStrokeThresholds(top, bottom);
  work->dotSize = t.dotSize;
  work->deltaValue = t.deltaValue;
  work->shortStrokeLen = t.shortStrokeLen;
  work->longStrokeLen = t.longStrokeLen;
  return t.deltaValue;
}

short SCRPostproc::SetFullScreen(short flag, char* work) {
  reinterpret_cast<MHW_GLOBAL_PARAMETER_SET*>(work)->fullScreen = static_cast<std::uint16_t>(flag);
  return 0;
}

// The engine's routines report which inner step failed through their result codes; the labels name
// that step as the last error expects.
int SCRPreproc::NormalizeOnlineCharacter(unsigned char* points, short count, short slant, MHW_ONLINE_CHAR_DATA* out,
                                         unsigned char* scratch, long size) {
  const int code = ::NormalizeOnlineCharacter(reinterpret_cast<MHW_CHAR_POINT*>(points), count, slant, out,
                                              reinterpret_cast<std::uint16_t*>(scratch),
                                              static_cast<int>(std::min<long>(size, INT32_MAX)));
  if (code >= 1) return code;
  LastError::Record(LastError::kInvalidArgument,
                    code == -20 ? "PrepareOnlineData" : "SCRPreproc::NormalizeOnlineCharacter");
  return code;
}

int SCRFeature::ExtractCharacterFeatures(const MHW_ONLINE_CHAR_DATA* character, unsigned char* features,
                                         unsigned char* scratch, long size) {
  const int code = ::ExtractCharacterFeatures(character, features, reinterpret_cast<std::uint16_t*>(scratch),
                                              static_cast<int>(std::min<long>(size, INT32_MAX)));
  if (code >= 1) return code;
  LastError::Record(LastError::kInvalidArgument,
                    code <= -30 && code >= -80 ? "ExtractFeatureBetween2Points" : "SCRFeature::ExtractCharacterFeatures");
  return code;
}

unsigned long SCRRecogCommon::EuclideanDistance2_CC(const signed char* a, const signed char* b, short length,
                                                    unsigned long limit) {
  // The engine's limit is 32 bits; a larger one cannot be passed, so it means no early stop.
  const std::uint32_t engineLimit = limit > UINT32_MAX ? 0 : static_cast<std::uint32_t>(limit);
  return ::EuclideanDistance2_CC(reinterpret_cast<const std::int8_t*>(a), reinterpret_cast<const std::int8_t*>(b),
                                 length, engineLimit);
}

int SCRRecogCommon::ResortCandidateSet(unsigned short* codes, unsigned int* distances, int count) {
  return ::ResortCandidateSet(codes, distances, count);
}

int SCRRecogCommon::TransformFeatureVector(const unsigned char* features, short count, signed char* out,
                                           short outCount, const short* matrix, short offset) {
  // A sum of up to 256 products of a feature byte and a matrix value stays within 32 bits
  // (255 * 32768 * 256 < 2^31), so each block of 256 is summed in 32 bits, which the compiler
  // turns into vector multiply-adds, and the blocks in 64 bits: the same sum as one 64-bit loop.
  constexpr int kBlock = 256;
  const int stride = (count + 3) / 4 * 4;
  for (int i = 0; i < outCount; ++i) {
    const short* row = matrix + static_cast<std::ptrdiff_t>(i) * stride;
    std::int64_t s = 0;
    int j = 0;
    for (; j + kBlock <= count; j += kBlock) {
      std::int32_t block = 0;
      for (int k = 0; k < kBlock; ++k) block += std::int32_t(features[j + k]) * row[j + k];
      s += block;
    }
    std::int32_t rest = 0;
    for (; j < count; ++j) rest += std::int32_t(features[j]) * row[j];
    s += rest;
    const std::int64_t r = s >= 0 ? (s + 16384) >> 15 : -((16384 - s) >> 15);
    out[i] = static_cast<signed char>(std::clamp<std::int64_t>(r - offset, -128, 127));
  }
  return 100;
}

}  // namespace HWR
