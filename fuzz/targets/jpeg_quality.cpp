// The JPEG quality estimator's segment walk on any bytes, read as the estimator reads a file (a stdio
// stream, here over memory), then the table search on whatever sums it found.
#include <cstdint>
#include <cstdio>

#include "qualityprobe.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  generate_sum_value_qt_for_all_Q();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // fmemopen refuses a zero-length buffer; an empty file is one byte of buffer with nothing in it.
  static uint8_t empty = 0;
  FILE* file = size == 0 ? fmemopen(&empty, 1, "r") : fmemopen(const_cast<uint8_t*>(data), size, "r");
  if (file == nullptr) return 0;
  if (size == 0) std::fgetc(file);
  Extract_JPEG_QT_Process(file);
  std::fclose(file);
  return 0;
}
