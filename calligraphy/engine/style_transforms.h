// Three of the style transforms of the beautify pipeline. QingBi (the light touch) shortens every
// stroke at both ends and the slant shears every stroke, both on point lists before the CaoShu
// transform and the segmentation; the width variation sets, after the segmentation, the four
// width percentages (100 = the full pen width) at which each segment's outline is drawn.
#ifndef CALLIGRAPHY_ENGINE_STYLE_TRANSFORMS_H
#define CALLIGRAPHY_ENGINE_STYLE_TRANSFORMS_H

#include <cstdint>

#include "calligraphy/engine/stroke_segment.h"

// Shortens each stroke of more than three points at both ends by g x c of its length, c = 0.25
// above p2 = 10 and p2 x 0.025 otherwise, g the stroke's CalQingBiFactor; p2 = 0 copies. Strokes
// are closed by (0xFFFF, 0) in and out. Returns 0, or 9 when the pool cannot give a stroke's
// piece lengths (*outCount then counts the pairs written so far).
uint16_t TransformParamQB(const uint16_t* in, uint16_t count, uint16_t p2, uint16_t* out,
                          uint16_t* outCount);
// 1.0 for a stroke whose points crowd one column or row (more than a fifth of them within 2u of
// the mean, u = (pixelDensity + 5) / 10); otherwise 0.25 when more than 16 points lie near the
// mean x or y, 0.5 from 9, else 1.0.
float CalQingBiFactor(const uint16_t* points, int n, int pixelDensity);

// Slants every stroke about its mean x: slant 1 raises its right half, 2 lowers it, both pulling
// it 2 % toward the mean; any other value copies. Empty strokes lose their marker. Returns 0.
uint16_t TransformParamSTR(const uint16_t* in, uint16_t count, int slant, uint16_t* out,
                           uint16_t* outCount);

// Width percentages of every segment from p5, the average segment length and the style id:
// styles 1 to 20 thin their strokes toward the end (runs of smoothly joined segments together),
// style 21 has its own few rules, every other style draws at 100. Returns 0.
uint16_t TransformParamYY(stStrokeSegmentCbe* segments, int count, double averageLength,
                          uint16_t p5, uint16_t styleId);

#endif  // CALLIGRAPHY_ENGINE_STYLE_TRANSFORMS_H
