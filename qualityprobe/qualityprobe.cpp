// Reference table sums, the nearest-quality search and the JPEG segment walk.
//
// Only the headers are read: the walk stops at the first chrominance table, which in every common
// encoder's output comes long before the entropy-coded data.
#include "qualityprobe/qualityprobe.h"

#include "platform/log/platform_log.h"

const uint32_t IJG_STANDARD_Y_QT[64] = {
    16, 11, 10, 16, 24,  40,  51,  61,   //
    12, 12, 14, 19, 26,  58,  60,  55,   //
    14, 13, 16, 24, 40,  57,  69,  56,   //
    14, 17, 22, 29, 51,  87,  80,  62,   //
    18, 22, 37, 56, 68,  109, 103, 77,   //
    24, 35, 55, 64, 81,  104, 113, 92,   //
    49, 64, 78, 87, 103, 121, 120, 101,  //
    72, 92, 95, 98, 112, 100, 103, 99};

const uint32_t IJG_STANDARD_Ch_QT[64] = {
    17, 18, 24, 47, 99, 99, 99, 99,  //
    18, 21, 26, 66, 99, 99, 99, 99,  //
    24, 26, 56, 99, 99, 99, 99, 99,  //
    47, 66, 99, 99, 99, 99, 99, 99,  //
    99, 99, 99, 99, 99, 99, 99, 99,  //
    99, 99, 99, 99, 99, 99, 99, 99,  //
    99, 99, 99, 99, 99, 99, 99, 99,  //
    99, 99, 99, 99, 99, 99, 99, 99};

uint32_t QT_Y_SUM[100];
uint32_t QT_Ch_SUM[100];

namespace {

constexpr int kMarkerSOI = 0xFFD8;
constexpr int kMarkerDQT = 0xFFDB;
constexpr long kEightBitTableBytes = 1 + 64;  // identifier/precision byte + 64 entries

uint32_t sum64(const uint32_t table[64]) {
  uint32_t sum = 0;
  for (int k = 0; k < 64; ++k) sum += table[k];
  return sum;
}

// Markers that stand alone: they carry no length field, so none may be read after them.
bool isStandaloneMarker(int marker) {
  const int code = marker & 0xFF;
  return code == 0x01 /* TEM */ || (code >= 0xD0 && code <= 0xD7) /* RSTn */ || code == 0xD8 /* SOI */ ||
         code == 0xD9 /* EOI */;
}

// Walks down from `start` while the sum still exceeds the reference, then takes the index above when
// its (positive) error is strictly the smaller one.
int nearestIndex(const uint32_t reference[100], uint32_t sum, int start) {
  int i = start;
  int64_t err = 0;
  int64_t positiveErr = 0;
  bool passed = false;
  while (i != 0) {
    err = int64_t{sum} - reference[i];
    if (err <= 0) break;
    positiveErr = err;
    passed = true;
    --i;
  }
  const int64_t absErr = err < 0 ? -err : err;
  if (passed && positiveErr < absErr) return i + 1;
  return i;
}

}  // namespace

void generate_qtable_for_all_Q(uint32_t out[64], uint32_t qf, int type) {
  const uint32_t* base = type != 0 ? IJG_STANDARD_Y_QT : IJG_STANDARD_Ch_QT;
  uint32_t scaling;
  if (qf < 50)
    scaling = qf == 0 ? 0 : 5000 / qf;
  else
    scaling = 200 - 2 * qf;
  for (int k = 0; k < 64; ++k) {
    // Rounds with +100 rather than libjpeg's +50: the reference sums are defined this way.
    const uint32_t entry = (scaling * base[k] + 50 + 50) / 100;
    out[k] = entry > 255 ? 255 : entry;
  }
}

void generate_sum_value_qt_for_all_Q() {
  uint32_t table[64];
  for (uint32_t qf = 1; qf <= 100; ++qf) {
    if (qf == 50) {
      // Quality 50 is the unscaled standard table itself.
      QT_Y_SUM[qf - 1] = sum64(IJG_STANDARD_Y_QT);
      QT_Ch_SUM[qf - 1] = sum64(IJG_STANDARD_Ch_QT);
      continue;
    }
    generate_qtable_for_all_Q(table, qf, 1);
    QT_Y_SUM[qf - 1] = sum64(table);
    generate_qtable_for_all_Q(table, qf, 0);
    QT_Ch_SUM[qf - 1] = sum64(table);
  }
}

int compare_partial_qt_sum(uint32_t y_sum, uint32_t ch_sum) {
  // Luminance: halve the index until the reference is no longer exceeded, then walk down from the
  // last index that was. QT_Y_SUM[0] is the largest possible 8-bit table sum, so the halving ends by
  // index 0 at the latest; the guard only keeps a corrupt reference from looping forever.
  int i = 99;
  int high = 99;
  int64_t err = int64_t{y_sum} - QT_Y_SUM[i];
  while (err > 0 && i != 0) {
    high = i;
    i /= 2;
    err = int64_t{y_sum} - QT_Y_SUM[i];
  }
  const int yIndex = nearestIndex(QT_Y_SUM, y_sum, high);
  const int chIndex = nearestIndex(QT_Ch_SUM, ch_sum, 99);
  return (yIndex + chIndex) / 2;
}

int Read_JPEG_Marker(FILE* file) {
  for (;;) {
    int c;
    do {
      c = std::fgetc(file);
      if (c == EOF) return 0;
    } while (c != 0xFF);
    do {
      c = std::fgetc(file);
      if (c == EOF) return 0;
    } while (c == 0xFF);  // fill bytes
    if (c != 0x00) return 0xFF00 + c;
    // 0xFF 0x00 is a stuffed data byte, not a marker.
  }
}

int Extract_JPEG_QT_Process(FILE* file) {
  const int b0 = std::fgetc(file);
  const int b1 = std::fgetc(file);
  if (b0 == EOF || b1 == EOF || ((b0 << 8) | b1) != kMarkerSOI) {
    platform_log::write(ANDROID_LOG_ERROR, __FILE__, "ERROR: Not a supported JPEG format");
    return 1;
  }
  uint32_t y_sum = 0;
  uint32_t ch_sum = 0;
  // Every way out but a chrominance table gives 0.
  for (;;) {
    const int marker = Read_JPEG_Marker(file);
    if (marker == 0) return 0;
    if (isStandaloneMarker(marker)) continue;
    const int hi = std::fgetc(file);
    const int lo = std::fgetc(file);
    if (hi == EOF || lo == EOF) return 0;
    long length = ((hi << 8) | lo) - 2;
    if (length < 0) length = 0;

    if (marker != kMarkerDQT) {
      if (length > 0 && std::fseek(file, length, SEEK_CUR) != 0) return 0;
      continue;
    }
    if (length % kEightBitTableBytes != 0) continue;  // 16-bit tables are not read; rescan from here
    while (length > 0) {
      const int header = std::fgetc(file);
      if (header == EOF) return 0;
      --length;
      const int tq = header & 0x0F;
      uint32_t& sum = tq == 0 ? y_sum : ch_sum;
      sum = 0;
      for (int k = 0; k < 64 && length > 0; ++k) {
        const int value = std::fgetc(file);
        if (value == EOF) break;  // a truncated table sums the bytes present
        sum += static_cast<uint32_t>(value);
        --length;
      }
      if (tq == 1) return compare_partial_qt_sum(y_sum, ch_sum);
      if (std::feof(file)) return 0;
    }
  }
}
