// Work-area set-up and ink conversion.
#include "symbol/hwr/scr_interface.h"

#include <algorithm>
#include <cstdint>

#include "symbol/hwr/last_error.h"
#include "symbol/hwr/scr_engine.h"

namespace HWR {
namespace {

// As an x value the mark ends a stroke, and as a y value it ends the ink. Loops test y first, so a
// pair with both set ends the ink.
constexpr unsigned kMark = 0xFFFF;

bool aligned(const void* p) { return reinterpret_cast<std::uintptr_t>(p) % 4 == 0; }

int fail(int code, LastError::Type type, const char* label) {
  LastError::Record(type, label);
  return code;
}

// Stores the area, scaled into the engine's space when a side exceeds 254, with its thresholds and
// its largest extent; true when it was scaled.
bool storeArea(MHW_GLOBAL_PARAMETER_SET* work, int left, int top, int right, int bottom) {
  // The scale comes from the far edges, not from width and height, because points are measured
  // from the origin. An area of 0, 0, 4096, 2048 has m = 4096 and is stored as 0, 0, 254, 127.
  const int m = std::max(right, bottom);
  const bool scaled = m > 254;
  if (scaled) {
    left = left * 254 / m;
    top = top * 254 / m;
    right = right * 254 / m;
    bottom = bottom * 254 / m;
  }
  work->writeArea[0] = static_cast<std::int16_t>(left);
  work->writeArea[1] = static_cast<std::int16_t>(top);
  work->writeArea[2] = static_cast<std::int16_t>(right);
  work->writeArea[3] = static_cast<std::int16_t>(bottom);
  // The thresholds follow the area as stored, so this call has to come after the scaling.
  SCRPostproc::SetGlobal(static_cast<unsigned short>(left), static_cast<unsigned short>(top),
                         static_cast<unsigned short>(right), static_cast<unsigned short>(bottom), work);
  // The side is kept unscaled because NormalizeDataEx2 divides raw ink coordinates by it.
  work->writeAreaSide = static_cast<std::uint16_t>(m);
  return scaled;
}

// Converts ink pairs in place to character pairs (pair i's bytes at 2i, over its source at 4i), up to
// the pair whose y is 0xFFFF, and closes the character with (255, 255). convert maps a coordinate pair.
template <typename Convert>
void toCharacter(unsigned short* points, long count, Convert convert) {
  // Writing in place works because pair i is read in full before its two bytes are written, and
  // byte 2i never lies beyond the source at byte 4i. Walking backwards would destroy unread pairs.
  unsigned char* out = reinterpret_cast<unsigned char*>(points);
  long i = 0;
  for (; i < count && points[2 * i + 1] != kMark; ++i) {
    const unsigned x = points[2 * i], y = points[2 * i + 1];
    if (x == kMark) {
      out[2 * i] = 255;
      out[2 * i + 1] = 0;
    } else {
      convert(x, y, out + 2 * i);
    }
  }
  // After i pairs the closing bytes land at 2i and 2i + 1. With count at least 1 they fit in the
  // caller's 4 * count bytes even when no end mark was met.
  out[2 * i] = 255;
  out[2 * i + 1] = 255;
}

}  // namespace

// Rejected arguments leave the work area untouched. The buffer argument is only checked for null
// and alignment; the work buffer used later is the part of work behind its header.
int SCRInterface::RecognizeInit(MHW_GLOBAL_PARAMETER_SET* work, long size, const void* buffer) {
  const char* label = "WTSetCandidateNumber";
  if (work == nullptr || buffer == nullptr) return fail(10, LastError::kNullPointer, label);
  if (!aligned(work) || !aligned(buffer)) return fail(30, LastError::kMisaligned, label);
  if (size < SCRMemory::GetBufferingMemorySize()) return fail(20, LastError::kBufferTooSmall, label);
  // Clearing the header also resets the area, slant and ranked list, so it must precede the
  // assignments below. Until an area is stored, writeAreaSide is 0 and NormalizeDataEx2 returns
  // 90.
  SCRMemory::__memset__(work, 0, kHeaderBytes);
  work->rangeMask = -1;
  work->buffer = reinterpret_cast<unsigned char*>(work) + kHeaderBytes;
  // The smallest accepted block, 9548 bytes, leaves 9308 for the work buffer.
  work->bufferSize = static_cast<std::int32_t>(size - kHeaderBytes);
  work->candidateNumber = 10;
  work->clusterBeam = 100;
  work->reserved1[0] = work->reserved1[1] = 0;
  return 0;
}

// The checks of RecognizeInit are made here first so that a failure is recorded under this
// method's label. The area is stored last, since the set-up would clear it.
int SCRInterface::RecognizeInitEx(MHW_GLOBAL_PARAMETER_SET* work, long size, const void* buffer, short left,
                                  short top, short right, short bottom) {
  const char* label = "SCRInterface::RecognizeInitEx";
  if (work == nullptr || buffer == nullptr || left < 0 || top < 0 || left >= right || top >= bottom)
    return fail(10, LastError::kInvalidArgument, label);
  if (!aligned(work) || !aligned(buffer)) return fail(30, LastError::kInvalidArgument, label);
  if (size < SCRMemory::GetBufferingMemorySize()) return fail(20, LastError::kBufferTooSmall, label);
  const int code = RecognizeInit(work, size, buffer);
  if (code != 0) return fail(code, LastError::kInvalidArgument, label);
  storeArea(work, left, top, right, bottom);
  return 0;
}

int SCRInterface::SetRange(int range, MHW_GLOBAL_PARAMETER_SET* work) {
  if (work == nullptr) return fail(27, LastError::kNullPointer, "SCRInterface::SetRange");
  work->rangeMask = range;
  return 0;
}

int SCRInterface::NormalizeData(unsigned short* points, long count, MHW_GLOBAL_PARAMETER_SET* work) {
  if (points == nullptr || work == nullptr || count < 1)
    return fail(10, LastError::kInvalidArgument, "SCRInterface::NormalizeData");
  // The limits start inverted so that the first point sets all four. Ink holding nothing but
  // stroke ends keeps them inverted, which does no harm because convert is then never called.
  int minX = 0xFFFF, maxX = 0, minY = 0xFFFF, maxY = 0;
  for (long i = 0; i < count && points[2 * i + 1] != kMark; ++i) {
    if (points[2 * i] == kMark) continue;
    minX = std::min<int>(minX, points[2 * i]);
    maxX = std::max<int>(maxX, points[2 * i]);
    minY = std::min<int>(minY, points[2 * i + 1]);
    maxY = std::max<int>(maxY, points[2 * i + 1]);
  }
  // One extent serves both axes, which keeps the character's proportions. With x from 100 to 610
  // and y from 0 to 255, g is 510, so x = 355 becomes 255 * 254 / 510 = 127 and y = 255 also
  // becomes 127.
  const int g = std::max(maxX - minX, maxY - minY);
  toCharacter(points, count, [&](int x, int y, unsigned char* out) {
    // Smaller ink is moved to the origin but not enlarged. Both branches give at most 254, leaving
    // 255 free as the stroke-end byte.
    if (g >= 255) {
      out[0] = static_cast<unsigned char>((x - minX) * 254 / g);
      out[1] = static_cast<unsigned char>((y - minY) * 254 / g);
    } else {
      out[0] = static_cast<unsigned char>(x - minX);
      out[1] = static_cast<unsigned char>(y - minY);
    }
  });
  return 0;
}

int SCRInterface::NormalizeDataEx2(unsigned short* points, long count, MHW_GLOBAL_PARAMETER_SET* work) {
  const char* label = "SCRInterface::NormalizeDataEx2";
  if (points == nullptr || work == nullptr || count < 1) return fail(10, LastError::kInvalidArgument, label);
  // Unlike NormalizeData, this keeps the character's place and size within the writing area. With
  // a side of 4096, x = 2048 becomes 127, while a side below 255 leaves coordinates as they are.
  const int m = work->writeAreaSide;
  if (m == 0) return fail(90, LastError::kInvalidArgument, label);
  toCharacter(points, count, [m](int x, int y, unsigned char* out) {
    out[0] = static_cast<unsigned char>(m < 255 ? x : x * 254 / m);
    out[1] = static_cast<unsigned char>(m < 255 ? y : y * 254 / m);
  });
  return 0;
}

int SCRInterface::SetWriteArea(unsigned short left, unsigned short top, unsigned short right, unsigned short bottom,
                               unsigned short /*unused1*/, unsigned short /*unused2*/,
                               MHW_GLOBAL_PARAMETER_SET* work) {
  if (work == nullptr || left >= right || top >= bottom)
    return fail(27, LastError::kInvalidArgument, "SCRInterface::SetWriteArea");
  // The flag is raised but not lowered here: a later small area leaves it at 1 until RecognizeInit
  // clears the header.
  if (storeArea(work, left, top, right, bottom)) {
    work->fullScreen = 1;
    SCRPostproc::SetFullScreen(1, reinterpret_cast<char*>(work));
  }
  return 0;
}

// Both values are checked before either is stored, so a rejected call keeps the earlier pair.
int SCRInterface::SetSlantAngle(short slant, short certainty, MHW_GLOBAL_PARAMETER_SET* work) {
  if (work == nullptr || slant < -50 || slant > 50 || certainty < 0 || certainty > 100)
    return fail(10, LastError::kInvalidArgument, "SCRInterface::SetSlantAngle");
  work->slantAngle = slant;
  work->slantCertainty = certainty;
  return 0;
}

}  // namespace HWR
