// Per-hypothesis preparation of the tree and of the geometry the relation stage reads.
#include <cstdlib>

#include "math/analysis/hmc_relations.h"

namespace {

bool isAscender(HMC_SYMBOL_CODE c) { return c == 'd' || c == 'b' || c == 'h' || c == 'i' || c == 'k'; }
bool isDescender(HMC_SYMBOL_CODE c) {
  return c == 'g' || c == 'p' || c == 'q' || c == 'y' || c == 0x3B2 || c == 0x3BC || c == 0x3C6 || c == 0x3B7 ||
         c == 0x3C1;
}
// For digits, pi and capitals the box centre replaces the ink mean, so ink gathered at one end, as
// in a 7, does not shift the symbol vertically.
bool isFullHeight(HMC_SYMBOL_CODE c) {
  return hmcIsDigit(c) || c == 0x3C0 || (c >= 'A' && c <= 'Z') || (c >= 0x391 && c <= 0x3A9);
}
constexpr HMC_SYMBOL_CODE kRadical = 0x221A, kTan = 0x4E03, kLog = 0x4E23;

int16_t trunc16(double v) { return static_cast<int16_t>(v); }

// The letter or digit that a symbol read first as its look-alike sign stands for, when its list
// holds it: a 1 written as a plain stroke read as a bar, slash or backslash, an n read as the
// intersection sign. 0 for other symbols.
HMC_SYMBOL_CODE standInOf(const HMC_SEG_SYMBOL& s) {
  if (s.firstStroke < 0) return 0;
  const HMC_SYMBOL_CODE c = s.codes[0];
  HMC_SYMBOL_CODE letter = 0;
  if ((c == '|' || c == '/' || c == '\\') && s.firstStroke == s.lastStroke) letter = '1';
  else if (c == 0x2229) letter = 'n';
  // The search starts at 1 because codes[0] is the sign itself, and it stops at the array size
  // even if candidateCount is larger.
  for (int k = 1; letter != 0 && k < s.candidateCount && k < HMC_SEG_CANDIDATES; ++k)
    if (s.codes[k] == letter) return letter;
  return 0;
}

}  // namespace

// Returns -1 before writing anything when the symbol count is out of range. tree->boxes is input
// as well as output: a symbol without strokes (firstStroke < 0) keeps the box already there, so
// that box must be set before the call, while a symbol with strokes gets its box rebuilt from the
// ink.
extern "C" int hmcPrepareTree(HMC_EXPR_TREE* tree, HMC_SEG_HYPOTHESIS* hyp, const HMC_INK_CONTEXT* ink, int index,
                              HMC_ANALYSIS_WORK* w) {
  const int n = hyp->symbolCount;
  if (n <= 0 || n > HMC_MAX_SYMBOLS) return -1;
  tree->spare = 0;
  tree->symbolCount = static_cast<int16_t>(n);
  tree->root = -1;
  int sum = 0;
  for (int k = 0; k < n; ++k) {
    HMC_SEG_SYMBOL& s = hyp->symbols[k];
    tree->roles[k] = tree->levels[k] = tree->nodeStates[k] = 0;
    for (int16_t& l : tree->links[k]) l = -1;
    const HMC_SYMBOL_CODE code = s.codes[0];
    tree->codes[k] = code;
    w->firstStroke[k] = s.firstStroke;
    w->strokeCount[k] = static_cast<int16_t>(s.firstStroke < 0 ? 0 : s.lastStroke - s.firstStroke + 1);
    w->second[k] = s.candidateCount > 1 ? s.codes[1] : 0;
    w->ringTied[k] = 0;
    w->standIn[k] = standInOf(s);
    w->radicandRight[k] = INT16_MIN;
    for (int c = 1; c < s.candidateCount && c < HMC_SEG_CANDIDATES; ++c)
      if (s.codes[c] == 0x2218 && s.scores[c] == s.scores[0]) w->ringTied[k] = 1;
    HMC_RECT& box = tree->boxes[k];
    int mx, my;
    if (s.firstStroke >= 0) {
      const HMC_STROKE& first = ink->strokes[s.firstStroke];
      box = HMC_RECT{first.left, first.right, first.top, first.bottom};
      long sx = 0, sy = 0, points = 0;
      for (int t = s.firstStroke; t <= s.lastStroke; ++t) {
        const HMC_STROKE& st = ink->strokes[t];
        hmcUnion(&box, HMC_RECT{st.left, st.right, st.top, st.bottom});
        // Stroke means are weighted by point count: meanX 10 over 30 points and meanX 50 over 10
        // points give 800 / 40 = 20, not 30.
        sx += long{st.meanX} * st.pointCount;
        sy += long{st.meanY} * st.pointCount;
        points += st.pointCount;
      }
      // A symbol without points cannot come out of preprocessing; its box centre stands in.
      mx = points > 0 ? static_cast<int>(sx / points) : (box.left + box.right) / 2;
      my = points > 0 ? static_cast<int>(sy / points) : (box.top + box.bottom) / 2;
    } else {
      mx = (box.left + box.right) / 2;
      my = (box.top + box.bottom) / 2;
    }
    // y grows downwards, so this pulls the centre of an ascender letter towards its body: a "d" in
    // a box from 0 to 100 with ink mean 40 gets 70. It needs the untrimmed box and so must run
    // before the core box is cut.
    if (isAscender(code)) my = (box.bottom + my) / 2;
    else if (isDescender(code)) my = (box.top + my) / 2;
    else if (isFullHeight(code)) my = (box.top + box.bottom) / 2;
    else if (code == kRadical) {
      mx = (box.left + box.right) / 2;
      my = (box.top + box.bottom) / 2;
    }
    w->mx[k] = static_cast<int16_t>(mx);
    w->my[k] = static_cast<int16_t>(my);
    // Keeps the full box, because the steps below overwrite tree->boxes with the trimmed one.
    w->savedBoxes[k] = box;

    // Core box: ascenders and descenders are trimmed so that letters of one baseline line up.
    if (s.firstStroke >= 0) {
      // Cuts 30% off the top: 0 to 100 becomes 30 to 100. A box without strokes is left as given.
      if (isAscender(code)) box.top = trunc16(box.top + (box.bottom - box.top) * 0.3);
      else if (isDescender(code)) box.bottom = trunc16(box.bottom - (box.bottom - box.top) * 0.3);
    }
    int cy = (box.top + box.bottom) >> 1;
    // Height of the box after trimming; the +1 keeps it from being zero as a divisor below when
    // top equals bottom.
    const int h = box.bottom - box.top + 1;
    w->cx[k] = static_cast<int16_t>((box.left + box.right) >> 1);
    // The right edge is the starting value for the leftmost-point search below, so a band of a
    // radical without ink keeps it.
    for (int16_t& c : w->contour[k]) c = box.right;
    if (code == kRadical) {
      if (s.firstStroke < 0) {
        w->contour[k][0] = trunc16(box.left + 0.3 * h);
        w->contour[k][1] = trunc16(box.left + 0.25 * h);
      } else {
        for (int t = s.firstStroke; t <= s.lastStroke; ++t) {
          const HMC_STROKE& st = ink->strokes[t];
          for (int p = 0; p < st.pointCount; ++p) {
            const uint16_t* pt = ink->points + 2 * (st.firstPoint + p);
            if (pt[0] == HMC_INK_MARK) continue;
            // Splits the height into eight bands: with top 0 and h 80, y 35 falls in band 3. The
            // clamp on the next line keeps the index inside 0 to 7.
            int band = (pt[1] - box.top) * 8 / h;
            band = band < 0 ? 0 : (band > 7 ? 7 : band);
            if (pt[0] < w->contour[k][band]) w->contour[k][band] = static_cast<int16_t>(pt[0]);
          }
        }
      }
    } else if (isAscender(code) || code == 0x4E24 || code == 0x4E26 || code == 0x4E27) {
      // Moves the centre down by a tenth of the height: the trimmed "d" from 30 to 100 has centre
      // 65 and h 71, which gives 72.
      cy = trunc16(cy + 0.1 * h);
    } else if (isDescender(code)) {
      cy = trunc16(cy - 0.1 * h);
    } else if (code == kTan) {
      cy = trunc16(cy + 0.1 * h);
      if (s.firstStroke >= 0) box.top = trunc16(box.top + 0.1 * h);
    } else if (code == kLog && w->strokeCount[k] == 3 && box.right - box.left < box.bottom - box.top) {
      // A "log" written as one tall group: its o sits on the baseline, which fixes the centre.
      const HMC_STROKE& first = ink->strokes[s.firstStroke];
      const HMC_STROKE& middle = ink->strokes[s.firstStroke + 1];
      const HMC_STROKE& third = ink->strokes[s.firstStroke + 2];
      const int m = (middle.top + middle.bottom) / 2;
      // The middle stroke counts as the centre when it lies within an eighth of the height: with h
      // 80, cy 50 and m 54 the difference 4 is below 10, and the new centre is 52.
      if (std::abs(cy - m) < h / 8) {
        const int c = (m + cy) / 2;
        cy = c;
        if (third.bottom - c < c - first.top) box.top = static_cast<int16_t>(2 * c - third.bottom);
        else box.bottom = static_cast<int16_t>(2 * c - third.top);
      }
    }
    w->cy[k] = static_cast<int16_t>(cy);
    // Measured again instead of using h, since the branches above may have moved an edge; avgH is
    // thus the mean of the final core heights.
    sum += box.bottom - box.top + 1;
  }
  for (int k = 0; k < n; ++k) {
    hyp->symbols[k].matrixId = hyp->symbols[k].matrixRow = hyp->symbols[k].matrixColumn = -1;
  }
  // Must follow the loop, which would otherwise set it back to -1.
  if (index == 0) hyp->symbols[0].matrixId = 0;
  w->avgH = sum / n;
  return 0;
}
