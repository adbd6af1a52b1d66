// The calculators of the Korean styles: Gulim (styles 19, 27, 28 and the dots of 21), Headline
// (style 20), HuminOldChe (style 21 and the Hu of style 20) and KoreanFat (style 26). Each follows
// the contract of CalContourFn. Gulim and Headline serve every kind with one body; the HuminOldChe
// calculators do not read the kind at all; KoreanFat's Heng is the only one here that refuses a
// kind.
#ifndef CALLIGRAPHY_ENGINE_KOREAN_CALCULATORS_H
#define CALLIGRAPHY_ENGINE_KOREAN_CALCULATORS_H

#include "contour_record.h"

// Even width with rounded free ends; a zero-length segment is a small square, a short one or a dot
// a stadium along its chord (just the two sides, result 2, when its ends coincide).
int CalKoreanGulim(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out);
// Flat, square ends on every segment; short ones and dots on straight sides along the chord.
// Always returns 4.
int CalKoreanHeadline(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out);

// HuminOldChe: a hooked entry and a flourish that swings past the end (Heng), a knob and a
// slanted end (Shu), pointed ends (Pie, Na). Short segments go to the short calculators below.
int CalHuminOldCheHeng(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out);
int CalHuminOldCheShu(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out);
int CalHuminOldChePie(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out);
int CalHuminOldCheNa(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out);
// Ti, Gou and Hu are drawn as Pie: each hands its arguments to CalHuminOldChePie.
int CalHuminOldCheTi(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out);
int CalHuminOldCheGou(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out);
int CalHuminOldCheHu(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out);
// A dot drawn by the short calculator its chord's direction picks; a tiny dot or one of few
// points is the square of CalKoreanGulim's zero-length segment. No table row names it.
int CalHuminOldCheDian(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out);

// The family's short-segment calculators, on straight sides along the chord. Not exported beyond
// the family and its tests.
int CalHuminOldCheShortHeng(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out);
int CalHuminOldCheShortNa(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out);
int CalHuminOldCheShortPie(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out);
int CalHuminOldCheShortShu(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out);

// KoreanFat: both ends cut back, a broad lopsided head and a rounded tail on free ends. Heng
// refuses every other kind (-1, nothing written); Shu, Pie, Na and Ti are one calculation.
int CalKoreanFatHeng(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out);
int CalKoreanFatShu(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out);
int CalKoreanFatPie(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out);
int CalKoreanFatNa(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out);
int CalKoreanFatTi(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out);
int CalKoreanFatHu(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out);
// A rounded square of side 2w about the skeleton's centre, whatever the length. Returns 4.
int CalKoreanFatDian(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out);

#endif  // CALLIGRAPHY_ENGINE_KOREAN_CALCULATORS_H
