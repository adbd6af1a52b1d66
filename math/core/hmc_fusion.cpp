// Candidate fusion of the prototype classifier's list with the DBN's, by rank costs, and the
// expansion of confusable codes.
#include "hmc_fusion.h"

#include <algorithm>
#include <cstring>

#include "charengine/mhw_dbn.h"
#include "charengine/mhw_engine.h"

extern "C" {
int32_t count = 0;
}

namespace {

constexpr int kCandidates = 10;
constexpr int kDbnRankCost[11] = {25, 35, 45, 55, 65, 75, 85, 95, 100, 100, 100};
constexpr int kProtoRankCost[11] = {20, 30, 40, 50, 60, 70, 80, 90, 100, 100, 100};

// The confusable groups, each in output order; 0 ends a group.
constexpr uint16_t kConfusables[][5] = {
    {'c', 'C'},       {'0', 'o', 'O', 0x2218}, {'s', 'S'},      {'u', 'U'},      {'v', 'V', 0x3BD},
    {'w', 'W'},       {0xD7, 'X'},             {'x', 0x3C7},    {0x3A6, 0x2205}, {'.', 0x2219},
};

const uint16_t* confusableGroup(uint16_t code) {
  for (const auto& group : kConfusables)
    for (int k = 0; k < 5 && group[k] != 0; ++k)
      if (group[k] == code) return group;
  return nullptr;
}

int clampCount(int n) { return std::max(0, std::min(n, kCandidates)); }

// A symbol's ink from the point list: its strokes lie one after the other with their markers between,
// so (points + strokes - 1) pairs from the first stroke's first pair, then a stroke end and the ink
// end. The largest request (8,000 pairs) plus the two markers must fit.
constexpr int kInkPairs = HMC_MAX_POINTS + 2;

int copySymbolInk(const uint16_t* points, const HMC_STROKE* strokes, const HMC_SEARCH_SYMBOL& s,
                  MHW_INK_POINT* ink) {
  if (s.strokeCount < 1 || s.firstStroke < 0 || s.firstStroke >= HMC_MAX_STROKES) return 0;
  int pairs = s.pointCount + s.strokeCount - 1;
  pairs = std::max(0, std::min(pairs, kInkPairs - 2));
  const uint16_t* from = points + 2 * strokes[s.firstStroke].firstPoint;
  for (int k = 0; k < pairs; ++k) ink[k] = MHW_INK_POINT{from[2 * k], from[2 * k + 1]};
  ink[pairs] = MHW_INK_POINT{MHW_INK_MARK, MHW_INK_STROKE_END_Y};
  ink[pairs + 1] = MHW_INK_POINT{MHW_INK_MARK, MHW_INK_END_Y};
  return pairs + 2;
}

bool listed(const uint16_t* codes, int n, uint16_t code) { return std::find(codes, codes + n, code) != codes + n; }

// Merges the prototype list (L codes, the first nP confident) with the DBN's first nD codes by their
// fused rank costs. Returns the number of codes written to out.
int mergeByRank(const HMC_SEARCH_SYMBOL& s, const MHW_CANDIDATE* dbn, int nP, int nD, uint16_t* out) {
  const int m = std::max(nD, nP);
  int costP[kCandidates], costD[kCandidates];
  for (int i = 0; i < nP; ++i) {
    int rank = m;
    for (int k = 0; k < nD; ++k)
      if (dbn[k].code == s.codes[i]) {
        rank = k;
        break;
      }
    costP[i] = kProtoRankCost[i] + kDbnRankCost[rank];
  }
  for (int j = 0; j < nD; ++j) {
    int rank = m;
    for (int k = 0; k < nP; ++k)
      if (s.codes[k] == dbn[j].code) {
        rank = k;
        break;
      }
    costD[j] = kDbnRankCost[j] + kProtoRankCost[rank];
  }
  const int L = clampCount(s.candidateCount);
  int written = 0, p = 0, d = 0;
  auto take = [&](uint16_t code) {
    if (!listed(out, written, code)) out[written++] = code;
  };
  while (written < L && (p < L || d < nD)) {
    if (d == nD) {
      take(s.codes[p++]);
    } else if (p >= nP) {
      take(dbn[d++].code);
    } else if (costD[d] < costP[p]) {
      take(dbn[d++].code);
    } else if (costD[d] > costP[p]) {
      take(s.codes[p++]);
    } else if (dbn[d].code == s.codes[p]) {
      take(s.codes[p]);
      ++p;
      ++d;
    } else if (!listed(out, written, dbn[d].code)) {
      take(dbn[d++].code);
    } else {
      take(s.codes[p]);
      ++p;
      ++d;
    }
  }
  return written;
}

// Asks the DBN about one ambiguous symbol and fuses its answer into the symbol's list.
void fuseWithDbn(const uint16_t* points, const HMC_STROKE* strokes, MHW_GLOBAL_PARAMETER_SET* area,
                 HMC_SEARCH_SYMBOL& s) {
  MHW_INK_POINT ink[kInkPairs];
  const int pairs = copySymbolInk(points, strokes, s, ink);
  if (pairs == 0 || WTNormData(ink, pairs, area) != MHW_OK) return;
  if (RecognizeOneCharacterDBN(area, reinterpret_cast<MHW_CHAR_POINT*>(ink), pairs, 0) <= 0) return;
  const int dbnCount = std::min<int>(area->candidateCount, kCandidates);
  if (dbnCount <= 0) return;
  ++count;
  const MHW_CANDIDATE* dbn = area->candidates;

  const int n = clampCount(s.candidateCount);
  int nP = 0;
  if (s.scores[0] != 0 && n != 0)
    while (nP < n && s.scores[nP] < 1.25 * s.scores[0]) ++nP;
  int nD = 0;
  while (nD < dbnCount && dbn[nD].value > 800) ++nD;

  if (nP == 0) {
    s.codes[0] = dbn[0].code;
    s.scores[0] = 0x7FFF;
    s.candidateCount = 1;
    return;
  }
  uint16_t merged[kCandidates];
  const int written = mergeByRank(s, dbn, nP, nD, merged);
  const int second = dbnCount > 1 ? dbn[1].value : 0;
  if (s.codes[0] == dbn[0].code && dbn[0].value > 7 * second)
    s.scores[0] = static_cast<uint16_t>(0.8 * s.scores[0]);
  std::memcpy(s.codes, merged, sizeof(uint16_t) * static_cast<size_t>(written));
  s.candidateCount = static_cast<int16_t>(written);
}

// The first symbol of an earlier hypothesis with the same strokes, or null.
const HMC_SEARCH_SYMBOL* earlierTwin(const HMC_SEARCH_HYPOTHESIS* hypotheses, int h, const HMC_SEARCH_SYMBOL& s) {
  for (int e = 0; e < h; ++e) {
    const HMC_SEARCH_HYPOTHESIS& earlier = hypotheses[e];
    for (int k = 0; k < earlier.symbolCount && k < HMC_MAX_SYMBOLS; ++k) {
      const HMC_SEARCH_SYMBOL& t = earlier.symbols[k];
      if (t.firstStroke > s.firstStroke) break;
      if (t.firstStroke == s.firstStroke && t.strokeCount == s.strokeCount) return &t;
    }
  }
  return nullptr;
}

}  // namespace

extern "C" {

int hmcRescoreByDbn(const uint16_t* points, const HMC_STROKE* strokes, HMC_ENGINE* engine,
                    HMC_SEARCH_HYPOTHESIS* hypotheses, int hypothesisCount) {
  auto* area = static_cast<MHW_GLOBAL_PARAMETER_SET*>(hmcDbnWorkArea(engine, nullptr));
  for (int h = 0; h < hypothesisCount; ++h) {
    HMC_SEARCH_HYPOTHESIS& hypothesis = hypotheses[h];
    for (int k = 0; k < hypothesis.symbolCount && k < HMC_MAX_SYMBOLS; ++k) {
      HMC_SEARCH_SYMBOL& s = hypothesis.symbols[k];
      if (const HMC_SEARCH_SYMBOL* twin = earlierTwin(hypotheses, h, s)) {
        s.candidateCount = twin->candidateCount;
        std::memcpy(s.codes, twin->codes, sizeof s.codes);
        std::memcpy(s.scores, twin->scores, sizeof s.scores);
        continue;
      }
      // Clear when the runner-up is more than 1.4 times as far as the best.
      if (!(s.scores[1] > 1.4 * s.scores[0])) fuseWithDbn(points, strokes, area, s);
      hmcExpandConfusables(s.codes, s.scores, &s.candidateCount);
    }
  }
  return 0;
}

void hmcExpandConfusables(uint16_t* codes, uint16_t* scores, int16_t* candidateCount) {
  const int n = clampCount(*candidateCount);
  uint16_t inCodes[kCandidates], inScores[kCandidates];
  std::memcpy(inCodes, codes, sizeof inCodes);
  std::memcpy(inScores, scores, sizeof inScores);
  int written = 0;
  for (int i = 0; i < n && written < n; ++i) {
    if (const uint16_t* group = confusableGroup(inCodes[i])) {
      for (int k = 0; k < 5 && group[k] != 0 && written < n; ++k) {
        codes[written] = group[k];
        scores[written++] = inScores[i];
      }
    } else {
      codes[written] = inCodes[i];
      scores[written++] = inScores[i];
    }
  }
  if (n == 1 && codes[0] == '.') {
    codes[1] = 0x2219;
    scores[1] = scores[0];
    *candidateCount = 2;
  }
}

}  // extern "C"
