// Recognition and GMM scoring of every stroke group of 1 to 6 consecutive strokes: stroke boxes, the
// reference size, resampled ink, pairwise stroke distances, group recognition (with the reversed
// single stroke and the demotion of stray points and commas), the 75 raw features and the group scores.
//
// Features 8-15 measure gaps between strokes: a vertical gap between two strokes is the mean, over 8
// columns of the x range the two share (their joint range when they share none), of the space between
// the lowest ink of the upper stroke and the highest ink of the lower one in that column (negative where
// they overlap), taken over the columns holding ink of both, or the gap between their boxes when no
// column does; a horizontal gap is the gap between two boxes (larger left minus smaller right).
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

#include "charengine/mhw_engine.h"
#include "math/core/hmc_gmm.h"
#include "math/core/hmc_gmm_scorer.h"
#include "math/core/hmc_group_features.h"
#include "math/core/hmc_segment.h"

namespace {

constexpr int kInkPairs = HMC_MAX_POINTS + 2;  // the largest request and the two appended markers
constexpr int kNone = HMC_FEATURE_NONE;
constexpr int kNear = 4;  // stroke distances are kept to the next four strokes

// The cap equals the mark for a missing value, so a feature of 10000 or more reads as "none". The
// lower bound is the smallest int16_t, so the narrowing at the end of computeFeatures loses
// nothing.
int clampFeature(int64_t v) {
  if (v >= kNone) return kNone;
  return v < -32768 ? -32768 : static_cast<int>(v);
}

// Ratio and scale of a list whose best score is s0 and whose compared score is sk.
void ratioAndScale(uint32_t s0, uint32_t sk, uint16_t* ratio, uint16_t* scale) {
  // A best score of 0 would divide by zero below, so it reports ratio 0 and the failed scale.
  if (s0 == 0) {
    if (ratio) *ratio = 0;
    if (scale) *scale = HMC_SCALE_FAILED;
    return;
  }
  // Lower scores are better, so the ratio tells how far the compared entry lies behind the best:
  // scores 200 and 260 give ratio 130 and scale 200 / 16 = 12. Equal scores give 100.
  if (ratio) *ratio = static_cast<uint16_t>(100u * sk / s0);
  if (scale) *scale = static_cast<uint16_t>(s0 / 16);
}

int listLength(const HMC_GROUP_CANDIDATES& l) {
  // A full list of ten carries no end mark, so the count has to stop at 10 by itself.
  int c = 0;
  while (c < 10 && l.codes[c] != 0xFFFF) ++c;
  return c;
}

// Direction of a vector as (127 cos, 127 sin) from the table, components reduced to at most 20.
void direction(int dx, int dy, int* sx, int* sy) {
  // The divisor keeps the larger component within the table's 0 to 20: 20 stays 20, 21 is halved
  // to 10, and (100, -40) gets d = 5 and looks up [20][8] and [8][20]. The signs are put back
  // afterwards, since the table is indexed by absolute values.
  const int m = std::max(std::abs(dx), std::abs(dy));
  const int d = m / 21 + 1;
  const int ax = std::abs(dx) / d, ay = std::abs(dy) / d;
  *sx = (dx < 0 ? -1 : 1) * hmcDirectionTable[ax][ay];
  *sy = (dy < 0 ? -1 : 1) * hmcDirectionTable[ay][ax];
}

// Cross product of the two directions, about 126 times the sine of the angle between them: 0 for
// parallel vectors, 127 * 127 / 128 = 126 for a right angle. With y growing downwards, a positive
// result is a clockwise turn on the page.
int turning(int dx1, int dy1, int dx2, int dy2) {
  int x1, y1, x2, y2;
  direction(dx1, dy1, &x1, &y1);
  direction(dx2, dy2, &x2, &y2);
  return (x1 * y2 - y1 * x2) / 128;
}

int codeStrokeCount(uint16_t code, int strokes) {
  // Lower-bound search, so the rows must stay sorted by code. mid is below hi throughout, which
  // keeps the closing zero row out of the comparisons.
  int lo = 0, hi = HMC_CODE_STROKE_ROWS_COUNT - 1;  // the zero row ends the table
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    if (codeStroke[mid][0] < code) lo = mid + 1;
    else hi = mid;
  }
  // Reaching the closing row means the code has no entry; the 0xFFFF of an empty list ends up here
  // too. Column 0 holds the code itself, hence strokes from 1 to 6.
  if (lo >= HMC_CODE_STROKE_ROWS_COUNT - 1 || codeStroke[lo][0] != code || strokes < 1 || strokes > 6) return kNone;
  return codeStroke[lo][strokes];
}

}  // namespace

// Holds everything measured once per ink, so that the features of a group are mostly lookups.
// prepare fills this state and features reads it, so prepare must come first and return a count
// above 0. Inside the class s is the group's size minus one: group (i, s) runs from stroke i to
// stroke i + s. The context, boxes and lists belong to the caller and must outlive the object; the
// stroke count may not exceed HMC_MAX_STROKES, the size of the tables below.
class hmc::StrokeGroups::Impl {
 public:
  Impl(const HMC_INK_CONTEXT* c, HMC_STROKE_BOX* boxes, MHW_GLOBAL_PARAMETER_SET* area,
       HMC_GROUP_CANDIDATES (*lists)[6])
      : c_(*c), boxes_(boxes), area_(area), lists_(lists), n_(c->strokeCount) {}

  // Boxes, reference size, resampled ink, stroke distances and the recognition of every group.
  // Returns the stroke count, or 0 when fewer than two strokes leave nothing to segment (then only
  // the group of the whole ink is recognized).
  int prepare(int32_t* ref) {
    // With a single stroke neither boxes nor reference size are computed, and *ref is left as it
    // was. recognize can still run because its n_ >= 2 tests skip the two steps that read them.
    if (n_ < 2) {
      if (n_ == 1) recognize(0, 0);
      return 0;
    }
    // Each step feeds the next: referenceSize reads the boxes and then trims them, resample needs
    // its scale, distances measures vertical gaps on the trimmed boxes, and recognize uses the
    // distances and the reference size to judge reversal and demotion.
    strokeBoxes();
    referenceSize();
    if (ref) *ref = ref_;
    resample();
    distances();
    for (int i = 0; i < n_; ++i)
      for (int s = 0; s < 6 && i + s < n_; ++s) recognize(i, s);
    return n_;
  }

  // A prepared group's 75 raw features; false, with every feature 10000, for a rejected group.
  bool features(int i, int s, int16_t* f) {
    if (rejected(i, s)) {
      std::fill(f, f + HMC_RAW_FEATURES, int16_t{kNone});
      return false;
    }
    computeFeatures(i, s, f);
    return true;
  }

 private:
  const HMC_STROKE& S(int i) const { return c_.strokes[i]; }
  const uint16_t* pts(int i) const { return c_.points + 2 * S(i).firstPoint; }
  // Expresses a length in units of 1/64 of the reference size. A missing value must not pass
  // through here: with ref_ 128, 10000 would become 10000 * 64 / 128 = 5000 and look like a real
  // length.
  int len(int64_t v) const { return clampFeature(v * 64 / ref_); }

  void strokeBoxes() {
    for (int i = 0; i < n_; ++i) {
      HMC_STROKE_BOX& b = boxes_[i];
      b = HMC_STROKE_BOX{};
      b.left = S(i).left;
      b.right = S(i).right;
      b.top = S(i).top;
      b.bottom = S(i).bottom;
      b.pointCount = S(i).pointCount;
      b.strokeIndex = static_cast<int16_t>(i);
      b.meanX = S(i).meanX;
      b.meanY = S(i).meanY;
      // Move the box toward the point mean.
      const int d = (b.left + b.right) / 2 - b.meanX;
      // One edge moves, by half the offset, on the side away from the mean. A box from 0 to 100
      // with mean 70 has d = -20, so its left edge goes to 10; a mean left of the middle pulls in
      // the right edge instead.
      if (d < 1) b.left = static_cast<int16_t>(b.left - d / 2);
      else b.right = static_cast<int16_t>(b.right - d / 2);
    }
  }

  void referenceSize() {
    // W starts at 1 because it is also the step of the window loop, which would stand still at 0
    // for strokes without width.
    int W = 1, minLeft = 0x7FFF, maxRight = -0x8000, minTop = 0x7FFF, maxBottom = -0x8000;
    for (int i = 0; i < n_; ++i) {
      const HMC_STROKE_BOX& b = boxes_[i];
      W = std::max(W, b.right - b.left);
      minLeft = std::min<int>(minLeft, b.left);
      maxRight = std::max<int>(maxRight, b.right);
      minTop = std::min<int>(minTop, b.top);
      maxBottom = std::max<int>(maxBottom, b.bottom);
    }
    int E;
    // Ink narrower than three times its widest stroke is measured as a whole, by its full height.
    if (maxRight - minLeft < 3 * W) {
      E = maxBottom + 1 - minTop;
    } else {
      // Windows of 2W in steps of W: the extent of a line of symbols, not of the whole formula.
      int extents[8], windows = 0;
      // Neighbouring windows overlap by half, and a stroke belongs to a window by its left edge.
      // Empty windows take no place in extents, so the limit of 8 counts the windows with ink.
      for (int start = minLeft; windows < 8; start += W) {
        int top = 0x7FFF, bottom = -0x8000;
        for (int i = 0; i < n_; ++i)
          if (boxes_[i].left >= start && boxes_[i].left < start + 2 * W) {
            top = std::min<int>(top, boxes_[i].top);
            bottom = std::max<int>(bottom, boxes_[i].bottom);
          }
        if (top <= bottom) extents[windows++] = bottom + 1 - top;
        if (start + 2 * W >= maxRight) break;
      }
      const int M = windows > 0 ? *std::max_element(extents, extents + windows) : 0;
      // Windows at most two thirds as high as the highest are left out, so that a stretch of low
      // signs does not shrink the size. Extents 90, 70 and 20 give a limit of 60, a mean of 80 and
      // E = 81.
      int sum = 0, count = 0;
      for (int w = 0; w < windows; ++w)
        if (3 * extents[w] > 2 * M) {
          sum += extents[w];
          ++count;
        }
      E = (count > 0 ? sum / count : 0) + 1;
    }
    ref_ = c_.charHeight + E / 2;
    // The reference size is a divisor all through the class, so it may not reach 0.
    if (ref_ < 2) ref_ = 2;
    // Brings the reference size to 60 units in the resampled ink, whatever size the writing has.
    k_ = 60.0 / ref_;
    // The caller's array needs room for one box more than there are strokes: this closing entry
    // carries the reference size in pointCount.
    boxes_[n_] = HMC_STROKE_BOX{};
    boxes_[n_].strokeIndex = static_cast<int16_t>(n_);
    boxes_[n_].pointCount = ref_;
    // A second trim, possible only now that the reference size tells which strokes are large
    // enough. It comes after the extents were taken, so it does not change ref_.
    for (int i = 0; i < n_; ++i) {
      HMC_STROKE_BOX& b = boxes_[i];
      int m = (b.left + b.right) / 2;
      const int w = b.right + 1 - b.left;
      if (w > ref_ / 8) {
        if (b.meanX - m >= w / 8) b.left = static_cast<int16_t>(b.left + (b.meanX - m) / 2);
        else if (m - b.meanX >= w / 8) b.right = static_cast<int16_t>(b.right - (m - b.meanX) / 2);
      }
      // Vertically only the bottom moves, for ink that lies mostly high in its box, such as a
      // stroke with a long tail. A box from 0 to 80 with mean 20 has its middle at 40, so the
      // bottom rises by 10 to 70.
      m = (b.top + b.bottom) / 2;
      const int h = b.bottom + 1 - b.top;
      if (m - b.meanY >= h / 8 && h > ref_ / 8) b.bottom = static_cast<int16_t>(b.bottom - (m - b.meanY) / 2);
    }
  }

  // Points scaled by k with the gaps filled, so that a histogram sees ink density, not sampling. A
  // point that lands where the one before it did adds nothing to the path and is left out: a pen
  // that samples densely would otherwise count its path many times over, and the histograms would
  // change with the number of points and not with the shape.
  void resample() {
    rs_.clear();
    rsFirst_.assign(n_, 0);
    rsCount_.assign(n_, 0);
    factor_ = k_;
    bool full = false;
    for (int i = 0; i < n_ && !full; ++i) {
      rsFirst_[i] = static_cast<int>(rs_.size() / 2);
      const uint16_t* p = pts(i);
      int px = 0, py = 0;
      for (int j = 0; j < S(i).pointCount && !full; ++j) {
        const int x = static_cast<uint16_t>(p[2 * j] * k_), y = static_cast<uint16_t>(p[2 * j + 1] * k_);
        if (j > 0 && x == px && y == py) continue;
        if (j > 0) {
          // Steps along the longer axis, so that neighbouring points differ by at most 1 in x and
          // y. From (10, 10) to (13, 11) there are 3 steps: the loop adds (11, 10) and (12, 10),
          // and the put below adds the end point.
          const int steps = std::max(std::abs(x - px), std::abs(y - py));
          for (int t = 1; t < steps && !full; ++t) full = !put(px + (x - px) * t / steps, py + (y - py) * t / steps);
        }
        if (!full) full = !put(x, y);
        px = x;
        py = y;
      }
      // Counted before the end marker goes in, so a stroke's own count excludes it while the
      // marker stays in rs_ between this stroke and the next.
      rsCount_[i] = static_cast<int>(rs_.size() / 2) - rsFirst_[i];
      if (!full) full = !put(0xFFFF, 0);
    }
    if (full) {
      // Too much ink to resample: the working-unit ink stands in, and histograms take it unscaled.
      rs_.assign(c_.points, c_.points + 2 * c_.pointCount);
      for (int i = 0; i < n_; ++i) {
        rsFirst_[i] = S(i).firstPoint;
        rsCount_[i] = S(i).pointCount;
      }
      factor_ = 1.0;
    }
  }
  bool put(int x, int y) {
    // The limit counts markers as well as points. A refusal makes resample drop the partial result
    // and fall back to the unscaled ink.
    if (rs_.size() / 2 >= static_cast<size_t>(HMC_MAX_POINTS)) return false;
    rs_.push_back(static_cast<uint16_t>(x));
    rs_.push_back(static_cast<uint16_t>(y));
    return true;
  }

  void distances() {
    // One row per stroke with kNear + 1 columns, where column d holds the distance to stroke i +
    // d. Entries not measured keep a neutral value: kNone for the smallest distances, 0 for the
    // largest.
    minD_.assign(static_cast<size_t>(n_) * (kNear + 1), kNone);
    maxD_.assign(static_cast<size_t>(n_) * (kNear + 1), 0);
    vgap_.assign(n_, 0);
    for (int i = 0; i < n_; ++i)
      for (int d = 1; d <= kNear && i + d < n_; ++d) {
        const int j = i + d;
        minD_[i * (kNear + 1) + d] = hmcGetMinDistance2(pts(i), S(i).pointCount, pts(j), S(j).pointCount);
        // Largest sum of x and y distance over every pair of points. The work grows with the
        // product of the two point counts.
        int far = 0;
        for (int a = 0; a < S(i).pointCount; ++a)
          for (int b = 0; b < S(j).pointCount; ++b)
            far = std::max(far, std::abs(pts(i)[2 * a] - pts(j)[2 * b]) + std::abs(pts(i)[2 * a + 1] - pts(j)[2 * b + 1]));
        maxD_[i * (kNear + 1) + d] = far;
      }
    // Starts at 1 because features 13 and 15 divide by it, and the gaps of overlapping strokes can
    // all be zero or negative.
    maxVgap_ = 1;
    for (int i = 0; i + 1 < n_; ++i) {
      vgap_[i] = verticalGap(i, i + 1);
      maxVgap_ = std::max(maxVgap_, vgap_[i]);
    }
  }
  // The order of the two strokes does not matter. Strokes more than four apart, or a stroke
  // against itself, give kNone, which loses when a minimum is taken; callers that take a maximum
  // must keep such pairs out.
  int minDist(int a, int b) const {
    if (a > b) std::swap(a, b);
    return b - a <= kNear ? minD_[a * (kNear + 1) + (b - a)] : kNone;
  }
  int maxDist(int a, int b) const {
    if (a > b) std::swap(a, b);
    // 0 for pairs not measured, so that they drop out when a maximum is taken.
    return b - a <= kNear ? maxD_[a * (kNear + 1) + (b - a)] : 0;
  }

  int verticalGap(int a, int b) const {
    const HMC_STROKE_BOX &A = boxes_[a], &B = boxes_[b];
    int x0 = std::max(A.left, B.left), x1 = std::min(A.right, B.right);
    if (x0 > x1) {
      x0 = std::min(A.left, B.left);
      x1 = std::max(A.right, B.right);
    }
    const int span = x1 - x0 + 1;
    int lo[2][8], hi[2][8];
    for (int k = 0; k < 2; ++k)
      for (int c = 0; c < 8; ++c) lo[k][c] = 0x7FFF, hi[k][c] = -0x8000;
    for (int k = 0; k < 2; ++k) {
      const int s = k == 0 ? a : b;
      for (int j = 0; j < S(s).pointCount; ++j) {
        const int x = pts(s)[2 * j], y = pts(s)[2 * j + 1];
        // Points can lie outside even their own stroke's box, because the boxes were trimmed
        // toward the mean.
        if (x < x0 || x > x1) continue;
        const int c = (x - x0) * 8 / span;
        lo[k][c] = std::min(lo[k][c], y);
        hi[k][c] = std::max(hi[k][c], y);
      }
    }
    int sum = 0, count = 0;
    for (int c = 0; c < 8; ++c)
      if (lo[0][c] <= hi[0][c] && lo[1][c] <= hi[1][c]) {
        // The larger of the two differences is the gap whichever stroke is on top. Ink at 10 to 20
        // over ink at 35 to 50 gives max(15, -40) = 15; 10 to 30 against 25 to 50 gives max(-5,
        // -40) = -5, an overlap.
        sum += std::max(lo[1][c] - hi[0][c], lo[0][c] - hi[1][c]);
        ++count;
      }
    if (count > 0) return sum / count;
    return std::max(B.top - A.bottom, A.top - B.bottom);
  }

  static int horizontalGap(const HMC_RECT& a, const HMC_RECT& b) { return std::max(b.left - a.right, a.left - b.right); }
  HMC_RECT rect(int i) const { return HMC_RECT{boxes_[i].left, boxes_[i].right, boxes_[i].top, boxes_[i].bottom}; }
  HMC_RECT groupBox(int i, int s) const {
    HMC_RECT g{0x7FFF, static_cast<int16_t>(0x8000), 0x7FFF, static_cast<int16_t>(0x8000)};
    for (int a = i; a <= i + s; ++a) hmcUnion(&g, rect(a));
    return g;
  }
  // The largest of the smallest point distances between two strokes of the group.
  int innerGap(int i, int s) const {
    int g = 0;
    // In a group of six the first and last strokes are five apart and have no measured distance.
    // They are left out, as their kNone would otherwise become the result.
    for (int a = i; a <= i + s; ++a)
      for (int b = a + 1; b <= i + s && b - a <= kNear; ++b) g = std::max(g, minDist(a, b));
    return g;
  }
  bool rejected(int i, int s) const {
    const HMC_RECT g = groupBox(i, s);
    // Both conditions must hold. With a reference size of 100 the group must be at least 200 wide
    // and have two strokes more than 150 apart. A single stroke has inner gap 0 and therefore
    // passes at any width.
    return g.right - g.left >= 2 * ref_ && innerGap(i, s) > 1.5 * ref_;
  }

  void recognize(int i, int s) {
    HMC_GROUP_CANDIDATES& list = lists_[i][s];
    const int e = i + s;
    // The group is handed over as one block from the first point of stroke i to the last of stroke
    // e, which relies on the strokes lying in order in the point array.
    const int from = S(i).firstPoint, pairs = S(e).firstPoint + S(e).pointCount - from;
    uint16_t& ratio = ratio_[i][s];
    uint16_t& scale = scale_[i][s];
    hmcRecognizeByWt(c_.points + 2 * from, pairs, &ratio, &scale, &list, area_);
    // Reversal runs before demotion, so a point or comma that comes first only after the merge is
    // judged as well.
    if (s == 0 && n_ >= 2 && reversible(i)) reverseRecognize(i, list);
    if (n_ >= 2) demote(i, s, list, ratio, scale);
    // The work area is shared by all groups, so its 16 bytes are copied out right after this
    // group's recognition. They become features 36 to 51.
    if (area_ != nullptr && area_->scratch != nullptr) std::memcpy(scratch_[i][s], area_->scratch, 16);
    else std::memset(scratch_[i][s], 0, 16);
  }

  // A tall, thin, nearly straight stroke drawn upwards, far from its neighbours, may be a stroke the
  // prototypes know drawn downwards.
  bool reversible(int i) const {
    const HMC_STROKE& st = S(i);
    const int width = st.right - st.left, height = st.bottom - st.top;
    const int boxHeight = boxes_[i].bottom - boxes_[i].top;
    if (st.pointCount >= 512 || 2 * (width + 1) > height) return false;
    // y grows downwards, so a stroke drawn upwards has firstY above lastY. The net rise must
    // exceed 1 / 1.2 of the height: for height 59 it must be more than 50.
    if (!(1.2 * (st.firstY - st.lastY) > height + 1)) return false;
    if (!(ref_ < 4 * boxHeight)) return false;
    // Each neighbour in writing order must be farther away than an eighth of the height: for
    // height 79 at least 11 units. This keeps out strokes that touch or nearly touch another one.
    if (i + 1 < n_ && !(height + 1 < 8 * minDist(i, i + 1))) return false;
    if (i > 0 && !(height + 1 < 8 * minDist(i - 1, i))) return false;
    return st.pathY < 1.2 * boxHeight;
  }

  void reverseRecognize(int i, HMC_GROUP_CANDIDATES& forward) {
    const int count = S(i).pointCount;
    std::vector<uint16_t> reversed(2 * static_cast<size_t>(count));
    for (int j = 0; j < count; ++j) {
      reversed[2 * j] = pts(i)[2 * (count - 1 - j)];
      reversed[2 * j + 1] = pts(i)[2 * (count - 1 - j) + 1];
    }
    HMC_GROUP_CANDIDATES back;
    hmcRecognizeByWt(reversed.data(), count, nullptr, nullptr, &back, area_);
    // The reversed reading counts only when its best score beats the forward one; a tie or a
    // failure on either side leaves the forward list untouched.
    if (back.codes[0] == 0xFFFF || forward.codes[0] == 0xFFFF || !(back.scores[0] < forward.scores[0])) return;
    HMC_GROUP_CANDIDATES merged;
    std::fill(std::begin(merged.codes), std::end(merged.codes), uint16_t{0xFFFF});
    std::fill(std::begin(merged.scores), std::end(merged.scores), uint16_t{0xFFFF});
    int m = 0;
    // Only reversed candidates better than the forward best go in front; the forward list follows
    // without repeated codes. Reversed A 100, B 180, C 300 and forward D 200, A 250 give A 100, B
    // 180, D 200.
    for (int k = 0; k < listLength(back) && m < 10; ++k)
      if (back.scores[k] < forward.scores[0]) {
        merged.codes[m] = back.codes[k];
        merged.scores[m++] = back.scores[k];
      }
    for (int k = 0; k < listLength(forward) && m < 10; ++k)
      if (std::find(merged.codes, merged.codes + m, forward.codes[k]) == merged.codes + m) {
        merged.codes[m] = forward.codes[k];
        merged.scores[m++] = forward.scores[k];
      }
    forward = merged;
  }

  // A point or comma read from more than one stroke, or from a large stroke, is rarely one: it
  // moves to the end of the list.
  void demote(int i, int s, HMC_GROUP_CANDIDATES& l, uint16_t& ratio, uint16_t& scale) const {
    const HMC_STROKE_BOX& last = boxes_[i + s];
    const int h = last.bottom - last.top, w = last.right - last.left;
    const uint16_t best = l.codes[0];
    bool down = false;
    if (best == '.') {
      // A single stroke keeps the point in front only while it is small: at reference size 60, at
      // most 20 high and 15 wide. For a comma below the limit is 30 both ways.
      down = s > 0 || ref_ < 3 * h || ref_ < 4 * w;
      // With nothing else in the list there is no candidate to move up, so 0x2219 takes the first
      // place and the point follows with the same score. Equal scores make the ratio 100.
      if (down && listLength(l) == 1) {
        l.codes[0] = 0x2219;
        l.codes[1] = '.';
        l.scores[1] = l.scores[0];
        ratio = 100;
        return;
      }
    } else if (best == ',') {
      down = s > 0 || ref_ < 2 * h || ref_ < 2 * w;
    }
    if (!down) return;
    const uint16_t bestScore = l.scores[0];
    for (int k = 0; k < 9; ++k) {
      l.codes[k] = l.codes[k + 1];
      l.scores[k] = l.scores[k + 1];
    }
    l.codes[9] = best;
    l.scores[9] = bestScore;
    // Another candidate leads now, so the values computed for the old best score no longer apply.
    ratioAndScale(l.scores[0], l.scores[6], &ratio, &scale);
  }

  void computeFeatures(int i, int s, int16_t* f) {
    const int e = i + s;
    const int prev = i > 0 ? i - 1 : -1, next = e + 1 < n_ ? e + 1 : -1;
    const HMC_RECT g = groupBox(i, s);
    const int w = g.right - g.left, h = g.bottom - g.top;
    int64_t sx = 0, sy = 0, sp = 0;
    // Centre of the ink, each stroke's mean weighted by its number of points. 64-bit sums hold the
    // products.
    for (int a = i; a <= e; ++a) {
      sx += int64_t{S(a).meanX} * S(a).pointCount;
      sy += int64_t{S(a).meanY} * S(a).pointCount;
      sp += S(a).pointCount;
    }
    const int cx = sp > 0 ? static_cast<int>(sx / sp) : (g.left + g.right) / 2;
    const int cy = sp > 0 ? static_cast<int>(sy / sp) : (g.top + g.bottom) / 2;
    int v[HMC_RAW_FEATURES];
    // Features that need a neighbour are written only when it exists and otherwise keep this mark.
    std::fill(v, v + HMC_RAW_FEATURES, kNone);

    const int inner = innerGap(i, s);
    v[0] = len(inner);
    int outer = kNone;
    // Distance to the nearest stroke outside the group, looked for up to four strokes away on
    // either side of each member.
    for (int a = i; a <= e; ++a)
      for (int b = std::max(0, a - kNear); b <= std::min(n_ - 1, a + kNear); ++b)
        if (b < i || b > e) outer = std::min(outer, minDist(a, b));
    v[1] = outer == kNone ? kNone : len(outer);
    // Inner gap against outer gap, 64 when they are equal: 32 against 128 gives 16. An outer
    // distance of 0 is treated as 1 to avoid the division by zero.
    v[2] = clampFeature(v[1] == 0 ? int64_t{v[0]} * 64 : int64_t{v[0]} * 64 / v[1]);

    auto manhattanTo = [&](int j) { return std::abs(S(j).meanX - cx) + std::abs(S(j).meanY - cy); };
    if (prev < 0 && next < 0) {
      v[3] = v[4] = len(w);
    } else {
      const int toNext = next >= 0 ? manhattanTo(next) : kNone, toPrev = prev >= 0 ? manhattanTo(prev) : kNone;
      v[3] = len(std::min(toNext, toPrev));
      // Signed offsets in writing direction, so a neighbour written back to the left gives a
      // negative value and wins the minimum. A missing neighbour's kNone loses it.
      const int dn = next >= 0 ? S(next).meanX - cx : kNone, dp = prev >= 0 ? cx - S(prev).meanX : kNone;
      v[4] = len(std::min(dn, dp));
    }
    // Squared diagonal with the squared reference size as 64: a group one reference size wide and
    // high gives 128.
    v[5] = clampFeature((int64_t{w} * w + int64_t{h} * h) * 64 / ref_ / ref_);
    v[6] = clampFeature(int64_t{w} * 64 / (h < 1 ? 2 : h + 1));
    v[7] = clampFeature(coverage(i, e, g) * 64 / ref_ / ref_);

    int innerV = 0, sumH = 0, maxH = 0;
    for (int a = i; a < e; ++a) {
      // Starts from the first gap and not from 0, so a group whose strokes all overlap keeps its
      // negative value.
      innerV = a == i ? vgap_[a] : std::max(innerV, vgap_[a]);
      const int gap = horizontalGap(rect(a), rect(a + 1));
      sumH += gap;
      maxH = a == i ? gap : std::max(maxH, gap);
    }
    v[8] = len(innerV);
    // vgap_[prev] is the gap between the previous stroke and the group's first one, vgap_[e] the
    // gap between its last stroke and the next: these compare single strokes, not the group's box.
    v[9] = prev >= 0 ? len(vgap_[prev]) : kNone;
    v[10] = next >= 0 ? len(vgap_[e]) : kNone;
    v[11] = len(sumH);
    v[12] = len(maxH);
    v[13] = clampFeature(int64_t{maxH} * 64 / maxVgap_);
    // The next stroke is preferred; the previous one serves only groups that end the ink.
    const int side = next >= 0 ? next : prev;
    if (side >= 0) {
      const int gap = horizontalGap(g, rect(side));
      v[14] = len(gap);
      v[15] = clampFeature(int64_t{gap} * 64 / maxVgap_);
    }
    int far = 0, jump = 0;
    for (int a = i; a <= e; ++a)
      for (int b = a + 1; b <= e && b - a <= kNear; ++b) far = std::max(far, maxDist(a, b));
    for (int a = i; a < e; ++a)
      jump = std::max({jump, std::abs(S(a + 1).firstX - S(a).lastX), std::abs(S(a + 1).firstY - S(a).lastY)});
    v[16] = s == 0 ? clampFeature(w) : len(far);
    v[17] = len(jump);

    // Pen movements out of the group and into it, from the last point of one stroke to the first
    // of the next.
    const int outX = next >= 0 ? S(next).firstX - S(e).lastX : kNone;
    const int outY = next >= 0 ? S(next).firstY - S(e).lastY : kNone;
    const int inX = prev >= 0 ? S(i).firstX - S(prev).lastX : kNone;
    const int inY = prev >= 0 ? S(i).firstY - S(prev).lastY : kNone;
    if (prev >= 0 || next >= 0) {
      v[18] = len(std::min(outX, inX));
      const int outM = next >= 0 ? std::abs(outX) + std::abs(outY) : kNone;
      const int inM = prev >= 0 ? std::abs(inX) + std::abs(inY) : kNone;
      v[19] = len(std::min(outM, inM));
    }

    // At either end of the ink the one existing neighbour fills both roles, so features 20 to 29
    // are missing only for the group of all strokes.
    const int before = prev >= 0 ? prev : next, after = next >= 0 ? next : prev;
    if (before >= 0) {
      const HMC_RECT p = rect(before);
      const int d[5] = {g.top - p.top, g.bottom - p.bottom, g.bottom - p.top, p.bottom - g.top, g.right - p.left};
      for (int k = 0; k < 5; ++k) v[20 + k] = len(d[k]);
      // Negative when the group's centre lies between the neighbour's top and bottom, positive by
      // the distance above or below it.
      v[70] = len(std::max(cy - p.bottom, p.top - cy));
    }
    if (after >= 0) {
      const HMC_RECT q = rect(after);
      const int d[5] = {g.top - q.top, g.bottom - q.bottom, g.bottom - q.top, q.bottom - g.top, q.right - g.left};
      for (int k = 0; k < 5; ++k) v[25 + k] = len(d[k]);
      v[71] = len(std::max(cy - q.bottom, q.top - cy));
    }

    // The most confident group around this one.
    int bestRatio = -1, bestScale = HMC_SCALE_FAILED;
    // Looks only at larger groups that contain this one whole: starting no later than i and ending
    // at e or after. For strokes 3 to 4, the group 2 to 5 counts and 4 to 6 does not. It reads
    // ratios of groups ending later in the ink, so all recognition must be done before the first
    // features are computed.
    for (int i2 = std::max(0, i - 5); i2 <= i; ++i2)
      for (int s2 = 0; s2 < 6 && i2 + s2 < n_; ++s2) {
        const int e2 = i2 + s2;
        if ((i2 == i && s2 == s) || e2 < e || e2 > e + 4) continue;
        if (ratio_[i2][s2] > bestRatio) {
          bestRatio = ratio_[i2][s2];
          bestScale = scale_[i2][s2];
        }
      }
    v[30] = bestRatio < 0 ? 0 : clampFeature(bestRatio);
    v[31] = clampFeature(bestScale);
    v[32] = kNone;
    v[33] = codeStrokeCount(lists_[i][s].codes[0], s + 1);
    v[34] = clampFeature(ratio_[i][s]);
    v[35] = clampFeature(scale_[i][s]);
    // The bytes are taken as signed: 0xFF becomes -1.
    for (int k = 0; k < 16; ++k) v[36 + k] = static_cast<int8_t>(scratch_[i][s][k]);
    if (prev >= 0) {
      v[52] = len(inX);
      v[53] = len(inY);
      // Turn from the pen's movement into the group to the heading of its first stroke, taken from
      // its first point to its mean. Feature 57 does the same on the way out, from the last
      // stroke's mean through its last point to the next stroke.
      v[56] = turning(inX, inY, S(i).meanX - S(i).firstX, S(i).meanY - S(i).firstY);
    }
    if (next >= 0) {
      v[54] = len(outX);
      v[55] = len(outY);
      v[57] = turning(S(e).lastX - S(e).meanX, S(e).lastY - S(e).meanY, outX, outY);
    }

    uint16_t cells[9], around[9];
    // The range runs from the first stroke's start to the last stroke's end and so includes the
    // entries between strokes; it is not the sum of the strokes' counts.
    const int first = rsFirst_[i], pairs = rsFirst_[e] + rsCount_[e] - first;
    hmcZoneHistogram(rs_.data() + 2 * first, pairs, g, factor_, cells);
    int counted = 0, neighbours = 0;
    for (int k = 0; k < 9; ++k) {
      v[58 + k] = cells[k];
      counted += cells[k];
    }
    // Foreign ink counts only in zones that hold ink of the group itself, so a neighbour passing
    // through an empty corner of the box adds nothing.
    for (int j = std::max(0, i - 6); j <= std::min(n_ - 1, e + 6); ++j) {
      if (j >= i && j <= e) continue;
      hmcZoneHistogram(rs_.data() + 2 * rsFirst_[j], rsCount_[j], g, factor_, around);
      for (int k = 0; k < 9; ++k)
        if (cells[k] > 0) neighbours += around[k];
    }
    v[67] = clampFeature(neighbours);
    v[68] = clampFeature(counted);
    int step = 0;
    for (int a = i; a < e; ++a)
      step = std::max(step, std::abs(S(a + 1).meanX - S(a).meanX) + std::abs(S(a + 1).meanY - S(a).meanY));
    // The larger side is raised to at least 1, as a group without any extent would divide by zero.
    v[69] = clampFeature(int64_t{step} * 64 / std::max(1, std::max(h, w)));
    if (prev >= 0) v[72] = len(boxGap(g, rect(prev)));
    if (next >= 0) v[73] = len(boxGap(g, rect(next)));
    int loneliest = 0;
    // Each stroke's distance to its nearest companion, the largest of these kept. With distances
    // of 5, 30 and 33 between three strokes the result is 30, where the inner gap is 33. A single
    // stroke skips the loop and gives 0.
    for (int a = i; a <= e && s > 0; ++a) {
      int nearest = kNone;
      for (int b = i; b <= e; ++b)
        if (b != a && std::abs(b - a) <= kNear) nearest = std::min(nearest, minDist(a, b));
      loneliest = std::max(loneliest, nearest);
    }
    v[74] = len(loneliest);
    for (int k = 0; k < HMC_RAW_FEATURES; ++k) f[k] = static_cast<int16_t>(clampFeature(v[k]));
  }

  static int boxGap(const HMC_RECT& g, const HMC_RECT& o) {
    // Counts the blank rows between the boxes: a bottom at 10 and a top at 14 leave 3. Overlapping
    // rows give a negative number.
    const int gy = -(std::min(g.bottom, o.bottom) - std::max(g.top, o.top)) - 1;
    const int gx = std::max(o.left - g.right, g.left - o.right);
    // Boxes apart in both directions give the smaller gap. Otherwise the vertical gap is used if
    // there is one, else the horizontal one, which is negative when the boxes overlap.
    if (gx > 0 && gy > 0) return std::min(gx, gy);
    return gy > 0 ? gy : gx;
  }

  // Ink coverage: the group box in 1 or 2 rows and 1, 2 or 4 columns; the areas of the boxes of the
  // group's points in each cell, summed.
  int64_t coverage(int i, int e, const HMC_RECT& g) const {
    const int w = g.right - g.left, h = g.bottom - g.top;
    const int rows = h < 32 ? 1 : 2, columns = w < 32 ? 1 : (w < 64 ? 2 : 4);
    // Two rows of four columns are the most cells used. The bounds start inverted, so a cell
    // without points is recognized below and adds no area.
    int lx[8], hx[8], ly[8], hy[8];
    for (int k = 0; k < 8; ++k) lx[k] = ly[k] = 0x7FFF, hx[k] = hy[k] = -0x8000;
    for (int a = i; a <= e; ++a)
      for (int j = 0; j < S(a).pointCount; ++j) {
        const int x = pts(a)[2 * j], y = pts(a)[2 * j + 1];
        // Dividing by w + 1 keeps the right edge in the last column and allows a width of 0. The
        // clamping is needed for points outside the trimmed box, which count in the nearest edge
        // cell.
        const int col = std::min(columns - 1, std::max(0, (x - g.left) * columns / (w + 1)));
        const int row = std::min(rows - 1, std::max(0, (y - g.top) * rows / (h + 1)));
        const int k = row * columns + col;
        lx[k] = std::min(lx[k], x), hx[k] = std::max(hx[k], x);
        ly[k] = std::min(ly[k], y), hy[k] = std::max(hy[k], y);
      }
    int64_t area = 0;
    for (int k = 0; k < rows * columns; ++k)
      if (lx[k] <= hx[k]) area += int64_t{hx[k] - lx[k] + 1} * (hy[k] - ly[k] + 1);
    return area;
  }

  const HMC_INK_CONTEXT& c_;
  HMC_STROKE_BOX* boxes_;
  MHW_GLOBAL_PARAMETER_SET* area_;
  HMC_GROUP_CANDIDATES (*lists_)[6];
  int n_;
  int ref_ = 2;
  double k_ = 30.0, factor_ = 30.0;
  std::vector<uint16_t> rs_;
  std::vector<int> rsFirst_, rsCount_, minD_, maxD_, vgap_;
  int maxVgap_ = 1;
  // Indexed by first stroke and size minus one. Kept for every group because features 30 and 31 of
  // one group read the values of others.
  uint16_t ratio_[HMC_MAX_STROKES][6] = {};
  uint16_t scale_[HMC_MAX_STROKES][6] = {};
  uint8_t scratch_[HMC_MAX_STROKES][6][16] = {};
};

namespace hmc {

StrokeGroups::StrokeGroups(const HMC_INK_CONTEXT* context, HMC_STROKE_BOX* boxes, MHW_GLOBAL_PARAMETER_SET* area,
                           HMC_GROUP_CANDIDATES (*lists)[6])
    : impl_(std::make_unique<Impl>(context, boxes, area, lists)) {}
// Defined here, where Impl is complete, as the unique_ptr needs the full type to delete it.
StrokeGroups::~StrokeGroups() = default;
int StrokeGroups::prepare(int32_t* ref) { return impl_->prepare(ref); }
// Callers give the number of strokes, 1 to 6; the implementation takes the offset of the last
// stroke, hence size - 1.
bool StrokeGroups::features(int i, int size, int16_t* raw) { return impl_->features(i, size - 1, raw); }

}  // namespace hmc

extern "C" {

int hmcRecognizeByWt(const uint16_t* pairs, int pairCount, uint16_t* ratio, uint16_t* scale,
                     HMC_GROUP_CANDIDATES* list, MHW_GLOBAL_PARAMETER_SET* area) {
  HMC_GROUP_CANDIDATES local;
  HMC_GROUP_CANDIDATES& out = list != nullptr ? *list : local;
  // The outputs are set to "nothing read" before the arguments are checked, so each early return
  // leaves an empty list, ratio 0 and the failed scale.
  std::fill(std::begin(out.codes), std::end(out.codes), uint16_t{0xFFFF});
  std::fill(std::begin(out.scores), std::end(out.scores), uint16_t{0xFFFF});
  if (ratio) *ratio = 0;
  if (scale) *scale = HMC_SCALE_FAILED;
  if (pairs == nullptr || pairCount < 1 || area == nullptr) return MHW_ERR_ARGUMENT;
  // Room for the largest request and the two markers appended here.
  static thread_local MHW_INK_POINT ink[kInkPairs];
  // Pairs beyond the buffer's room are dropped, so an oversized request is recognized from its
  // beginning.
  const int n = std::min(pairCount, kInkPairs - 2);
  for (int k = 0; k < n; ++k) ink[k] = MHW_INK_POINT{pairs[2 * k], pairs[2 * k + 1]};
  // The input need not close its last stroke: the stroke end and the ink end are added here, in
  // this order, and both are included in the count passed on.
  ink[n] = MHW_INK_POINT{MHW_INK_MARK, MHW_INK_STROKE_END_Y};
  ink[n + 1] = MHW_INK_POINT{MHW_INK_MARK, MHW_INK_END_Y};
  MHW_RESULT result = WTNormData(ink, n + 2, area);
  if (result == MHW_OK)
    result = WTRecognizeEx2(reinterpret_cast<MHW_CHAR_POINT*>(ink), 0, n + 2, 10, out.codes, out.scores, 0, 0, area);
  // A run that succeeds but finds no candidate returns MHW_OK with an empty list, so callers have
  // to look at codes[0] and not only at the result.
  if (result != MHW_OK || out.codes[0] == 0xFFFF) {
    std::fill(std::begin(out.codes), std::end(out.codes), uint16_t{0xFFFF});
    std::fill(std::begin(out.scores), std::end(out.scores), uint16_t{0xFFFF});
    return result;
  }
  const int c = listLength(out);  // 10 when no end mark
  // Compares with the seventh candidate, or the last of a shorter list. A list of one is compared
  // with itself and gives 100.
  ratioAndScale(out.scores[0], out.scores[std::min(c - 1, 6)], ratio, scale);
  return MHW_OK;
}

int hmcScoreStrokeGroups(const HMC_INK_CONTEXT* context, const HMC_GMM_MODEL* model, HMC_STROKE_BOX* boxes,
                         int32_t* ref, MHW_GLOBAL_PARAMETER_SET* area, HMC_GROUP_CANDIDATES (*lists)[6],
                         int32_t* scores) {
  return hmcScoreStrokeGroupsWithFeatures(context, model, boxes, ref, area, lists, scores, nullptr);
}

int hmcScoreStrokeGroupsWithFeatures(const HMC_INK_CONTEXT* context, const HMC_GMM_MODEL* model,
                                     HMC_STROKE_BOX* boxes, int32_t* ref, MHW_GLOBAL_PARAMETER_SET* area,
                                     HMC_GROUP_CANDIDATES (*lists)[6], int32_t* scores,
                                     int16_t (*features)[6][HMC_RAW_FEATURES]) {
  // A null area or model is accepted: without an area the groups get empty lists, and without a
  // model the groups that are not rejected score 0.
  if (context == nullptr || boxes == nullptr || lists == nullptr || scores == nullptr) return 0;
  hmc::StrokeGroups groups(context, boxes, area, lists);
  const int n = groups.prepare(ref);
  const bool bound = model != nullptr && model->block != nullptr;
  std::optional<hmc::GmmScorer> scorer;
  if (bound && n > 0) scorer.emplace(model);
  // Groups to score wait until a batch is full: the scorer reads its model once for the batch.
  int16_t waiting[hmc::GmmScorer::kBatch][HMC_RAW_FEATURES];
  int at[hmc::GmmScorer::kBatch];
  int waitingCount = 0;
  const auto flush = [&] {
    int32_t batch[hmc::GmmScorer::kBatch];
    scorer->scoreBatch(waiting, waitingCount, batch);
    // The batch results go back through at[], because rejected groups take a slot in scores but
    // none in the batch.
    for (int g = 0; g < waitingCount; ++g) scores[at[g]] = batch[g];
    waitingCount = 0;
  };
  // Scores are stored without holes, by first stroke and then by size. Three strokes fill slots 0
  // to 5 in the order (0,1), (0,2), (0,3), (1,1), (1,2), (2,1), written as first stroke and size.
  int packed = 0;
  for (int i = 0; i < n; ++i)
    for (int s = 0; s < 6 && i + s < n; ++s) {
      // The features are written straight into the next free batch row. If the group is not to be
      // scored, waitingCount stays and the next group overwrites the row, so the caller's copy is
      // taken at once.
      int16_t* f = waiting[waitingCount];
      const bool scored = groups.features(i, s + 1, f);
      if (features) std::memcpy(features[i][s], f, sizeof(int16_t) * HMC_RAW_FEATURES);
      if (scored && bound) {
        at[waitingCount++] = packed++;
        if (waitingCount == hmc::GmmScorer::kBatch) flush();
      } else {
        scores[packed++] = !scored ? HMC_GROUP_REJECTED : 0;
      }
    }
  // Scores the last, partly filled batch. Rows wait only when a model is bound, so the scorer
  // exists whenever this runs.
  if (waitingCount > 0) flush();
  return n;
}

}  // extern "C"
