// The beam search over partitions of the stroke sequence into symbols of 1 to 6 consecutive strokes,
// its final ranking and function-word merges, and the copy of the best partitions into the engine's
// segmentation hypotheses.
#include "math/core/hmc_search.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "hmc_fusion.h"
#include "math/core/hmc_gmm.h"
#include "math/core/hmc_postproc.h"
#include "math/core/hmc_vocabulary.h"

namespace {

constexpr uint16_t kListEnd = 0xFFFF;
constexpr uint16_t kIntegral = 0x222B, kContourIntegral = 0x222E, kDx = 0x4E24, kDt = 0x4E27, kTimes = 0x00D7,
                   kChi = 0x03C7, kSigma = 0x03C3, kSubset = 0x2282, kRing = 0x2218, kLineExtension = 0x23AF;
// A fraction bar's two halves: the gap between them and their middles' difference in height at most
// this share of the shorter half's length.
constexpr double kBarHalfGap = 0.1, kBarHalfRise = 0.1;
// A differential's letter: its bottom within this share of the d's height of the d's bottom (a y's down
// to the descender share below it) and its left at most this share of the d's height behind the d.
constexpr double kDifferentialLine = 0.3, kDifferentialDescender = 0.7, kDifferentialGap = 1.0;
// The most a differential's letter stands above the d's top, and exceeds its height, as a share of that
// height: hands and fonts with a short ascender write the t of dt, or the x of dx, a little taller.
constexpr double kDifferentialTaller = 0.1;
// The second part of a function word: its left at most this share of the first part's height behind the
// first, its bottom within this share of the first's bottom, its top at most this share above (the t of
// tan after arc) or below (inf and sup after the l of lim) the first's top; an h's bottom within kHTop of
// the first's bottom and its top at most kHTop below the first's top.
constexpr double kWordGap = 0.5, kWordLine = 0.5, kWordRise = 0.7, kWordDrop = 0.5, kHTop = 0.2;
// A word's letters after its first, read as look-alikes: their feet within this share of the first's
// height of its foot.
constexpr double kWordLetterLine = 0.3;
// A unit's letter after the one before it: its left at most this share of the taller one's height behind
// the other's right, the two overlapping in height by at least this share of the shorter one; a stroke
// read as 1, |, I or i stands for the l of a unit when its bottom is at most kUnitLDrop of the letter
// before it below that letter's bottom (and its top not below that letter's top).
constexpr double kUnitGap = 0.5, kUnitOverlap = 0.5, kUnitLDrop = 0.3;
// The g of a log written letter by letter reaches below the l's foot by more than this share of the
// l's height; a 9 of a number (109) or raised (10^{9}) does not.
constexpr double kLogHookBelow = 0.15;
// The o of a cos written letter by letter stands at least this share of the c's height high; the ring
// operator between two operands is written smaller.
constexpr double kCosRound = 0.6;
// The largest share of a percent sign's slash height that each of its rings takes.
constexpr double kPercentRing = 0.6;

int32_t saturate(int64_t v) {
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

void emptySymbol(HMC_SEARCH_SYMBOL& s) {
  s = HMC_SEARCH_SYMBOL{};
  s.left = s.top = 0x7FFF;
  s.right = s.bottom = 0;
}

// 100 x the score of the candidate where the list has risen four times (or of the last) over the best.
void setConfidence(HMC_SEARCH_SYMBOL& s) {
  const int c = s.candidateCount;
  if (c <= 0) {
    s.confidence = -100;
    return;
  }
  int d = 0, j = c - 1;
  for (int u = 1; u < c; ++u) {
    if (s.scores[u] > s.scores[d]) ++d;
    if (d == 4) {
      j = u;
      break;
    }
  }
  if (s.scores[0] == 0) s.scores[0] = 1;
  if (j == 0) {
    s.confidence = 180;
    return;
  }
  s.confidence = std::min(180, 100 * s.scores[j] / s.scores[0]);
}

void takeList(HMC_SEARCH_SYMBOL& s, const HMC_GROUP_CANDIDATES& list) {
  int c = 0;
  while (c < 10 && list.codes[c] != kListEnd) ++c;
  std::memcpy(s.codes, list.codes, sizeof s.codes);
  std::memcpy(s.scores, list.scores, sizeof s.scores);
  s.candidateCount = static_cast<int16_t>(c);
}

class Beam {
 public:
  Beam(HMC_SEARCH_BLOCK& work, const HMC_GROUP_CANDIDATES (*lists)[6], const HMC_STROKE_BOX* boxes,
       const HMC_STROKE* strokes, int n, int ref)
      : w_(work), lists_(lists), boxes_(boxes), strokes_(strokes), n_(n), ref_(ref) {}

  // The beam keeps its hypotheses in the work block's slots through a table of positions: giving
  // up a hypothesis moves the positions after it down by one, as the order of the beam requires,
  // without moving the hypotheses (each holds up to 128 symbols). The slots are put in the order of
  // the positions at the end.
  int run() {
    for (int p = 0; p < HMC_SEARCH_HYPOTHESES; ++p) slot_[p] = static_cast<int16_t>(p);
    int count = 1;
    w_.hypotheses[0].score = 0;
    w_.hypotheses[0].symbolCount = 0;
    emptySymbol(w_.hypotheses[0].symbols[0]);
    w_.openStart[0] = 0;
    w_.openSize[0] = -1;
    for (int s = 0; s < n_; ++s) {
      int existing = count;
      for (int h = 0; h < existing;) {
        const int u = slot_[h];
        ++w_.openSize[u];
        join(u, s);
        if (!mayGrow(u, s)) {
          close(u, s);
          ++h;
          continue;
        }
        if (count >= HMC_BEAM_WIDTH) {
          const int r = weakest(count);
          remove(r, count);
          if (r < existing) --existing;
          if (r == h) continue;  // the one that took its place is processed next
          if (r < h) --h;
        }
        copy(slot_[h], slot_[count]);
        close(slot_[count], s);
        ++count;
        ++h;
      }
    }
    arrange(count);
    return count;
  }

  int rank(int count) {
    if (count < 2) return count;
    const int P = ref_ <= 700 ? 100 : 100 - ref_ / 20;
    for (int h = 0; h < count; ++h) {
      HMC_SEARCH_HYPOTHESIS& y = w_.hypotheses[h];
      const int k = y.symbolCount;
      if (k <= 0) continue;
      int64_t confidence = 0;
      for (int j = 0; j < k; ++j) confidence += y.symbols[j].confidence;
      y.score = saturate(int64_t{y.score} + 10LL * n_ * confidence / k - int64_t{P} * n_ * k);
    }
    for (int i = 0; i + 1 < count; ++i) {
      int best = i;
      for (int j = i + 1; j < count; ++j)
        if (w_.hypotheses[j].score > w_.hypotheses[best].score) best = j;
      if (best != i) {
        copy(i, HMC_SEARCH_HYPOTHESES - 1);
        copy(best, i);
        copy(HMC_SEARCH_HYPOTHESES - 1, best);
      }
    }
    return std::min(count, static_cast<int>(HMC_SEARCH_KEPT));
  }

  // The symbols parts[0..count) as one symbol with the given code: their joint box, their centre
  // weighted by points, their strokes and points. The code is certain: one candidate, nothing behind
  // it for the fusion to weigh.
  // The symbol with its best reading as its only candidate.
  static HMC_SEARCH_SYMBOL certain(HMC_SEARCH_SYMBOL s) {
    s.candidateCount = 1;
    for (int k = 1; k < 10; ++k) s.codes[k] = s.scores[k] = kListEnd;
    return s;
  }
  // Whether the symbol's best or second candidate is the code.
  static bool reads(const HMC_SEARCH_SYMBOL& s, uint16_t code) {
    return (s.candidateCount > 0 && s.codes[0] == code) || (s.candidateCount > 1 && s.codes[1] == code);
  }
  // Whether the symbol's best or second candidate is one of the codes.
  static bool readsAny(const HMC_SEARCH_SYMBOL& s, std::initializer_list<uint16_t> codes) {
    for (const uint16_t code : codes)
      if (reads(s, code)) return true;
    return false;
  }
  static HMC_SEARCH_SYMBOL joined(const HMC_SEARCH_SYMBOL* parts, int count, uint16_t code) {
    HMC_SEARCH_SYMBOL s = parts[0];
    int points = 0, strokes = 0, sumX = 0, sumY = 0;
    for (int k = 0; k < count; ++k) {
      const HMC_SEARCH_SYMBOL& p = parts[k];
      s.left = std::min(s.left, p.left);
      s.right = std::max(s.right, p.right);
      s.top = std::min(s.top, p.top);
      s.bottom = std::max(s.bottom, p.bottom);
      points += p.pointCount;
      strokes += p.strokeCount;
      sumX += p.centreX * p.pointCount;
      sumY += p.centreY * p.pointCount;
    }
    if (points > 0) {
      s.centreX = static_cast<int16_t>(sumX / points);
      s.centreY = static_cast<int16_t>(sumY / points);
    }
    s.pointCount = static_cast<int16_t>(points);
    s.strokeCount = static_cast<int16_t>(strokes);
    s.mergedHeight = static_cast<int16_t>(s.bottom - s.top);
    s.mergedWidth = static_cast<int16_t>(s.right - s.left);
    s.codes[0] = code;
    return certain(s);
  }

  // max and min written letter by letter on one line become one symbol each.
  static void mergeFunctionWords(HMC_SEARCH_HYPOTHESIS& y) {
    auto overlap = [](const HMC_SEARCH_SYMBOL& a, const HMC_SEARCH_SYMBOL& b) {
      return std::min(a.bottom, b.bottom) - std::max(a.top, b.top) >= 0;
    };
    int out = 0;
    for (int t = 0; t < y.symbolCount;) {
      HMC_SEARCH_SYMBOL* a = &y.symbols[t];
      uint16_t merged = 0;
      if (t + 2 < y.symbolCount) {
        const HMC_SEARCH_SYMBOL &b = y.symbols[t + 1], &c = y.symbols[t + 2];
        if (a->left < b.left && b.left < c.left && overlap(*a, b) && overlap(*a, c) && overlap(b, c) &&
            a->codes[0] == 'm' && a->candidateCount > 0 && b.candidateCount > 0 && c.candidateCount > 0) {
          if (b.codes[0] == 'a' && c.codes[0] == 'x') merged = 0x4E13;
          if (b.codes[0] == 'i' && c.codes[0] == 'n') merged = 0x4E12;
        }
      }
      if (merged != 0) {
        y.symbols[out++] = joined(a, 3, merged);
        t += 3;
      } else {
        y.symbols[out++] = y.symbols[t++];
      }
    }
    y.symbolCount = static_cast<int16_t>(out);
  }

  // A function word longer than the search's six strokes comes out in two parts: lim then inf or sup,
  // arg then min or max, arc then sin, cos or tan, and sin, cos, tan or cot then h. The parts become one
  // word when the second (its best or second candidate) starts close behind the first on its line; a
  // word's argument stands further off. An h joins only when it reaches up to the word's top (above it
  // after cos) and stands on its line, as the h of a hyperbolic function does: a lowered or raised h is
  // a script. Units longer than six strokes come apart the same way: dam as the d and a rest read as cm
  // (no unit reads am, and its a reads as a c), kHz, MHz and GHz as the prefix letter and Hz, whose H
  // and z come apart in their turn. d then cm becomes dam; H then z (its best candidate: an equals sign
  // after an H has z second) becomes Hz, which the prefix letter before it spells out as the whole unit.
  static uint16_t wordOfParts(const HMC_SEARCH_SYMBOL& a, const HMC_SEARCH_SYMBOL& b) {
    static constexpr struct {
      uint16_t first, second, word;
    } kParts[] = {{0x4E19, 0x4E17, 0x4E20}, {0x4E19, 0x4E18, 0x4E21}, {0x4E14, 0x4E12, 0x4E15},
                  {0x4E14, 0x4E13, 0x4E16}, {0x4E28, 0x4E01, 0x4E07}, {0x4E28, 0x4E02, 0x4E08},
                  {0x4E28, 0x4E03, 0x4E09}, {0x4E01, 'h', 0x4E04},    {0x4E02, 'h', 0x4E05},
                  {0x4E03, 'h', 0x4E06},    {0x4E10, 'h', 0x4E11},    {'d', 0x4F05, 0x4F03},
                  {'H', 'z', 0x4F27}};
    if (a.candidateCount <= 0) return 0;
    const double h = a.bottom - a.top + 1;
    const bool close = b.left > a.left && b.left - a.right <= kWordGap * h;
    const bool onLine = std::abs(b.bottom - a.bottom) <= kWordLine * h;
    const bool level = b.top - a.top >= -kWordRise * h && b.top - a.top <= kWordDrop * h;
    if (!close || !onLine || !level) return 0;
    for (const auto& p : kParts) {
      if (a.codes[0] != p.first || !reads(b, p.second)) continue;
      if (p.second == 'h' && (b.top - a.top > kHTop * h || std::abs(b.bottom - a.bottom) > kHTop * h)) return 0;
      // An equals sign after an H reads z second: the z of Hz must be the best reading.
      if (p.second == 'z' && b.codes[0] != 'z') return 0;
      return p.word;
    }
    return 0;
  }
  // Rewrites the hypothesis's symbols left to right: where match(t) names a code and a count, the
  // count symbols from t become one symbol of that code.
  template <class Match>
  static void joinRuns(HMC_SEARCH_HYPOTHESIS& y, Match match) {
    int out = 0;
    for (int t = 0; t < y.symbolCount;) {
      const std::pair<uint16_t, int> run = match(t);
      if (run.second > 0) {
        y.symbols[out++] = joined(&y.symbols[t], run.second, run.first);
        t += run.second;
      } else {
        y.symbols[out++] = y.symbols[t++];
      }
    }
    y.symbolCount = static_cast<int16_t>(out);
  }

  // The three symbols from t, each with a reading, left to right whatever order they were written in
  // (a hand may write the i of sin before the s), when no digit or point (nor, with notAfterALetter, a
  // letter) is written before them as a number's or a word's part; else false.
  using WordLetters = std::array<const HMC_SEARCH_SYMBOL*, 3>;
  static bool wordLetters(const HMC_SEARCH_HYPOTHESIS& y, int t, bool notAfterALetter, WordLetters* out) {
    if (t + 2 >= y.symbolCount) return false;
    for (int k = t; k < t + 3; ++k)
      if (y.symbols[k].candidateCount <= 0) return false;
    if (t > 0 && y.symbols[t - 1].candidateCount > 0) {
      const uint16_t p = y.symbols[t - 1].codes[0];
      if (hmc_vocab::isDigit(p) || p == '.' || (notAfterALetter && hmc_vocab::isLatinLetter(p))) return false;
    }
    *out = {&y.symbols[t], &y.symbols[t + 1], &y.symbols[t + 2]};
    std::stable_sort(out->begin(), out->end(),
                     [](const HMC_SEARCH_SYMBOL* a, const HMC_SEARCH_SYMBOL* b) { return a->left < b->left; });
    return true;
  }
  // Three symbols left to right, each overlapping the others in height: letters of one word on a line.
  static bool inARow(const HMC_SEARCH_SYMBOL& a, const HMC_SEARCH_SYMBOL& b, const HMC_SEARCH_SYMBOL& c) {
    const auto overlap = [](const HMC_SEARCH_SYMBOL& p, const HMC_SEARCH_SYMBOL& q) {
      return std::min(p.bottom, q.bottom) - std::max(p.top, q.top) >= 0;
    };
    return a.left < b.left && b.left < c.left && overlap(a, b) && overlap(a, c) && overlap(b, c);
  }
  // Rewrites the hypothesis's symbols left to right: three word letters from t (wordLetters) in a row
  // on one line (inARow) become one symbol of the code word(a, b, c) names, left to right; 0 names none.
  template <class Word>
  static void joinWordLetters(HMC_SEARCH_HYPOTHESIS& y, bool notAfterALetter, Word word) {
    joinRuns(y, [&](int t) -> std::pair<uint16_t, int> {
      WordLetters w;
      if (!wordLetters(y, t, notAfterALetter, &w) || !inARow(*w[0], *w[1], *w[2])) return {0, 0};
      const uint16_t code = word(*w[0], *w[1], *w[2]);
      return {code, code != 0 ? 3 : 0};
    });
  }

  // The word log that the classifier did not take in one group comes out as its letters, each read
  // as a look-alike: the l as 1, I or a bar, the o as the ring operator or a zero, the g as a 9, or,
  // its lower loop closed or left open, as an 8, s, S or 5. Three symbols in a row on one line (each
  // overlapping the others in height, left to right) whose best or second readings are an upright
  // stroke (l, 1, I, |), a round (the ring operator, o, or a best sigma) and such a g whose foot
  // reaches below the stroke's by more than kLogHookBelow of its height become the word, unless a
  // digit or point stands before them (a number's digits). The descending hook parts the word from
  // 109 and 10^{9}, whose 9 stands on or above the line.
  static void mergeLogLetters(HMC_SEARCH_HYPOTHESIS& y) {
    static constexpr uint16_t kLog = 0x4E23;
    joinWordLetters(y, false, [](const HMC_SEARCH_SYMBOL& a, const HMC_SEARCH_SYMBOL& b, const HMC_SEARCH_SYMBOL& c) {
      const bool stroke = readsAny(a, {'l', '1', 'I', '|'});
      const bool round = readsAny(b, {kRing, 'o'}) || b.codes[0] == kSigma;
      const bool hook = readsAny(c, {'g', '9', '8', 's', 'S', '5'}) &&
                        c.bottom - a.bottom > kLogHookBelow * (a.bottom - a.top + 1);
      return stroke && round && hook ? kLog : uint16_t{0};
    });
  }

  // The word cos the same way: a c (c or C, best or second), a round (the ring operator, o or O, or a
  // best sigma) at least kCosRound of the c's height high, and an s (s or S) in a row on one line,
  // not after a letter, digit or point, become the word. The ring operator of a composition (f\circ g)
  // stands smaller between its operands.
  static void mergeCosLetters(HMC_SEARCH_HYPOTHESIS& y) {
    static constexpr uint16_t kCos = 0x4E02;
    joinWordLetters(y, true, [](const HMC_SEARCH_SYMBOL& a, const HMC_SEARCH_SYMBOL& b, const HMC_SEARCH_SYMBOL& c) {
      const bool cee = readsAny(a, {'c', 'C'});
      const bool round = (readsAny(b, {kRing, 'o', 'O'}) || b.codes[0] == kSigma) &&
                         b.bottom - b.top >= kCosRound * (a.bottom - a.top);
      const bool ess = readsAny(c, {'s', 'S'});
      return cee && round && ess ? kCos : uint16_t{0};
    });
  }

  // The word sin the same way: an s (s or S), an i (i, or l or L with its dot lost or joined to the
  // stem) and an n (n, or the tilde, reversed tilde or cap sign a flat or round-topped n reads as),
  // best or second each, in a row on one line and not after a letter, digit or point.
  static void mergeSinLetters(HMC_SEARCH_HYPOTHESIS& y) {
    static constexpr uint16_t kSin = 0x4E01, kTilde = 0x223C, kReversedTilde = 0x223D, kCap = 0x2229;
    joinWordLetters(y, true, [](const HMC_SEARCH_SYMBOL& a, const HMC_SEARCH_SYMBOL& b, const HMC_SEARCH_SYMBOL& c) {
      const bool ess = readsAny(a, {'s', 'S'});
      const bool eye = readsAny(b, {'i', 'l', 'L'});
      const bool en = readsAny(c, {'n', kTilde, kReversedTilde, kCap});
      return ess && eye && en ? kSin : uint16_t{0};
    });
  }

  // The words max and min the same way, where the classifier put a look-alike first: an m, then an a
  // and an x (which reads as the times sign or chi as often), or an i and an n, best or second each,
  // in a row and on one line (the a, x, i and n with their feet within kWordLetterLine of the m's
  // height of its foot: the a of m^{a}\times m^{b} stands raised), not after a letter, digit or point.
  static void mergeMaxMinLookAlikes(HMC_SEARCH_HYPOTHESIS& y) {
    static constexpr uint16_t kMin = 0x4E12, kMax = 0x4E13;
    joinWordLetters(y, true, [](const HMC_SEARCH_SYMBOL& a, const HMC_SEARCH_SYMBOL& b, const HMC_SEARCH_SYMBOL& c) {
      const double line = kWordLetterLine * (a.bottom - a.top + 1);
      if (!reads(a, 'm') || std::abs(b.bottom - a.bottom) > line || std::abs(c.bottom - a.bottom) > line)
        return uint16_t{0};
      if (reads(b, 'a') && readsAny(c, {'x', kTimes, kChi})) return kMax;
      if (reads(b, 'i') && reads(c, 'n')) return kMin;
      return uint16_t{0};
    });
  }

  static void mergeWordParts(HMC_SEARCH_HYPOTHESIS& y) {
    joinRuns(y, [&y](int t) -> std::pair<uint16_t, int> {
      const uint16_t word = t + 1 < y.symbolCount ? wordOfParts(y.symbols[t], y.symbols[t + 1]) : 0;
      return {word, word != 0 ? 2 : 0};
    });
  }

  // d (the best or second candidate) then x (or its twins, the times sign and chi), y, z or t after an
  // integral sign (or a contour integral's) become the differential (dx, dy, dz, dt), one per integral,
  // when the letter stands on the d's line close behind it, no taller than the d and not above its top
  // by more than kDifferentialTaller of its height: a d and a letter apart, raised, lowered or taller
  // are left alone (dy/dx in a fraction has no integral before it). Some hands write the d's ascender
  // barely above the letter after it, or end it a little below the letter's top.
  static void mergeDifferentials(HMC_SEARCH_HYPOTHESIS& y) {
    int open = 0;  // integrals still waiting for their differential
    int out = 0;
    for (int t = 0; t < y.symbolCount;) {
      const HMC_SEARCH_SYMBOL& a = y.symbols[t];
      const bool integral = a.candidateCount > 0 && (a.codes[0] == kIntegral || a.codes[0] == kContourIntegral);
      if (integral) ++open;
      if (a.candidateCount > 0 && a.codes[0] >= kDx && a.codes[0] <= kDt && open > 0) {
        // The group already reads as the differential this integral waits for: it is certain, as the
        // differential the merge below builds is (with the rest of its list kept, later steps could
        // still make it the d alone, dt =0 read as d =0).
        --open;
        y.symbols[out++] = certain(a);
        ++t;
        continue;
      }
      uint16_t merged = 0;
      // The loop of a contour integral reads d second at times: the sign itself is not the d.
      if (open > 0 && !integral && t + 1 < y.symbolCount && reads(a, 'd')) {
        const HMC_SEARCH_SYMBOL& b = y.symbols[t + 1];
        const uint16_t v = b.candidateCount > 0 ? b.codes[0] : 0;
        const int h = a.bottom - a.top + 1, hb = b.bottom - b.top + 1;
        // y hangs below the line, so it is judged by its top: below the d's ascender.
        const bool descends = v == 'y';
        const bool onLine = a.bottom - b.bottom <= kDifferentialLine * h &&
                            b.bottom - a.bottom <= (descends ? kDifferentialDescender : kDifferentialLine) * h;
        const bool shorter =
            b.top >= a.top - kDifferentialTaller * h && (descends || hb <= (1 + kDifferentialTaller) * h);
        const bool close = b.left > a.left && b.left - a.right <= kDifferentialGap * h;
        if (onLine && shorter && close) {
          // A two-stroke x reads as its crossing twins, the times sign or chi, as often as the letter;
          // after a d on its line, below the ascender, it is the letter.
          if (v == 'x' || v == kTimes || v == kChi) merged = kDx;
          if (v == 'y') merged = kDx + 1;
          if (v == 'z') merged = kDx + 2;
          if (v == 't') merged = kDt;
        }
      }
      if (merged != 0) {
        y.symbols[out++] = joined(&a, 2, merged);
        --open;
        t += 2;
      } else {
        y.symbols[out++] = y.symbols[t++];
      }
    }
    y.symbolCount = static_cast<int16_t>(out);
  }

  // A unit the classifier did not take in one group comes out letter by letter: kg as k and g, the
  // \mu of \mu m apart from its m, kHz as k and the Hz joined above. Behind a digit, the best readings
  // of the next two or three symbols that spell a unit become the unit, when each letter stands close
  // behind the one before it and level with it (no unit's spelling begins another's). A c written
  // round reads as the subset sign, one with a flat back as an opening square bracket, and the l of a
  // unit as 1, |, I or i, where it stands as tall as an l beside the letter before it (a lowered i is
  // a subscript: m_{i} is not ml).
  static void mergeUnits(HMC_SEARCH_HYPOTHESIS& y) {
    static constexpr uint16_t kMu = 0x3BC, kHz = 0x4F27;
    static constexpr struct {
      uint16_t code;
      uint16_t letters[3];  // 0 after the last
    } kUnits[] = {{0x4F01, {'k', 'm'}},      {0x4F02, {'h', 'm'}},      {0x4F03, {'d', 'a', 'm'}},
                  {0x4F04, {'d', 'm'}},      {0x4F05, {'c', 'm'}},      {0x4F06, {'m', 'm'}},
                  {0x4F07, {kMu, 'm'}},      {0x4F08, {'h', 'a'}},      {0x4F09, {'h', 'l'}},
                  {0x4F10, {'d', 'a', 'l'}}, {0x4F11, {'d', 'l'}},      {0x4F12, {'c', 'l'}},
                  {0x4F13, {'m', 'l'}},      {0x4F14, {kMu, 'l'}},      {0x4F15, {'k', 'g'}},
                  {0x4F16, {'h', 'g'}},      {0x4F17, {'d', 'a', 'g'}}, {0x4F18, {'d', 'g'}},
                  {0x4F19, {'c', 'g'}},      {0x4F20, {'m', 'g'}},      {0x4F21, {kMu, 'g'}},
                  {0x4F22, {'m', 's'}},      {0x4F23, {kMu, 's'}},      {0x4F24, {'G', 'H', 'z'}},
                  {0x4F25, {'M', 'H', 'z'}}, {0x4F26, {'k', 'H', 'z'}}, {0x4F24, {'G', kHz}},
                  {0x4F25, {'M', kHz}},      {0x4F26, {'k', kHz}},      {kHz, {'H', 'z'}}};
    // Whether symbol b (after the letter before it, if any) is the letter of a unit.
    const auto spells = [](const HMC_SEARCH_SYMBOL& b, const HMC_SEARCH_SYMBOL* before, uint16_t letter) {
      if (b.candidateCount <= 0) return false;
      const uint16_t r = b.codes[0];
      if (r == letter) return true;
      if (letter == 'c') return r == kSubset || r == '[';
      if (letter != 'l' || before == nullptr || (r != '1' && r != '|' && r != 'I' && r != 'i')) return false;
      return b.top <= before->top && b.bottom <= before->bottom + kUnitLDrop * (before->bottom - before->top + 1);
    };
    const auto follows = [](const HMC_SEARCH_SYMBOL& a, const HMC_SEARCH_SYMBOL& b) {
      const int h = std::max(a.bottom - a.top, b.bottom - b.top) + 1;
      const int overlap = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
      return b.left > a.left && b.left - a.right <= kUnitGap * h &&
             overlap >= kUnitOverlap * std::min(a.bottom - a.top, b.bottom - b.top);
    };
    joinRuns(y, [&](int t) -> std::pair<uint16_t, int> {
      // The symbol written before: a unit's letters are no digit, so the one at t - 1 is the digit
      // whether or not a unit was joined before it.
      const HMC_SEARCH_SYMBOL* number = t > 0 ? &y.symbols[t - 1] : nullptr;
      if (number == nullptr || number->candidateCount <= 0 || !hmcIsDigit(number->codes[0])) return {0, 0};
      for (const auto& u : kUnits) {
        const int n = u.letters[2] != 0 ? 3 : 2;
        if (t + n > y.symbolCount) continue;
        bool spelled = true;
        for (int k = 0; k < n && spelled; ++k) {
          const HMC_SEARCH_SYMBOL* before = k > 0 ? &y.symbols[t + k - 1] : nullptr;
          spelled = spells(y.symbols[t + k], before, u.letters[k]) && (before == nullptr || follows(*before, y.symbols[t + k]));
        }
        if (spelled) return {u.code, n};
      }
      return {0, 0};
    });
  }

  // A percent sign the classifier did not take in one group comes out as its three strokes, a ring,
  // a slash and a ring (28\% read 28^{0}/0). Three symbols in a row read as a ring (0, o, O or the
  // ring operator), the slash and a ring become the sign when the first ring stands above and left of
  // the second, the slash reaches both in height and width and each ring is at most kPercentRing of
  // the slash's height.
  static void mergePercentParts(HMC_SEARCH_HYPOTHESIS& y) {
    const auto ring = [](const HMC_SEARCH_SYMBOL& r) {
      const uint16_t c = r.candidateCount > 0 ? r.codes[0] : 0;
      return c == '0' || c == 'o' || c == 'O' || c == kRing;
    };
    joinRuns(y, [&](int t) -> std::pair<uint16_t, int> {
      if (t + 2 >= y.symbolCount) return {0, 0};
      const HMC_SEARCH_SYMBOL &a = y.symbols[t], &b = y.symbols[t + 1], &c = y.symbols[t + 2];
      const int slash = b.bottom - b.top + 1;
      const bool percent = ring(a) && ring(c) && b.candidateCount > 0 && b.codes[0] == '/' && a.top < c.top &&
                           a.bottom < c.bottom && a.left < c.left && a.bottom - a.top + 1 <= kPercentRing * slash &&
                           c.bottom - c.top + 1 <= kPercentRing * slash && b.top <= a.bottom && b.bottom >= c.top &&
                           a.right > b.left && c.left < b.right;
      return {'%', percent ? 3 : 0};
    });
  }

  // A fraction bar drawn in two strokes: two single-stroke bars in a row, the second starting within a
  // tenth of the shorter one's length of the first's end and their middles within a tenth of it in
  // height, each with symbols over and under it (a minus beside a bar carries none), are one bar.
  static void mergeBarHalves(HMC_SEARCH_HYPOTHESIS& y) {
    const auto bar = [](const HMC_SEARCH_SYMBOL& r) {
      const uint16_t c = r.candidateCount > 0 ? r.codes[0] : 0;
      return (c == '-' || c == kLineExtension) && r.strokeCount == 1;
    };
    // The symbols as they were: the rewrite below moves them.
    const std::vector<HMC_SEARCH_SYMBOL> all(y.symbols, y.symbols + y.symbolCount);
    const auto carries = [&all](const HMC_SEARCH_SYMBOL& half, size_t self, size_t other) {
      bool over = false, under = false;
      for (size_t k = 0; k < all.size(); ++k) {
        const HMC_SEARCH_SYMBOL& o = all[k];
        if (k == self || k == other || o.right < half.left || o.left > half.right) continue;
        over = over || o.bottom < half.top;
        under = under || o.top > half.bottom;
      }
      return over && under;
    };
    joinRuns(y, [&](int t) -> std::pair<uint16_t, int> {
      if (t + 1 >= y.symbolCount) return {0, 0};
      const size_t i = static_cast<size_t>(t);
      const HMC_SEARCH_SYMBOL &a = all[i], &b = all[i + 1];
      const int w = std::min(a.right - a.left, b.right - b.left) + 1;
      const bool halves = bar(a) && bar(b) && b.left > a.left && std::abs(b.left - a.right) <= kBarHalfGap * w &&
                          std::abs((a.top + a.bottom) / 2 - (b.top + b.bottom) / 2) <= kBarHalfRise * w &&
                          carries(a, i, i + 1) && carries(b, i, i + 1);
      return {'-', halves ? 2 : 0};
    });
  }

 private:
  // Stroke s joins the open symbol of hypothesis h.
  void join(int h, int s) {
    HMC_SEARCH_SYMBOL& y = open(h);
    const HMC_STROKE_BOX& b = boxes_[s];
    y.left = std::min(y.left, b.left);
    y.right = std::max(y.right, b.right);
    y.top = std::min(y.top, b.top);
    y.bottom = std::max(y.bottom, b.bottom);
    const int p = y.pointCount, q = strokes_[s].pointCount;
    if (p + q > 0) {
      y.centreX = static_cast<int16_t>((y.centreX * p + strokes_[s].meanX * q) / (p + q));
      y.centreY = static_cast<int16_t>((y.centreY * p + strokes_[s].meanY * q) / (p + q));
    }
    y.pointCount = static_cast<int16_t>(p + q);
    ++y.strokeCount;
    takeList(y, lists_[w_.openStart[h]][w_.openSize[h]]);
    setConfidence(y);
  }
  HMC_SEARCH_SYMBOL& open(int h) { return w_.hypotheses[h].symbols[w_.hypotheses[h].symbolCount]; }

  // Closes the open group of hypothesis h after stroke s.
  void close(int h, int s) {
    HMC_SEARCH_HYPOTHESIS& y = w_.hypotheses[h];
    const int size = w_.openSize[h];
    y.score = saturate(int64_t{y.score} + int64_t{size + 1} * w_.groupScores[w_.openStart[h]][size]);
    ++y.symbolCount;
    w_.openStart[h] = static_cast<int16_t>(s + 1);
    w_.openSize[h] = -1;
    if (y.symbolCount < HMC_MAX_SYMBOLS) emptySymbol(y.symbols[y.symbolCount]);
  }

  bool mayGrow(int h, int s) {
    const int size = w_.openSize[h];
    const HMC_SEARCH_SYMBOL& y = open(h);
    if (size >= 5 || y.strokeCount >= 6 || s == n_ - 1) return false;
    const uint16_t larger = lists_[w_.openStart[h]][size + 1].codes[0];
    if (larger == 0x221A || larger == '-' || larger == '=') return true;
    // Narrow enough once the next stroke has joined: two strokes far apart never form one symbol.
    const HMC_STROKE_BOX& b = boxes_[s + 1];
    return std::max(y.right, b.right) - std::min(y.left, b.left) < 2 * ref_;
  }

  // The position of the hypothesis the beam gives up first: the lowest score per stroke before its
  // open group.
  int weakest(int count) const {
    int worst = 0;
    int64_t worstKey = 0;
    for (int h = 0; h < count; ++h) {
      const int u = slot_[h];
      const int64_t key = w_.openStart[u] > 0 ? w_.hypotheses[u].score / w_.openStart[u] : 0;
      if (h == 0 || key < worstKey) {
        worst = h;
        worstKey = key;
      }
    }
    return worst;
  }
  // Gives up the hypothesis at position r; its slot becomes the free one after the last position.
  void remove(int r, int& count) {
    const int16_t freed = slot_[r];
    for (int h = r; h + 1 < count; ++h) slot_[h] = slot_[h + 1];
    slot_[count - 1] = freed;
    --count;
  }
  // Moves the hypotheses so that position p is slot p for the first count positions. Slots behind
  // the last position hold nothing that is kept; the one of the last position is the spare.
  void arrange(int count) {
    int16_t where[HMC_SEARCH_HYPOTHESES];  // position of each slot
    for (int p = 0; p < HMC_SEARCH_HYPOTHESES; ++p) where[slot_[p]] = static_cast<int16_t>(p);
    for (int p = 0; p < count; ++p) {
      const int u = slot_[p];
      if (u == p) continue;
      const int q = where[p];  // the position whose hypothesis is in slot p, after p
      if (q >= count) {
        copy(u, p);  // slot p holds nothing that is kept
      } else {
        const int spare = slot_[HMC_SEARCH_HYPOTHESES - 1];
        copy(p, spare);
        copy(u, p);
        copy(spare, u);
      }
      slot_[q] = static_cast<int16_t>(u);
      where[u] = static_cast<int16_t>(q);
      slot_[p] = static_cast<int16_t>(p);
      where[p] = static_cast<int16_t>(p);
    }
  }
  void copy(int from, int to) {
    HMC_SEARCH_HYPOTHESIS& d = w_.hypotheses[to];
    const HMC_SEARCH_HYPOTHESIS& f = w_.hypotheses[from];
    d.score = f.score;
    d.symbolCount = f.symbolCount;
    const int used = std::min<int>(f.symbolCount + 1, HMC_MAX_SYMBOLS);
    std::memcpy(d.symbols, f.symbols, sizeof(HMC_SEARCH_SYMBOL) * static_cast<size_t>(used));
    w_.openStart[to] = w_.openStart[from];
    w_.openSize[to] = w_.openSize[from];
  }

  HMC_SEARCH_BLOCK& w_;
  const HMC_GROUP_CANDIDATES (*lists_)[6];
  const HMC_STROKE_BOX* boxes_;
  const HMC_STROKE* strokes_;
  int n_;
  int ref_;
  int16_t slot_[HMC_SEARCH_HYPOTHESES] = {};  // slot of the hypothesis at each position
};

class Search {
 public:
  Search(HMC_INK_CONTEXT* c, HMC_ENGINE* engine, HMC_SEARCH_BLOCK* work)
      : c_(*c), engine_(engine), w_(*work), n_(c->strokeCount), boxes_(static_cast<size_t>(n_) + 1) {}

  int run() {
    auto* area = reinterpret_cast<MHW_GLOBAL_PARAMETER_SET*>(engine_->charArea);
    auto* model = reinterpret_cast<const HMC_GMM_MODEL*>(engine_->gmmModel);
    lists_.reset(new HMC_GROUP_CANDIDATES[HMC_MAX_STROKES][6]);
    int count = 1;
    if (n_ == 1) {
      const HMC_STROKE& st = c_.strokes[0];
      hmcRecognizeByWt(c_.points + 2 * st.firstPoint, st.pointCount, nullptr, nullptr, &lists_[0][0], area);
      HMC_SEARCH_HYPOTHESIS& h = w_.hypotheses[0];
      h.score = 0;
      h.symbolCount = 1;
      HMC_SEARCH_SYMBOL& s = h.symbols[0];
      emptySymbol(s);
      s.left = st.left;
      s.right = st.right;
      s.top = st.top;
      s.bottom = st.bottom;
      s.centreX = st.meanX;
      s.centreY = st.meanY;
      s.pointCount = st.pointCount;
      s.strokeCount = 1;
      takeList(s, lists_[0][0]);
      setConfidence(s);
    } else {
      std::vector<int32_t> packed(static_cast<size_t>(n_) * HMC_GROUP_SIZES);
      hmcScoreStrokeGroups(&c_, model, boxes_.data(), &ref_, area, lists_.get(), packed.data());
      size_t k = 0;
      for (int i = 0; i < n_; ++i)
        for (int s = 0; s < HMC_GROUP_SIZES && i + s < n_; ++s) w_.groupScores[i][s] = packed[k++];
      hmcGroupScoreRules(&c_, lists_.get(), boxes_.data(), ref_, w_.groupScores);
      Beam beam(w_, lists_.get(), boxes_.data(), c_.strokes, n_, ref_);
      count = beam.rank(beam.run());
    }
    for (int h = 0; h < count; ++h) {
      Beam::mergeFunctionWords(w_.hypotheses[h]);
      Beam::mergeMaxMinLookAlikes(w_.hypotheses[h]);
      Beam::mergeWordParts(w_.hypotheses[h]);
      Beam::mergeDifferentials(w_.hypotheses[h]);
    }
    for (int h = 0; h < count; ++h) {
      int first = 0;
      for (int k = 0; k < w_.hypotheses[h].symbolCount; ++k) {
        w_.hypotheses[h].symbols[k].firstStroke = static_cast<int16_t>(first);
        first += w_.hypotheses[h].symbols[k].strokeCount;
      }
    }
    hmcRescoreByDbn(c_.points, c_.strokes, engine_, w_.hypotheses, count);
    // The rescored lists name letters the search's lists had further down: a d, the letters of log,
    // cos and sin, a unit's letters, the parts of a percent sign. A fraction bar's halves are joined
    // last, once each reads a bar.
    for (int h = 0; h < count; ++h) {
      Beam::mergeDifferentials(w_.hypotheses[h]);
      Beam::mergeLogLetters(w_.hypotheses[h]);
      Beam::mergeCosLetters(w_.hypotheses[h]);
      Beam::mergeSinLetters(w_.hypotheses[h]);
      Beam::mergeUnits(w_.hypotheses[h]);
      Beam::mergePercentParts(w_.hypotheses[h]);
      Beam::mergeBarHalves(w_.hypotheses[h]);
    }
    for (int h = 0; h < count; ++h)
      for (int k = 0; k < w_.hypotheses[h].symbolCount; ++k) {
        HMC_SEARCH_SYMBOL& s = w_.hypotheses[h].symbols[k];
        if (s.candidateCount <= 0) {
          s.codes[0] = '.';
          s.scores[0] = 0xFFFF;
          s.candidateCount = 1;
        }
        for (int j = 0; j < s.candidateCount && j < 10; ++j)
          if (s.scores[j] == 0) s.scores[j] = 1;
      }
    return count;
  }

 private:
  HMC_INK_CONTEXT& c_;
  HMC_ENGINE* engine_;
  HMC_SEARCH_BLOCK& w_;
  int n_;
  std::vector<HMC_STROKE_BOX> boxes_;
  std::unique_ptr<HMC_GROUP_CANDIDATES[][6]> lists_;
  int32_t ref_ = 2;
};

}  // namespace

extern "C" {

int hmcBeamSearch(HMC_SEARCH_BLOCK* work, const HMC_GROUP_CANDIDATES (*lists)[6], const HMC_STROKE_BOX* boxes,
                  const HMC_STROKE* strokes, int strokeCount, int ref) {
  return Beam(*work, lists, boxes, strokes, strokeCount, ref).run();
}

int hmcRankHypotheses(HMC_SEARCH_BLOCK* work, int count, int strokeCount, int ref) {
  return Beam(*work, nullptr, nullptr, nullptr, strokeCount, ref).rank(count);
}

void hmcMergeMaxMinLetters(HMC_SEARCH_HYPOTHESIS* hypothesis) { Beam::mergeFunctionWords(*hypothesis); }

void hmcMergeMaxMinLookAlikes(HMC_SEARCH_HYPOTHESIS* hypothesis) { Beam::mergeMaxMinLookAlikes(*hypothesis); }

void hmcMergeDifferentials(HMC_SEARCH_HYPOTHESIS* hypothesis) { Beam::mergeDifferentials(*hypothesis); }

void hmcMergeWordParts(HMC_SEARCH_HYPOTHESIS* hypothesis) { Beam::mergeWordParts(*hypothesis); }

void hmcMergeLogLetters(HMC_SEARCH_HYPOTHESIS* hypothesis) { Beam::mergeLogLetters(*hypothesis); }

void hmcMergeCosLetters(HMC_SEARCH_HYPOTHESIS* hypothesis) { Beam::mergeCosLetters(*hypothesis); }

void hmcMergeSinLetters(HMC_SEARCH_HYPOTHESIS* hypothesis) { Beam::mergeSinLetters(*hypothesis); }

void hmcMergeUnits(HMC_SEARCH_HYPOTHESIS* hypothesis) { Beam::mergeUnits(*hypothesis); }

void hmcMergePercentParts(HMC_SEARCH_HYPOTHESIS* hypothesis) { Beam::mergePercentParts(*hypothesis); }

void hmcMergeBarHalves(HMC_SEARCH_HYPOTHESIS* hypothesis) { Beam::mergeBarHalves(*hypothesis); }

int hmcGmmScoring(HMC_INK_CONTEXT* context, HMC_ENGINE* engine, HMC_SEARCH_BLOCK* work) {
  return Search(context, engine, work).run();
}

int hmcSegAndRecog(HMC_INK_CONTEXT* context, HMC_ENGINE* engine) {
  const int n = context->strokeCount;
  if (n > HMC_MAX_STROKES) return 10;
  if (n <= 0) return 1;
  for (int h = 0; h < HMC_MAX_HYPOTHESES; ++h) {
    HMC_SEG_HYPOTHESIS& y = context->hypotheses[h];
    y.score = 0.0f;
    y.symbolCount = static_cast<int16_t>(n);
    for (int j = 0; j < n; ++j) {
      y.symbols[j].firstStroke = y.symbols[j].lastStroke = static_cast<int16_t>(j);
      y.symbols[j].candidateCount = 0;
      y.symbols[j].centreX = context->strokes[j].meanX;
      y.symbols[j].centreY = context->strokes[j].meanY;
    }
  }
  std::unique_ptr<HMC_SEARCH_BLOCK, void (*)(void*)> work(
      static_cast<HMC_SEARCH_BLOCK*>(std::calloc(1, sizeof(HMC_SEARCH_BLOCK))), std::free);
  if (!work) {
    context->hypothesisCount = 0;
    return HMC_SEG_NO_WORK_BLOCK;
  }
  const int m = std::min(hmcGmmScoring(context, engine, work.get()), static_cast<int>(HMC_MAX_HYPOTHESES));
  for (int h = 0; h < m; ++h) {
    const HMC_SEARCH_HYPOTHESIS& from = work->hypotheses[h];
    HMC_SEG_HYPOTHESIS& to = context->hypotheses[h];
    to.score = static_cast<float>(from.score);
    to.symbolCount = from.symbolCount;
    int first = 0;
    for (int k = 0; k < from.symbolCount; ++k) {
      const HMC_SEARCH_SYMBOL& s = from.symbols[k];
      HMC_SEG_SYMBOL& t = to.symbols[k];
      t.firstStroke = static_cast<int16_t>(first);
      t.lastStroke = static_cast<int16_t>(first + s.strokeCount - 1);
      first += s.strokeCount;
      t.candidateCount = s.candidateCount;
      const int c = std::max(0, std::min<int>(s.candidateCount, HMC_SEG_CANDIDATES));
      std::memcpy(t.codes, s.codes, sizeof(uint16_t) * static_cast<size_t>(c));
      std::memcpy(t.scores, s.scores, sizeof(uint16_t) * static_cast<size_t>(c));
      t.centreX = s.centreX;
      t.centreY = s.centreY;
    }
  }
  const HMC_SEG_HYPOTHESIS& best = context->hypotheses[0];
  context->hypothesisCount =
      static_cast<int16_t>(best.symbolCount > 0 && best.symbols[best.symbolCount - 1].lastStroke == n - 1 ? m : 0);
  work.reset();
  hmcRecogPostproc(context);
  return 0;
}

}  // extern "C"
