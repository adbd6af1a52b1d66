// Group-score rules: corrections of the segmentation's group score table before the beam search. The
// generic group scores do not know how people write function words (sin, cos, log, lim) or which stroke
// pairs are merely two symbols side by side; these rules add bonuses and penalties to particular groups
// (and sometimes reorder a candidate list or replace a group's best code) so that the search prefers
// the right cut. Rules name groups and strokes around the group under test; one that does not exist
// (before the first stroke or past the last) fails the test that names it.
#include "hmc_group_rules.h"

namespace hmc_group_rules {

void GroupRules::group() {
  const uint16_t C = code(i_, s_, 0);
  if (C == 0) return;
  int l = 0x7FFF, r = -0x8000, t = 0x7FFF, b = -0x8000;
  for (int k = i_; k < i_ + s_; ++k) {
    l = std::min<int>(l, boxes_[k].left);
    r = std::max<int>(r, boxes_[k].right);
    t = std::min<int>(t, boxes_[k].top);
    b = std::max<int>(b, boxes_[k].bottom);
  }
  gLeft_ = l, gRight_ = r, gTop_ = t, gBottom_ = b, gw1_ = r - l + 1, gh1_ = b - t + 1;
  best_ = list(i_, s_).scores[0];
  second_ = code(i_, s_, 1) != 0 ? list(i_, s_).scores[1] : 0;
  const bool fired = functionWords(C) || symbols(C);
  besideDot();
  dottedStemBeside(C);
  if (!dotUnderStem(C) && !markBesideStem(C)) ringBeside();
  if (!fired && !radicalRoof()) radicalOfPieces();
  if (!fired) fourOfThree(C);
  if (!fired) logOfFour(C);
  if (!fired) barsApart(C);
  if (!fired) numeratorOverBar();
  scriptBeside();
  arrowOverASymbol();
}

// A dot written beside the rest of its group and level with it (a decimal point on the line, a centred
// dot at the middle) is a symbol of its own: the group that holds it as its first or last stroke loses
// kBesideDot. An i's or j's dot stands above the rest, a ! or ? has its dot under it, and the dots of
// ellipses, colons and the like have no larger rest.
void GroupRules::besideDot() {
  if (s_ < 2) return;
  for (const int d : {i_, i_ + s_ - 1}) {
    const HMC_STROKE& dot = S(d);
    const int size = std::max(h1(dot), w1(dot));
    if (size >= ref_ * kDotSize) continue;
    int l = 0x7FFF, r = -0x8000, t = 0x7FFF, b = -0x8000;
    for (int k = i_; k < i_ + s_; ++k) {
      if (k == d) continue;
      l = std::min<int>(l, S(k).left);
      r = std::max<int>(r, S(k).right);
      t = std::min<int>(t, S(k).top);
      b = std::max<int>(b, S(k).bottom);
    }
    const int restH = b - t + 1, middle = (dot.top + dot.bottom) / 2;
    if (restH < kDotRest * size || (dot.right >= l && dot.left <= r)) continue;
    if (middle > t + kDotLevel * restH && middle <= b + size) {
      add(s_, -kBesideDot);
      return;
    }
  }
}

// An i or j and a symbol beside it in one group (i2 read as a beta, bi as a for-all sign): a narrow stem
// with its dot above it, and every other stroke of the group wholly left or right of both. The group
// loses kBesideDot, unless it reads as a function word or a unit (sin, lim, min, in hold an i).
void GroupRules::dottedStemBeside(uint16_t C) {
  if (s_ < 3 || hmcIsFunctionWord(C) || hmcIsUnit(C)) return;
  for (int k = i_; k + 1 < i_ + s_; ++k) {
    const HMC_STROKE &stem = S(k), &dot = S(k + 1);
    const int size = std::max(h1(dot), w1(dot));
    if (size >= ref_ * kDotSize || h1(stem) < kDotRest * size || 2 * w1(stem) > h1(stem)) continue;
    if (-xOverlap(stem, dot) > kDotDrift * ref_ || !(dot.bottom < stem.top + 0.1 * h1(stem)) ||
        stem.top - dot.bottom > 0.5 * ref_)
      continue;
    const int left = std::min(stem.left, dot.left), right = std::max(stem.right, dot.right);
    bool beside = true;
    for (int m = i_; m < i_ + s_ && beside; ++m)
      if (m != k && m != k + 1) beside = S(m).left > right || S(m).right < left;
    if (beside) {
      add(s_, -kBesideDot);
      return;
    }
  }
}

// A ring or dot written beside a 1 (1 followed by a composition ring or a centred dot) read with it as
// 1, !, i or j: the flag of a 1 stands at its top, the dots of !, i and j over or under their stem, so a
// mark wholly left or right of the stem and lower than its top quarter is a symbol of its own. Bars and
// slashes beside an upright are left to the two-stroke rules.
bool GroupRules::markBesideStem(uint16_t C) {
  if (s_ != 2 || !oneOf(C, {'1', '!', 'i', 'j'})) return false;
  for (const int k : {i_, i_ + 1}) {
    const HMC_STROKE &stem = S(k), &mark = S(k == i_ ? i_ + 1 : i_);
    if (2 * w1(stem) > h1(stem) || xOverlap(stem, mark) >= 0) continue;
    const int middle = (mark.top + mark.bottom) / 2;
    const int size = std::max(h1(mark), w1(mark));
    const bool round = (2 * h1(mark) >= w1(mark) && 2 * w1(mark) >= h1(mark)) || size < ref_ * kDotSize;
    if (round && size <= kMarkSize * h1(stem) && middle > stem.top + kDotLevel * h1(stem)) {
      add(2, -kBesideDot);
      return true;
    }
  }
  return false;
}

// A small ring written beside the rest of its group and level with its middle (the composition ring
// between two operands, x o 3 read as x and 6) is a symbol of its own: the loops of a, b, d, g, p and q
// touch their stems, the rings of % and of a barred zero cross their strokes, a degree ring stands at
// the top and the rings of 8 and of infinity are as large as the rest. The ring is the group's first
// or last stroke (one written between the strokes of the rest belongs to them) and its own list reads
// a loop. The group loses kBesideDot, also when it reads as a function word or a unit (none begins or
// ends with an o; t o h read as tanh, o h as cm). A ring of a dot's size is a dot (besideDot), one
// beside a stem read with it as 1, !, i or j a mark (markBesideStem).
void GroupRules::ringBeside() {
  if (s_ < 2) return;
  for (const int d : {i_, i_ + s_ - 1}) {
    const HMC_STROKE& ring = S(d);
    if (!Lany(d, {'o', '0', 'O', kRing})) continue;
    const int size = std::max(h1(ring), w1(ring));
    if (size < ref_ * kDotSize || 2 * h1(ring) < w1(ring) || 2 * w1(ring) < h1(ring)) continue;
    int l = 0x7FFF, r = -0x8000, t = 0x7FFF, b = -0x8000;
    for (int k = i_; k < i_ + s_; ++k) {
      if (k == d) continue;
      l = std::min<int>(l, S(k).left), r = std::max<int>(r, S(k).right);
      t = std::min<int>(t, S(k).top), b = std::max<int>(b, S(k).bottom);
    }
    const int restH = b - t + 1;
    const double middle = (ring.top + ring.bottom) / 2.0, gap = std::max(l - ring.right, ring.left - r);
    if (size <= kRingSize * restH && gap >= kRingGap * size && middle >= t + kRingLevel * restH &&
        middle <= b - kRingLevel * restH) {
      add(s_, -kBesideDot);
      return;
    }
  }
}

// An exclamation mark: an upright stem and its dot under it, apart from it by up to kBangGap of its
// height. The pair reads ! first, but the stem and the dot alone (read l or 1 and a point) outscore it,
// the more so the wider the gap. The dot is smaller than a sixth of the reference size, its middle at
// most kDotDrift of the reference size beside the stem; the stem at least three times as high as wide
// and kDotRest times as high as the dot. The group gains kBesideDot; a dot under the stem, though
// beside it, is then no mark of its own (markBesideStem).
bool GroupRules::dotUnderStem(uint16_t C) {
  if (s_ != 2 || C != '!') return false;
  const bool dotFirst = std::max(h1(S(i_)), w1(S(i_))) < std::max(h1(S(i_ + 1)), w1(S(i_ + 1)));
  const HMC_STROKE &dot = S(dotFirst ? i_ : i_ + 1), &stem = S(dotFirst ? i_ + 1 : i_);
  const int size = std::max(h1(dot), w1(dot));
  if (size >= ref_ * kDotSize || h1(stem) < 3 * w1(stem) || h1(stem) < kDotRest * size) return false;
  const double middle = (dot.left + dot.right) / 2.0;
  if (dot.top <= stem.bottom || dot.top - stem.bottom > kBangGap * h1(stem) ||
      middle < stem.left - kDotDrift * ref_ || middle > stem.right + kDotDrift * ref_)
    return false;
  add(2, kBesideDot);
  return true;
}

// A radical (one stroke, or two read together as one) whose roof is a stroke of its own read as the long
// line: the roof starts at the radical's right end, no further left than a tenth of the radical's width
// before it, runs on to the right past it and lies above the radical's middle. The radical rules for a
// roof read as the minus do not see it, and alone the radical and the long roof outscore the group. The
// group gains kRadicalRoof and reads as the radical, unless the roof goes on in a further piece.
bool GroupRules::radicalRoof() {
  if (s_ != 2 && s_ != 3) return false;
  const int roofAt = i_ + s_ - 1;
  if (!L(roofAt, kLongLine) || !reads(i_, s_ - 1, kRadical)) return false;
  const HMC_RECT box = strokesBox(i_, roofAt - i_);
  const int left = box.left, right = box.right, top = box.top, bottom = box.bottom;
  const HMC_STROKE& roof = S(roofAt);
  const int w1 = right - left + 1;
  const double middle = (top + bottom) / 2.0;
  // A roof drawn in two pieces goes on in the next stroke: the group of the whole radical is the one.
  const bool goesOn = follows() && Lany(roofAt + 1, {kLongLine, '-'}) && S(roofAt + 1).left > roof.left &&
                      S(roofAt + 1).bottom < middle;
  if (!goesOn && std::min<int>(right, roof.right) - std::max<int>(left, roof.left) + 1 > -0.1 * w1 &&
      left < roof.left && roof.right > right && roof.bottom < middle) {
    add(s_, kRadicalRoof);
    bringFirst(i_, s_, kRadical, 10);
    return true;
  }
  return false;
}

// A radical of two or three strokes in any order: a tick written apart before the rest (a rising stroke
// that runs on into the roof), the tick, the rising stroke and the roof, or the roof before a V. The group
// lists the radical among its first codes, but its first code is a tick, a gamma or a v, and alone the
// pieces (read 1, backslash and the long line) outscore it; a wide group whose first code is no radical
// may not even grow to take the roof. The roof is the stroke reaching furthest right: it lies at the
// group's top and is at least the reference size wide; the other strokes stand left of its start (at most
// kPieceReach of the reference size into it) and end in the group's lower half. The group gains
// kRadicalPieces and reads as the radical, unless the roof goes on in a further piece.
void GroupRules::radicalOfPieces() {
  if ((s_ != 2 && s_ != 3) || !among(i_, s_, kRadical, kPieceRank)) return;
  int r = i_;
  for (int k = i_ + 1; k < i_ + s_; ++k)
    if (S(k).right > S(r).right) r = k;
  const HMC_STROKE& roof = S(r);
  if (roof.top > gTop_ + 0.1 * gh1_ || 2 * gh1_ < ref_ || w1(roof) < ref_) return;
  for (int k = i_; k < i_ + s_; ++k) {
    if (k == r) continue;
    const HMC_STROKE& p = S(k);
    if (p.left >= roof.left || p.right > roof.left + kPieceReach * ref_ || 2 * (p.bottom - gTop_) < gh1_) return;
  }
  // A roof drawn in two pieces goes on in the next stroke: the group of the whole radical is the one.
  const int next = i_ + s_;
  if (follows() && Lany(next, {kLongLine, '-'}) && S(next).left > roof.left && 2 * S(next).bottom < 2 * gTop_ + gh1_)
    return;
  add(s_, kRadicalPieces);
  bringFirst(i_, s_, kRadical, kPieceRank);
}

// A 4 of three strokes in any order: the short left stroke coming down to the bar, the bar and the stem
// crossing it. The group reads 4 first, but the pieces read 1 and +, L and 1, or 1 and t, and those pairs
// outscore it. The bar is the flattest stroke (at least kFourBarFlat times as wide as high), the stem the
// other stroke reaching lower; the stem runs from above the bar to below it (by kFourStemBelow of the
// group's height) and the bar reaches at least its middle; the left stroke stands left of the stem, ends
// at the bar (within kFourFoot of the group's height of the bar's middle) from well above it, and the bar
// starts no further right than its end. The group gains kFourOfThree.
void GroupRules::fourOfThree(uint16_t C) {
  if (s_ != 3 || C != '4') return;
  int bar = i_;
  for (int k = i_ + 1; k < i_ + 3; ++k)
    if (int64_t{h1(S(k))} * w1(S(bar)) < int64_t{h1(S(bar))} * w1(S(k))) bar = k;
  const int p = bar == i_ ? i_ + 1 : i_, q = bar == i_ + 2 ? i_ + 1 : i_ + 2;
  const HMC_STROKE &b = S(bar), &stem = S(p).bottom > S(q).bottom ? S(p) : S(q),
                   &left = S(p).bottom > S(q).bottom ? S(q) : S(p);
  const double barMiddle = (b.top + b.bottom) / 2.0;
  if (w1(b) < kFourBarFlat * h1(b) || stem.top >= b.top || stem.bottom < b.bottom + kFourStemBelow * gh1_ ||
      2 * b.right < stem.left + stem.right)
    return;
  if (left.right >= stem.left || std::abs(left.bottom - barMiddle) > kFourFoot * gh1_ ||
      left.top > b.top - kFourFoot * gh1_ || b.left > left.right)
    return;
  add(3, kFourOfThree);
}

// A log written in four strokes (its l, o or g in two pieces): the group reads log first, well ahead of its
// second reading, but the pieces read as letters and a zero outscore it. The word starts with the l at
// the group's left and top, and the g's tail, drawn last, reaches below the other strokes. The group
// gains kLogOfFour.
void GroupRules::logOfFour(uint16_t C) {
  if (s_ != 4 || C != kLog || second_ <= kLogMargin * best_) return;
  const HMC_STROKE &l = S(i_), &tail = S(i_ + 3);
  if (l.left != gLeft_ || l.top != gTop_) return;
  for (int k = i_; k < i_ + 3; ++k)
    if (tail.bottom < S(k).bottom + kLogTail * gh1_) return;
  add(4, kLogOfFour);
}

// Two flat strokes side by side with a clear gap between them read together as one long minus (the minus
// between two fractions and the bar of one of them, a fraction bar and the minus after it): apart, each
// is a symbol of its own, and one bar costs less than two. A bar drawn in two pieces goes on where its
// first piece stopped, or overlaps it. The group loses kBarsApart when the gap exceeds kBarGap of the
// reference size.
void GroupRules::barsApart(uint16_t C) {
  if (s_ != 2 || (C != '-' && C != kLongLine) || !Lany(i_, {'-', kLongLine}) || !Lany(i_ + 1, {'-', kLongLine})) return;
  const HMC_STROKE &a = S(i_), &b = S(i_ + 1);
  if (w1(a) < 3 * h1(a) || w1(b) < 3 * h1(b)) return;
  if (-xOverlap(a, b) > kBarGap * ref_) add(2, -kBarsApart);
}

// A numerator upright over its fraction's bar, with ink under the bar, in either writing order: the
// pair reads as an up tack, an L or a slash with a foot, and the numerator rule of the symbol rules only
// sees the upright written first and read as an upright. The same shape as there: an upright (at least
// three times as high as wide) standing a tenth of the group's height above a flat bar that reaches
// kNumeratorBarReach of its height beyond it on each side, and a narrower stroke after the group lying
// under the bar within its span. The group loses 10000.
void GroupRules::numeratorOverBar() {
  if (s_ != 2 || !follows()) return;
  const bool barFirst = w1(S(i_)) > w1(S(i_ + 1));
  const HMC_STROKE &bar = S(barFirst ? i_ : i_ + 1), &stem = S(barFirst ? i_ + 1 : i_), &c = S(i_ + 2);
  if (w1(bar) < 3 * h1(bar) || h1(stem) < 3 * w1(stem)) return;
  const double reach = kNumeratorBarReach * h1(stem);
  if (bar.top > stem.bottom + 0.1 * gh1_ && bar.left < stem.left - reach && bar.right > stem.right + reach &&
      xOverlap(c, bar) + 1 > 0.8 * w1(c) && w1(c) < w1(bar) && bar.bottom < c.top)
    add(2, -10000);
}

// A letter and the upright of its subscript (the 1 of a_1) read together as one letter, a q or an a: a
// letter's last stroke touches or crosses the rest of it, or starts at its top. The rest is at least half
// as wide as high (a stem and a mark beside it are left to the rules of marks); the last stroke is upright
// (at least three times as high as wide) and no taller than the rest, stands wholly right of the rest,
// starts below kScriptTop of the rest's height and ends at least kScriptBelow of it under the rest. The
// group loses kScriptBeside.
void GroupRules::scriptBeside() {
  if (s_ < 2) return;
  const HMC_STROKE& stem = S(i_ + s_ - 1);
  int l = 0x7FFF, r = -0x8000, t = 0x7FFF, b = -0x8000;
  for (int k = i_; k < i_ + s_ - 1; ++k) {
    l = std::min<int>(l, S(k).left), r = std::max<int>(r, S(k).right);
    t = std::min<int>(t, S(k).top), b = std::max<int>(b, S(k).bottom);
  }
  const int restH = b - t + 1;
  if (2 * (r - l + 1) >= restH && h1(stem) >= 3 * w1(stem) && h1(stem) <= restH && stem.left > r &&
      stem.top > t + kScriptTop * restH &&
      stem.bottom > b + kScriptBelow * restH)
    add(s_, -kScriptBeside);
}

// An arrow written over a symbol, the name of a vector (\overrightarrow{a}), read with it as one
// symbol of more strokes (a nabla, a double arrow, a 7), or its head read with the symbol (a d, an
// S). The arrow's ink in the group: its first or last one or two strokes reading as an arrow among
// their first two codes, or its first or last stroke reading so together with the stroke just
// outside it. The whole arrow flat, wholly above the rest of the group and over it, the rest a
// symbol at least kArrowRest times as high: the group loses kArrowOver, and the search takes the
// arrow and the symbol under it apart. Two flat strokes (an equals sign) have no such rest, and a
// bar that touches what stands under it (T, pi) is not above it.
void GroupRules::arrowOverASymbol() {
  if (s_ == 2 && arrowPairOverASymbol()) return;
  // The strokes that read as the arrow (a group of their own) and those of them inside the group.
  struct ArrowInk {
    int arrow, arrowSize, inGroup, inGroupSize;
  };
  const ArrowInk inks[] = {{i_, 1, i_, 1},
                           {i_, 2, i_, 2},
                           {i_ + s_ - 1, 1, i_ + s_ - 1, 1},
                           {i_ + s_ - 2, 2, i_ + s_ - 2, 2},
                           {i_ - 1, 2, i_, 1},
                           {i_ + s_ - 1, 2, i_ + s_ - 1, 1}};
  for (const ArrowInk& p : inks) {
    if (p.inGroupSize >= s_ || !g(p.arrow, p.arrowSize)) continue;
    if (!among(p.arrow, p.arrowSize, 0x2192, 2) && !among(p.arrow, p.arrowSize, 0x2190, 2)) continue;
    const HMC_RECT a = strokesBox(p.arrow, p.arrowSize), rest = strokesBox(i_, s_, p.inGroup, p.inGroupSize);
    const int ab = a.bottom, rt = rest.top;
    const int aw = a.right - a.left + 1, ah = ab - a.top + 1, rw = rest.right - rest.left + 1, rh = rest.bottom - rt + 1;
    const int overlap = std::min(a.right, rest.right) - std::max(a.left, rest.left) + 1;
    const bool readFirst = reads(p.arrow, p.arrowSize, 0x2192) || reads(p.arrow, p.arrowSize, 0x2190);
    const double flat = readFirst ? kArrowFlatReadFirst : kArrowFlat;
    if (aw < flat * ah || rh < kArrowRest * ah || ab > rt + kArrowFoot * rh || 2 * overlap < std::min(aw, rw))
      continue;
    add(s_, -kArrowOver);
    return;
  }
}

// The arrow's own pair, read as an arrow among its first two codes and over a symbol just before or
// after it as above: the shaft and the head read apart as a minus and a greater-than sign beside the
// letter otherwise. The pair gains kArrowOver and reads the arrow first.
bool GroupRules::arrowPairOverASymbol() {
  uint16_t arrow = 0;
  for (const uint16_t a : {uint16_t{0x2192}, uint16_t{0x2190}})
    if (among(i_, 2, a, 2)) arrow = a;
  if (arrow == 0) return false;
  const HMC_RECT a = strokesBox(i_, 2);
  const int al = a.left, ar = a.right, ab = a.bottom;
  const int aw = ar - al + 1, ah = ab - a.top + 1;
  if (aw < kArrowFlat * ah) return false;
  for (const int j : {i_ - 1, i_ + 2}) {
    if (!st(j)) continue;
    const HMC_STROKE& r = S(j);
    const int rw = w1(r), rh = h1(r), overlap = std::min<int>(ar, r.right) - std::max<int>(al, r.left) + 1;
    if (rh < kArrowRest * ah || ab > r.top + kArrowFoot * rh || 2 * overlap < std::min(aw, rw)) continue;
    add(2, kArrowOver);
    bringFirst(i_, 2, arrow, 2);
    return true;
  }
  return false;
}

HMC_RECT GroupRules::strokesBox(int first, int count, int skip, int skipCount) const {
  HMC_RECT box = {0x7FFF, static_cast<int16_t>(0x8000), 0x7FFF, static_cast<int16_t>(0x8000)};
  for (int k = first; k < first + count; ++k)
    if (k < skip || k >= skip + skipCount) hmcUnion(&box, HMC_RECT{S(k).left, S(k).right, S(k).top, S(k).bottom});
  return box;
}

// A radical of two strokes: a tick and a roof, a J and a bar, a bar and an upright.
bool GroupRules::radicalPair(uint16_t C) {
  const int i = i_;
  const HMC_STROKE &a = S(i), &b = S(i + 1);
  const auto mid = [](const HMC_STROKE& x) { return (x.top + x.bottom) / 2.0; };
  if (C == kRadical && L(i, '/') && L(i + 1, kRadical) && xOverlap(a, b) + 1 > -0.1 * w1(a) && b.top < a.top &&
      mid(b) < mid(a)) {
    add(2, 8000);
    return true;
  }
  if (2 * gh1_ > ref_ && 2 * gw1_ > ref_) {
    const bool jFirst = L(i, 'J') && L(i + 1, '-'), barFirst = L(i, '-') && L(i + 1, 'J');
    const auto meets = [&](int x, int y) { return 4 * std::abs(b.firstX - x) < gh1_ && 4 * std::abs(b.firstY - y) < gh1_; };
    const bool joined = meets(a.firstX, a.firstY) || meets(a.lastX, a.lastY);
    const bool placed = (jFirst && b.top < a.top && b.bottom < mid(a)) || (barFirst && b.top > a.top && mid(b) > a.bottom);
    if (joined && placed) {
      add(2, reads(i - 1, 3, kRadical) || reads(i, 3, kRadical) ? 4000 : 8000);
      return true;
    }
  }
  const bool under = Lany(i + 1, {'1', 'l'}) && xOverlap(a, b) + 1 > -0.1 * w1(a) && a.left < b.left && b.bottom < mid(a);
  if (under && (L(i, '-') || (L(i, kRadical) && (2 * gh1_ <= ref_ || 2 * gw1_ <= ref_)))) {
    add(2, 12000);
    return true;
  }
  if (L(i, kRadical) && L(i + 1, '-') && xOverlap(a, b) + 1 > -0.1 * w1(a) && a.left < b.left && b.bottom < mid(a)) {
    add(2, 4000);
    bringFirst(i, 2, kRadical, 10);
    return true;
  }
  return false;
}

// Three small strokes as dots: in a falling row, a column or a stack.
bool GroupRules::dots() {
  const int i = i_;
  const HMC_STROKE &a = S(i), &b = S(i + 1), &c = S(i + 2);
  bool small = true, smaller = true;
  for (const HMC_STROKE* x : {&a, &b, &c}) {
    small = small && h1(*x) < ref_ / 6.0 && w1(*x) < ref_ / 6.0;
    smaller = smaller && h1(*x) < ref_ / 8.0 && w1(*x) < ref_ / 6.0;
  }
  const bool squarish = gw1_ < 3 * gh1_ && gh1_ < 3 * gw1_;
  const bool rightwards = a.right < b.left && b.right < c.left;
  const bool downwards = a.bottom < b.top && b.bottom < c.top;
  if (small && squarish && ((L(i, '.') && reads(i + 1, 2, ':')) || (reads(i, 2, '!') && L(i + 2, '.'))) &&
      a.top < b.top && b.top < c.top && rightwards) {
    add(3, 20000);
    return true;
  }
  if (small && downwards && rightwards && squarish) {
    add(3, 10000);
    return true;
  }
  if (smaller && downwards && 3 * gw1_ < gh1_) {
    add(3, 5000);
    return true;
  }
  return false;
}

// The ellipsis tests of a group that reads an ellipsis, before the dots tests.
bool GroupRules::ellipsisGroup() {
  const int i = i_;
  const HMC_STROKE* x[3] = {&S(i), &S(i + 1), &S(i + 2)};
  const bool apart = x[0]->right < x[1]->left && x[1]->right < x[2]->left;
  if (!L(i, 0x2192) && !reads(i, 2, 'x') && !reads(i + 1, 2, 'x')) {
    bool ok = 4 * gh1_ < ref_ && 2 * gh1_ <= gRight_ - gLeft_ && apart;
    for (int k = 0; k < 3 && ok; ++k) {
      if (!Lany(i + k, {',', '-', '.', '\\', 0x2219}) && !(ref_ > 5.5 * w1(*x[k]) && ref_ > 8 * h1(*x[k]))) ok = false;
      ok = ok && h1(*x[k]) < ref_ / 6.0 && w1(*x[k]) < ref_ / 2.0 &&
           (x[k]->bottom - x[k]->top < 99 || x[k]->right - x[k]->left < 99);
    }
    const auto similar = [&](int (*size)(const HMC_STROKE&)) {
      bool tiny = true, steady = true;
      for (int k = 0; k < 3; ++k) {
        tiny = tiny && size(*x[k]) < ref_ / 8.0;
        if (k > 0) steady = steady && size(*x[k]) > 0.2 * size(*x[k - 1]) && size(*x[k]) < 5.0 * size(*x[k - 1]);
      }
      return tiny || steady;
    };
    ok = ok && similar(w1) && similar(h1);
    if (ok && st(i + 3) && xOverlap(S(i + 3), *x[2]) >= -1) ok = false;
    if (ok) {
      add(3, 25000);
      return true;
    }
  }
  if (L(i, '\\') && L(i + 1, '\\') && L(i + 2, '\\') && apart) {
    bool ok = true;
    for (const HMC_STROKE* y : x) ok = ok && ref_ > 1.2 * h1(*y) && ref_ > 1.2 * w1(*y);
    if (ok) {
      add(3, 30000);
      return true;
    }
  }
  return false;
}

// An ellipsis of three short bars.
bool GroupRules::ellipsisOfBars() {
  const int i = i_;
  bool ok = 3 * gh1_ < ref_ && S(i).bottom - S(i).top < 99 && S(i + 1).bottom - S(i + 1).top < 99;
  for (int k = i; k < i + 3 && ok; ++k)
    ok = Lany(k, {'l', '\\', '/'}) && ref_ > 3 * h1(S(k)) && ref_ > 1.5 * w1(S(k));
  if (ok) add(3, 25000);
  return ok;
}

// The rules at the end of the sequence: x, I, pi and T beside other strokes, a 1 over a bar, and x of two
// parentheses.
bool GroupRules::lateRules(uint16_t C, uint16_t C2) {
  const int i = i_, s = s_;
  if (s == 2 && (C == 'x' || C2 == 'x')) {
    const HMC_STROKE &a = S(i), &b = S(i + 1);
    const bool close = (b.left < a.right + w1(a) && ref_ > 1.2 * h1(a) && ref_ > 1.2 * h1(b) && 1.5 * gh1_ > gw1_) ||
                       (b.left < a.right + 2 * w1(a) && 3 * h1(a) < ref_ && 3 * h1(b) < ref_ && gw1_ < 2 * gh1_);
    const int ha = a.bottom - a.top, hb = b.bottom - b.top;
    const bool alike = close && b.firstY < b.top + 0.3 * gh1_ && std::max(ha, hb) + 1 < 2 * (std::min(ha, hb) + 1);
    const std::initializer_list<uint16_t> bars = {'7', 'l', ')', kSubset};
    if (C == 'x' && alike && Lany(i, bars) && Lany(i + 1, bars)) {
      add(2, 5000);
      return true;
    }
    if (C != 'x' && alike) {
      add(2, 2000);
      return true;
    }
  }
  if (s == 3 && C == 'I' && gw1_ < gh1_ && Lany(i + 1, {'1', 'l'}) && S(i).top < S(i + 1).top &&
      S(i + 1).top < S(i + 2).top && S(i + 1).top < S(i).bottom + gh1_ / 8 && S(i + 2).top < S(i + 1).bottom + gh1_ / 8) {
    add(3, 2000);
    return true;
  }
  // A flat bar over a stroke with another stroke written above the bar: the bar belongs to a fraction.
  const auto flatOver = [&]() {
    const HMC_STROKE &a = S(i), &b = S(i + 1);
    if (!(3 * h1(a) <= a.right - a.left && a.bottom < b.top)) return false;
    for (int j = i + s; j <= i + s + 1; ++j)
      if (st(j) && S(j).bottom < a.top && xOverlap(S(j), a) >= 0) return true;
    return false;
  };
  if (C == kPi && s >= 2 && follows() && flatOver()) {
    add(s, -3000);
    return true;
  }
  if (C == 'T' && s == 2) {
    bool fired = false;
    if (follows() && (flatOver() || 2 * ref_ < gw1_)) {
      add(2, -3000);
      fired = true;
    }
    // A stroke before or after that lies mostly inside the group's box.
    const auto inside = [&](int j) {
      if (!st(j)) return false;
      const HMC_STROKE& o = S(j);
      const int xo = std::min<int>(o.right, gRight_) - std::max<int>(o.left, gLeft_) + 1;
      const int yo = std::min<int>(o.bottom, gBottom_) - std::max<int>(o.top, gTop_) + 1;
      return xo >= 0.6 * w1(o) && yo >= 0.8 * h1(o);
    };
    if (follows() && inside(i + 2)) {
      add(2, -3000);
      fired = true;
    }
    if (i > 0 && inside(i - 1)) {
      add(2, -3000);
      fired = true;
    }
    if (fired) return true;
  }
  if (s == 2 && L(i + 1, '-') && follows()) {
    // A 1 over a bar with ink standing under the bar is a numerator, not a 1 with its foot. The classifier
    // also reads such a pair as the up tack, or reads the 1 alone as a vertical bar or an l; then the
    // first stroke must be upright and the bar must reach well beyond it on both sides (a foot is about
    // as wide as the digit).
    const HMC_STROKE &a = S(i), &b = S(i + 1), &c = S(i + 2);
    const bool one = C == '1';
    const bool upright = (C == kUpTack || Lany(i, {'1', '|', 'l'})) && h1(a) >= 3 * w1(a);
    const double reach = kNumeratorBarReach * h1(a);
    const bool wide = b.left < a.left - reach && b.right > a.right + reach;
    if ((one || (upright && wide)) && b.top > a.bottom + 0.1 * gh1_ && xOverlap(c, b) + 1 > 0.8 * w1(c) &&
        w1(c) < w1(b) && b.bottom < c.top) {
      add(2, -10000);
      return true;
    }
  }
  if (C == 'x' && s == 2 && Lin(i, ')', 3) && Lin(i + 1, '(', 3) && i > 0 && i + 4 <= n_ && ref_ > 350 &&
      4 * ref_ < 5 * h1(S(i)) && 4 * ref_ < 5 * h1(S(i + 1))) {
    const int gap = S(i + 1).left - S(i).right;
    if ((gap > 40 && gap > gw1_ / 16) || (gap > 10 && ref_ > 500 && ref_ <= S(i).bottom - S(i).top)) {
      add(2, -10000);
      return true;
    }
  }
  return false;
}

}  // namespace hmc_group_rules

using hmc_group_rules::GroupRules;

extern "C" void hmcGroupScoreRules(const HMC_INK_CONTEXT* context, HMC_GROUP_CANDIDATES (*lists)[6],
                                   const HMC_STROKE_BOX* boxes, int ref, int32_t (*groupScores)[HMC_GROUP_SIZES]) {
  if (context == nullptr || lists == nullptr || boxes == nullptr || groupScores == nullptr || context->strokes == nullptr)
    return;
  GroupRules(*context, lists, boxes, ref, groupScores).run();
}
