// Symbols as one hand draws them. Digits one hand drew alike read alike: two drawings of one digit by
// one writer are close in shape; where the classifier reads them apart (6 and b, 6 and 5), each
// drawing's candidates are scored on the distances of all of them together, and the reading they
// share wins in each. Only a shared reading that is a digit is taken: a letter's reading rests on its
// place (a variable, a function word, a case), which the later passes weigh. And a 1 whose foot the
// hand drew as a stroke of its own keeps it, and a sign right after a minus is the letter it stands for.
#include "hmc_alike_symbols.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "hmc_added_rules.h"
#include "math/core/hmc_vocabulary.h"

namespace hmc_analysis_alike {

namespace {

// Points a stroke is resampled to, by arc length, so that the comparison does not depend on how
// densely the pen sampled it.
constexpr int kSamples = 12;
// Symbols of more strokes are not compared (no digit takes more).
constexpr int kMaxStrokes = 4;
// Drawn alike: the mean distance of corresponding points, each symbol centred on its box and scaled by
// its larger side, below this share of that side, and the boxes' widths and heights within this
// ratio. Measured on the choosing sets: 0.06 breaks nothing either but mends fewer, 0.1 lets a z
// and a 2 of one hand meet; a ratio of 1.6 lets a letter beside a digit meet (an s beside a 5).
constexpr double kMaxDistance = 0.08;
constexpr double kSizeRatio = 1.4;

using hmc_vocab::isDigit;
// Latin letters and digits: Greek letters are not compared.
bool isLatinLetterOrDigit(HMC_SYMBOL_CODE c) { return isDigit(c) || hmc_vocab::isLatinLetter(c); }

struct Shape {
  int strokes = 0;
  double width = 0, height = 0;
  double points[kMaxStrokes * kSamples][2] = {};
};

// The symbol's strokes resampled, centred on its box and scaled by its larger side; false when it has
// no strokes of its own, too many, or points outside the request's.
bool shapeOf(const HMC_SEG_SYMBOL& s, const HMC_INK_CONTEXT& ink, Shape* out) {
  if (s.firstStroke < 0 || s.lastStroke < s.firstStroke || s.lastStroke >= ink.strokeCount) return false;
  const int n = s.lastStroke - s.firstStroke + 1;
  if (n > kMaxStrokes) return false;
  int left = 0x7FFF, right = -0x8000, top = 0x7FFF, bottom = -0x8000;
  for (int t = s.firstStroke; t <= s.lastStroke; ++t) {
    const HMC_STROKE& st = ink.strokes[t];
    if (st.pointCount <= 0 || st.firstPoint < 0 || st.firstPoint + st.pointCount > ink.pointCount) return false;
    left = std::min<int>(left, st.left);
    right = std::max<int>(right, st.right);
    top = std::min<int>(top, st.top);
    bottom = std::max<int>(bottom, st.bottom);
  }
  out->strokes = n;
  out->width = right - left + 1;
  out->height = bottom - top + 1;
  const double size = std::max(out->width, out->height);
  const double cx = (left + right) / 2.0, cy = (top + bottom) / 2.0;
  std::vector<double> along;
  for (int t = 0; t < n; ++t) {
    const HMC_STROKE& st = ink.strokes[s.firstStroke + t];
    const uint16_t* p = ink.points + 2 * st.firstPoint;
    along.assign(static_cast<size_t>(st.pointCount), 0.0);
    for (int k = 1; k < st.pointCount; ++k)
      along[k] = along[k - 1] + std::hypot(static_cast<double>(p[2 * k]) - p[2 * k - 2], static_cast<double>(p[2 * k + 1]) - p[2 * k - 1]);
    const double length = along.back();
    int k = 0;
    for (int q = 0; q < kSamples; ++q) {
      const double at = length * q / (kSamples - 1);
      while (k + 1 < st.pointCount && along[k + 1] < at) ++k;
      double x = p[2 * k], y = p[2 * k + 1];
      if (k + 1 < st.pointCount && along[k + 1] > along[k]) {
        const double f = std::clamp((at - along[k]) / (along[k + 1] - along[k]), 0.0, 1.0);
        x += f * (static_cast<double>(p[2 * k + 2]) - x);
        y += f * (static_cast<double>(p[2 * k + 3]) - y);
      }
      out->points[t * kSamples + q][0] = (x - cx) / size;
      out->points[t * kSamples + q][1] = (y - cy) / size;
    }
  }
  return true;
}

bool within(double a, double b, double ratio) { return a <= ratio * b && b <= ratio * a; }

bool drawnAlike(const Shape& a, const Shape& b) {
  if (a.strokes != b.strokes || !within(a.width, b.width, kSizeRatio) || !within(a.height, b.height, kSizeRatio))
    return false;
  double sum = 0;
  const int n = a.strokes * kSamples;
  for (int k = 0; k < n; ++k) sum += std::hypot(a.points[k][0] - b.points[k][0], a.points[k][1] - b.points[k][1]);
  return sum < kMaxDistance * n;
}

int listed(const HMC_SEG_SYMBOL& s) { return std::clamp<int>(s.candidateCount, 0, HMC_SEG_CANDIDATES); }

// The rank of code in s's list, -1 when it is not listed.
int rankOf(const HMC_SEG_SYMBOL& s, HMC_SYMBOL_CODE code) {
  for (int k = 0; k < listed(s); ++k)
    if (s.codes[k] == code) return k;
  return -1;
}

}  // namespace

void readAlikeDigitsAlike(HMC_SEG_HYPOTHESIS* hyp, const HMC_INK_CONTEXT& ink) {
  if (!hmc_refine::addedRuleOn(hmc_refine::AddedRule::alikeDigitsReadAlike)) return;
  const int n = std::clamp<int>(hyp->symbolCount, 0, HMC_MAX_SYMBOLS);
  std::vector<Shape> shapes(static_cast<size_t>(n));
  std::vector<int> compared;
  for (int i = 0; i < n; ++i) {
    const HMC_SEG_SYMBOL& s = hyp->symbols[i];
    if (listed(s) >= 1 && isLatinLetterOrDigit(s.codes[0]) && shapeOf(s, ink, &shapes[i])) compared.push_back(i);
  }
  if (compared.size() < 2) return;
  // Every drawing is weighed against the lists as the search left them, whatever the order of turns.
  const std::vector<HMC_SEG_SYMBOL> searched(hyp->symbols, hyp->symbols + n);
  for (int i : compared) {
    const HMC_SEG_SYMBOL& own = searched[i];
    std::vector<int> alike{i};
    bool readApart = false;
    for (int j : compared)
      if (j != i && drawnAlike(shapes[i], shapes[j])) {
        alike.push_back(j);
        readApart = readApart || searched[j].codes[0] != own.codes[0];
      }
    if (!readApart) continue;
    // A code every drawing lists scores the mean of their distances; the others keep their own
    // distances after those.
    struct Scored {
      bool pooled;
      int score;
      int rank;
    };
    std::vector<Scored> order;
    for (int k = 0; k < listed(own); ++k) {
      int sum = 0;
      bool everywhere = true;
      for (int j : alike) {
        const int r = rankOf(searched[j], own.codes[k]);
        everywhere = everywhere && r >= 0;
        if (r >= 0) sum += searched[j].scores[r];
      }
      order.push_back({everywhere, everywhere ? std::max(1, sum / static_cast<int>(alike.size())) : own.scores[k], k});
    }
    std::stable_sort(order.begin(), order.end(), [](const Scored& a, const Scored& b) {
      if (a.pooled != b.pooled) return a.pooled;
      return a.pooled && a.score < b.score;
    });
    if (!isDigit(own.codes[order[0].rank])) continue;
    HMC_SEG_SYMBOL& s = hyp->symbols[i];
    for (size_t k = 0; k < order.size(); ++k) {
      s.codes[k] = own.codes[order[k].rank];
      s.scores[k] = static_cast<uint16_t>(order[k].score);
    }
  }
}

// The foot of a 1: shorter than this share of the 1's height, its middle within these shares of that
// height above and below the 1's bottom, and at least this share of its length over the 1's box
// widened by a tenth of the height on each side.
constexpr double kFootLength = 0.9, kFootAbove = 0.15, kFootBelow = 0.05, kFootReach = 0.1, kFootOver = 0.4;

void oneKeepsItsFoot(HMC_SEG_HYPOTHESIS* hyp, const HMC_INK_CONTEXT& ink) {
  if (!hmc_refine::addedRuleOn(hmc_refine::AddedRule::oneKeepsItsFoot)) return;
  const auto oneStroke = [&](const HMC_SEG_SYMBOL& s) {
    return s.firstStroke >= 0 && s.firstStroke == s.lastStroke && s.firstStroke < ink.strokeCount;
  };
  for (int i = 0; i < hyp->symbolCount && i < HMC_MAX_SYMBOLS; ++i) {
    HMC_SEG_SYMBOL& one = hyp->symbols[i];
    if (listed(one) < 1 || one.codes[0] != '1' || !oneStroke(one)) continue;
    for (const int j : {i - 1, i + 1}) {
      if (j < 0 || j >= hyp->symbolCount) continue;
      const HMC_SEG_SYMBOL& minus = hyp->symbols[j];
      if (listed(minus) < 1 || minus.codes[0] != '-' || !oneStroke(minus) || std::abs(minus.firstStroke - one.firstStroke) != 1)
        continue;
      const HMC_STROKE& stem = ink.strokes[one.firstStroke];
      const HMC_STROKE& foot = ink.strokes[minus.firstStroke];
      const double height = stem.bottom - stem.top + 1, length = foot.right - foot.left + 1;
      const double middle = (foot.top + foot.bottom) / 2.0;
      // The stem's box widened on each side, so that a stem drawn upright has width to be crossed.
      const double margin = kFootReach * height;
      const double over = std::min<double>(foot.right, stem.right + margin) - std::max<double>(foot.left, stem.left - margin) + 1;
      if (!(length < kFootLength * height && middle >= stem.bottom - kFootAbove * height &&
            middle <= stem.bottom + kFootBelow * height && over >= kFootOver * length))
        continue;
      const int a = stem.pointCount, b = foot.pointCount;
      if (a + b > 0) {
        one.centreX = static_cast<int16_t>((stem.meanX * a + foot.meanX * b) / (a + b));
        one.centreY = static_cast<int16_t>((stem.meanY * a + foot.meanY * b) / (a + b));
      }
      one.firstStroke = std::min(one.firstStroke, minus.firstStroke);
      one.lastStroke = std::max(one.lastStroke, minus.lastStroke);
      for (int k = j; k + 1 < hyp->symbolCount; ++k) hyp->symbols[k] = hyp->symbols[k + 1];
      --hyp->symbolCount;
      if (j < i) --i;
      break;
    }
  }
}

void letterAfterAMinus(HMC_SEG_HYPOTHESIS* hyp) {
  if (!hmc_refine::addedRuleOn(hmc_refine::AddedRule::letterAfterAMinus)) return;
  const int n = std::clamp<int>(hyp->symbolCount, 0, HMC_MAX_SYMBOLS);
  for (int i = 1; i < n; ++i) {
    HMC_SEG_SYMBOL& s = hyp->symbols[i];
    if (listed(hyp->symbols[i - 1]) < 1 || hyp->symbols[i - 1].codes[0] != '-' || listed(s) < 2) continue;
    const bool twoStrokes = s.firstStroke >= 0 && s.lastStroke - s.firstStroke == 1;
    const HMC_SYMBOL_CODE letter = s.codes[0] == '+' && twoStrokes ? 't' : (s.codes[0] == '*' ? 'x' : 0);
    const int at = letter == 0 ? -1 : rankOf(s, letter);
    if (at < 1 || at > 2) continue;
    const uint16_t score = s.scores[at];
    for (int k = at; k > 0; --k) {
      s.codes[k] = s.codes[k - 1];
      s.scores[k] = s.scores[k - 1];
    }
    s.codes[0] = letter;
    s.scores[0] = score;
  }
}

}  // namespace hmc_analysis_alike
