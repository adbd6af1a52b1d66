// The dispatcher and the style table.
#include "contour_dispatch.h"

#include <cstring>

#include "cursive_calculators.h"
#include "default_calculators.h"
#include "gungseoche_calculators.h"
#include "korean_calculators.h"
#include "lanvo_calculators.h"
#include "lishu_calculators.h"
#include "print_calculators.h"

// The seven brush kinds of one style id drawn by one family's calculators.
#define CB_BRUSH_STYLE_ROWS(id, family)                                                       \
  {id, kStrokeHeng, Cal##family##Heng}, {id, kStrokeShu, Cal##family##Shu},                   \
      {id, kStrokePie, Cal##family##Pie}, {id, kStrokeNa, Cal##family##Na},                   \
      {id, kStrokeTi, Cal##family##Ti}, {id, kStrokeGou, Cal##family##Gou},                   \
      {id, kStrokeDian, Cal##family##Dian}

// The eight brush kinds of one style id drawn by one calculator, Hu listed before Dian.
#define CB_ONE_CALCULATOR_ROWS(id, calculator)                                                \
  {id, kStrokeHeng, calculator}, {id, kStrokeShu, calculator}, {id, kStrokePie, calculator},  \
      {id, kStrokeNa, calculator}, {id, kStrokeTi, calculator}, {id, kStrokeGou, calculator}, \
      {id, kStrokeHu, calculator}, {id, kStrokeDian, calculator}

// Rows are searched by exact style id and stroke kind, so a pair left out is a choice in itself:
// it draws with CalDefaultStyle. The brush macro lists seven kinds and leaves out kStrokeHu, so
// styles 1, 2, 3, 10, 11, 16 and 31 get the default there, as styles 17 and 26 do for kStrokeGou.
const stCalContourEntryCbe g_CalContourTable[] = {
    CB_BRUSH_STYLE_ROWS(1, Lanvo),
    CB_BRUSH_STYLE_ROWS(2, Lanvo),
    CB_BRUSH_STYLE_ROWS(3, Lanvo),
    CB_BRUSH_STYLE_ROWS(10, Cursive),
    CB_BRUSH_STYLE_ROWS(11, Cursive),
    CB_BRUSH_STYLE_ROWS(16, LiShu),
    // Style 17: its hooks are CalDefaultStyle's.
    {17, kStrokeHeng, CalGungSeoCheHeng},
    {17, kStrokeShu, CalGungSeoCheShu},
    {17, kStrokePie, CalGungSeoChePie},
    {17, kStrokeNa, CalGungSeoCheNa},
    {17, kStrokeTi, CalGungSeoCheTi},
    {17, kStrokeHu, CalGungSeoCheHu},
    {17, kStrokeDian, CalGungSeoCheDian},
    // Style 18: flat ends for every brush kind; its dots by their own calculator.
    {18, kStrokeHeng, CalDefaultStyle2},
    {18, kStrokeShu, CalDefaultStyle2},
    {18, kStrokePie, CalDefaultStyle2},
    {18, kStrokeNa, CalDefaultStyle2},
    {18, kStrokeTi, CalDefaultStyle2},
    {18, kStrokeGou, CalDefaultStyle2},
    {18, kStrokeHu, CalDefaultStyle2},
    {18, kStrokeDian, CalDefaultDian2},
    CB_ONE_CALCULATOR_ROWS(19, CalKoreanGulim),
    // Style 20: square ends, but its curves are HuminOldChe's.
    {20, kStrokeHeng, CalKoreanHeadline},
    {20, kStrokeShu, CalKoreanHeadline},
    {20, kStrokePie, CalKoreanHeadline},
    {20, kStrokeNa, CalKoreanHeadline},
    {20, kStrokeTi, CalKoreanHeadline},
    {20, kStrokeGou, CalKoreanHeadline},
    {20, kStrokeHu, CalHuminOldCheHu},
    {20, kStrokeDian, CalKoreanHeadline},
    // Style 21: its dots are Gulim's.
    {21, kStrokeHeng, CalHuminOldCheHeng},
    {21, kStrokeShu, CalHuminOldCheShu},
    {21, kStrokePie, CalHuminOldChePie},
    {21, kStrokeNa, CalHuminOldCheNa},
    {21, kStrokeTi, CalHuminOldCheTi},
    {21, kStrokeGou, CalHuminOldCheGou},
    {21, kStrokeHu, CalHuminOldCheHu},
    {21, kStrokeDian, CalKoreanGulim},
    // Style 26: its hooks are CalDefaultStyle's.
    {26, kStrokeHeng, CalKoreanFatHeng},
    {26, kStrokeShu, CalKoreanFatShu},
    {26, kStrokePie, CalKoreanFatPie},
    {26, kStrokeNa, CalKoreanFatNa},
    {26, kStrokeTi, CalKoreanFatTi},
    {26, kStrokeHu, CalKoreanFatHu},
    {26, kStrokeDian, CalKoreanFatDian},
    // Style 22: HandPrinted.
    {22, kStrokeLine, CalHandPrintedLine},
    {22, kStrokeArcC, CalHandPrintedArcC},
    {22, kStrokeArcS, CalHandPrintedArcS},
    {22, kStrokeDian, CalHandPrintedDian},
    // Style 23: Italic.
    {23, kStrokeLine, CalItalicLine},
    {23, kStrokeArcC, CalItalicArcC},
    {23, kStrokeArcS, CalItalicArcS},
    {23, kStrokeDian, CalItalicDian},
    // Style 24: RoundHand; its arcs have no rows and get CalDefaultStyle's flat ends.
    {24, kStrokeLine, CalRoundHandLine},
    {24, kStrokeDian, CalRoundHandDian},
    CB_ONE_CALCULATOR_ROWS(27, CalKoreanGulim),
    CB_ONE_CALCULATOR_ROWS(28, CalKoreanGulim),
    // Style 29: Italic.
    {29, kStrokeLine, CalItalicLine},
    {29, kStrokeArcC, CalItalicArcC},
    {29, kStrokeArcS, CalItalicArcS},
    {29, kStrokeDian, CalItalicDian},
    // Style 30: Italic.
    {30, kStrokeLine, CalItalicLine},
    {30, kStrokeArcC, CalItalicArcC},
    {30, kStrokeArcS, CalItalicArcS},
    {30, kStrokeDian, CalItalicDian},
    // Style 31 is Lanvo with the outer outline.
    CB_BRUSH_STYLE_ROWS(31, Lanvo),
};
// The header declares the array without a bound, so sizeof works only here, where the initializer
// is visible; other files need this count.
const size_t g_CalContourTableSize = sizeof g_CalContourTable / sizeof g_CalContourTable[0];
// The check breaks the build when a row is added or dropped, so the number has to be changed
// together with the table. Each macro counts as seven or eight rows here.
static_assert(sizeof g_CalContourTable / sizeof g_CalContourTable[0] == 129, "every row of the style table");

// Works in three steps: pick the calculator, let it fill a local record, then copy that record to
// out as one closed run of cubics. Nothing reaches out before the cap counts have been checked.
int CbeCalContourWithTable(const stCalContourEntryCbe* table, size_t rows,
                           stStrokeSegmentCbe* segment, uint16_t width, uint16_t* out,
                           uint16_t* outCount, uint16_t styleId) {
  stStrokeSegmentContourCbe record;
  // Calculators expect a zeroed record. One that declines the kind leaves it as it is, so both cap
  // counts stay 0 and just the two sides are written.
  std::memset(&record, 0, sizeof record);
  CalContourFn calculator = CalDefaultStyle;
  for (size_t i = 0; i < rows; ++i) {
    // The first match wins and ends the scan; without a match the calculator set before the loop
    // stays.
    if (table[i].styleId == styleId && table[i].kind == segment->kind) {
      calculator = table[i].calculator;
      break;
    }
  }
  // By the calculator contract this call also stores the cap counts in segment->flags, so the
  // segment can change even when 1 is returned below.
  calculator(segment, width, &record);  // its count is read from the record
  // Checked before the copying because the loops below index arrays of eight cubics, and because
  // out has room for 8 + 8 + 2 = 18 cubics, that is 144 u16 values.
  if (record.headCount > kCbMaxCapCubics || record.tailCount > kCbMaxCapCubics) return 1;

  // Captures out by reference, so each call moves the function's own pointer on by one cubic: four
  // points, eight u16 values, 16 bytes.
  auto put = [&out](const stPointCbe& c) {
    std::memcpy(out, c.pt, sizeof c.pt);
    out += 8;
  };
  // The order makes the pieces join end to end. With flat caps the head runs R0 to L0, the left
  // side L0 to L3, the tail L3 to R3, and the right side returns from R3 to R0.
  for (int i = 0; i < record.headCount; ++i) put(record.headCubics[i]);
  put(record.leftSide);
  for (int i = 0; i < record.tailCount; ++i) put(record.tailCubics[i]);
  const Point2us* r = record.rightSide.pt;
  // Reversing the four control points gives the same curve run the other way, which the outline
  // needs because the record stores both sides from the segment's start to its end.
  put(stPointCbe{{r[3], r[2], r[1], r[0]}});
  *outCount = static_cast<uint16_t>(record.headCount + record.tailCount + 2);
  return 0;
}

int CalContour(stStrokeSegmentCbe* segment, uint16_t width, uint16_t* out, uint16_t* outCount,
               uint16_t styleId) {
  return CbeCalContourWithTable(g_CalContourTable, g_CalContourTableSize, segment, width, out,
                                outCount, styleId);
}
