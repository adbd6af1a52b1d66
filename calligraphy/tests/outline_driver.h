// Test tool: takes generated handwriting through the engine's stages (preprocessing, the style
// transforms, segmentation and analysis) and then through the outline calculators and the joint
// walk into an outline list, the way the beautify call does, without its scaling and tuning.
#ifndef CALLIGRAPHY_TESTS_OUTLINE_DRIVER_H
#define CALLIGRAPHY_TESTS_OUTLINE_DRIVER_H

#include <cstdint>
#include <vector>

#include "calligraphy/engine/engine_block.h"
#include "calligraphy/tests/handwriting.h"

struct DriverStyle {
  uint16_t styleId = 25;
  uint16_t p2 = 4;     // QingBi shortening
  uint16_t p4 = 100;   // pen width, hundredths of the pixel density
  uint16_t p5 = 20;    // width variation
  bool outer = false;  // append the outer outline
};

// The driver's styles for the shipped records 25 and 18.
DriverStyle DefaultStyle25();
DriverStyle DefaultStyle18();

struct DriverResult {
  int stage = 0;              // 0 when every stage succeeded, else the failing stage's result
  std::vector<uint16_t> list; // the outline list, end marker included
  int byteCount = 0;          // as the engine reports it
  int segmentCount = 0;
  std::vector<uint16_t> cubicCounts;   // per segment, what CalContour wrote
  std::vector<uint16_t> flagsBefore;   // per segment, before its calculator ran
  int weldResult = 0;
};

// Runs hw through the stages in block (bound, initialised) in the given style; the segments stay
// in block's segment array.
DriverResult DriveToOutlines(stGlobalRamCbe* block, const Handwriting& hw, const DriverStyle& style);

#endif  // CALLIGRAPHY_TESTS_OUTLINE_DRIVER_H
