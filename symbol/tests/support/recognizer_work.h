// A character recognizer's work area as the tests start it: the library's own model, a 4096 x 4096
// writing area.
#ifndef SYMBOL_TESTS_SUPPORT_RECOGNIZER_WORK_H
#define SYMBOL_TESTS_SUPPORT_RECOGNIZER_WORK_H

#include <gtest/gtest.h>

#include "symbol/hwr/scr_interface.h"

struct RecognizerWork {
  alignas(8) unsigned char bytes[9548];
  HWR::MHW_GLOBAL_PARAMETER_SET* area() { return reinterpret_cast<HWR::MHW_GLOBAL_PARAMETER_SET*>(bytes); }
  RecognizerWork() {
    static const int model = 0;
    EXPECT_EQ(HWR::SCRInterface::RecognizeInitEx(area(), sizeof bytes, &model, 0, 0, 4096, 4096), 0);
  }
};

#endif  // SYMBOL_TESTS_SUPPORT_RECOGNIZER_WORK_H
