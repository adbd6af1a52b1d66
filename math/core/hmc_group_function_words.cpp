// Group-score rules for function words: how people write sin, cos, tan, log, lim and the others,
// stroke by stroke, so that the search prefers the word's group over its letters.
#include "hmc_group_rules.h"

namespace hmc_group_rules {

// The word sin: an s, an i or its dot and an n or eta, or a close reading.
bool GroupRules::sine(uint16_t) {
  const int i = i_, s = s_, last = i_ + s_ - 1;
  if (s >= 3) {
    const uint16_t A = code(i + 1, 2, 0), E = code(last, 1, 0);
    const bool bonus = (L(i, 's') && ((A == 'i' && s >= 4) || E == 'n' || E == kEta)) ||
                       (A == 'i' && (E == 'n' || E == kEta));
    if (bonus) {
      add(s, 10000);
      if (E == kEta) bringFirst(last, 1, 'n', 3);
      return true;
    }
    if (Lin(i + 1, 'n', 2) && st(i + 2) && S(i + 2).right > S(i + 1).right) return true;
  }
  if (L(i, '3')) return true;
  if (s == 2 && Lin(i, 's', 2) && (Lany(i + 1, {'n', 'h'}) || Lsecond(i + 1, 'n'))) return true;
  if (s >= 2 && Lin(i, 's', 5)) {
    add(s, std::max(5000, std::min(10000, 15000 - best_)));
    return true;
  }
  if (best_ < 8000) {
    add(s, 3000);
    return true;
  }
  return false;
}

// The word cos: c, o and s, or a wide group before a word.
bool GroupRules::cosine(uint16_t) {
  const int i = i_, s = s_;
  if (s == 3 && gh1_ < gw1_ && (Lany(i, {'c', kSubset}) || Lsecond(i, 'c')) &&
      (Lany(i + 1, {'0', 'o'}) || Lsecond(i + 1, '0')) && L(i + 2, 's')) {
    add(3, 17000);
    return true;
  }
  if ((s == 2 || s == 3) && gh1_ < gw1_ && follows() && !L(i + s, 'h')) {
    bool fire;
    if (s == 2)
      fire = (L(i, 'c') && !L(i + 1, 'a')) || L(i, kSubset) || (L(i + 1, 's') && !Lany(i, {'o', '0', 'c'}));
    else
      fire = !L(i + 2, ')') && Lin(i, 'c', 3);
    if (fire) {
      add(s, 4000);
      return true;
    }
  }
  return false;
}

// The word tan: a clear reading, or a t followed by a, n or the cm of the a and n.
bool GroupRules::tangent(uint16_t) {
  const int i = i_, s = s_;
  bool fired = false;
  if (second_ > 1.3 * best_) {
    add(s, 3000);
    fired = true;
  }
  if (Lin(i, 't', 2) && ((s == 2 && L(i + 1, kCm)) || (s == 3 && (L(i + 1, 'a') || L(i + 2, 'n'))))) {
    add(s, 5000);
    return true;
  }
  if (among(i, 2, 't', 2)) {
    if (s == 3 && L(i + 2, kCm)) {
      add(s, 13000);
      return true;
    }
    if (s == 4 && (L(i + 2, 'a') || Lany(i + 3, {'n', kEta}))) {
      const int joint = std::max(S(i).bottom, S(i + 1).bottom) - std::min(S(i).top, S(i + 1).top);
      if (joint > 0.9 * h1(S(i + 2)) && h1(S(i + 3)) > 0.5 * h1(S(i + 2))) {
        add(s, 13000);
        return true;
      }
    }
  }
  return fired;
}

// The words arcsin and arccos: the arc and the word, wide.
bool GroupRules::arcSineOrCosine(uint16_t C) {
  const int i = i_, s = s_, last = i_ + s_ - 1;
  const bool shape =
      C == kArcsin ? s >= 3 && (Lany(i, {kArc, 'a'}) || reads(i, 2, kArc) || (s >= 4 && reads(i, 3, kArc)))
                   : s >= 2 && (L(last, 's') || (s >= 4 && reads(last - 2, 3, kCos)));
  if (shape && gw1_ > 2 * gh1_ && second_ > 1.2 * best_) {
    add(s, 7000);
    return true;
  }
  return false;
}

// The word arctan: wide.
bool GroupRules::arcTangent(uint16_t) {
  const int s = s_;
  if (gw1_ > 2 * gh1_) {
    add(s, 2000);
    return true;
  }
  return false;
}

// The word arc before a trigonometric word.
bool GroupRules::arc(uint16_t) {
  const int i = i_, s = s_;
  if (s == 3 && Lin(i, 'a', 2) && Lin(i + 1, 'r', 3) && Lin(i + 2, 'c', 2) && functionFollows()) {
    add(s, 4000);
    bringFirst(i, 1, 'a', 2);
    bringFirst(i + 1, 1, 'r', 3);
    bringFirst(i + 2, 1, 'c', 2);
    return true;
  }
  if (s == 4 && among(i, 2, 'a', 2) && Lin(i + 2, 'r', 3) && Lin(i + 3, 'c', 2) && functionFollows()) {
    add(s, 4000);
    bringFirst(i, 2, 'a', 2);
    bringFirst(i + 2, 1, 'r', 3);
    bringFirst(i + 3, 1, 'c', 2);
    return true;
  }
  if (s <= 4 && functionFollows()) {
    add(s, 4000);
    return true;
  }
  return false;
}

// The word lim: not an l, a C and an n stacked apart.
bool GroupRules::limit(uint16_t) {
  const int i = i_, s = s_, last = i_ + s_ - 1;
  if (s == 3 && Lany(i, {kSubset, 'C', 'c'}) && Lany(i + 1, {'l', '|', '1'}) &&
      (L(i + 2, kEta) || (L(i + 2, 'n') && S(i).top < S(i + 1).top)) && S(i).top < S(i + 2).top) {
    add(s, -5000);
    return true;
  }
  if (s == 2) {
    add(s, 1000);
    return true;
  }
  if (s >= 3) {
    int leftmost = i;
    for (int k = i; k <= last; ++k)
      if (S(k).left <= S(leftmost).left) leftmost = k;
    if (leftmost != last && S(leftmost).top < S(leftmost + 1).top) {
      add(s, 1000);
      return true;
    }
  }
  return false;
}

// The words ln and cm: two letters, not three strokes.
bool GroupRules::lnOrCm(uint16_t C) {
  const int i = i_, s = s_, last = i_ + s_ - 1;
  if ((s == 2 && Lany(i, {'C', 'c'}) && Lany(last, {kEta, 'n'})) || s == 3) {
    add(s, -5000);
    return true;
  }
  if (C == kLn && s == 2 && S(i).top < S(i + 1).top && h1(S(i)) > 1.3 * h1(S(i + 1)) &&
      (Lany(i, {'l', '1', 'L'}) || ((Lsecond(i, 'l') || Lsecond(i, '1')) && !L(i, '('))) && Lin(i + 1, 'n', 2)) {
    add(2, 6000);
    return true;
  }
  return false;
}

// The word log of three strokes: l, o and g.
bool GroupRules::logarithm(uint16_t) {
  const int i = i_, s = s_;
  if (s != 3) return false;
  if (Lany(i, {'1', '|', 'L', 'l', '/'}) && (L(i + 1, 'o') || (L(i + 1, '0') && Lany(i + 2, {'g', 'q'})))) {
    add(3, 5000);
    return true;
  }
  if ((Lany(i, {'l', '1'}) || Lsecond(i, 'l')) && Lany(i + 1, {'0', 'o'}) && Lin(i + 2, 'g', 2) &&
      h1(S(i)) > 1.2 * h1(S(i + 1)) && S(i + 1).top > S(i).top + 0.2 * h1(S(i + 1))) {
    add(3, 4000);
    return true;
  }
  return false;
}

// The rules of the function words; true when one of them fired.
bool GroupRules::functionWords(uint16_t C) {
  // The function words with a rule of their own, each with its member.
  static const FunctionWordRule kFunctionWords[] = {
      {kSin, &GroupRules::sine}, {kCos, &GroupRules::cosine}, {kTan, &GroupRules::tangent},
      {kArcsin, &GroupRules::arcSineOrCosine}, {kArccos, &GroupRules::arcSineOrCosine},
      {kArctan, &GroupRules::arcTangent}, {kArc, &GroupRules::arc}, {kLim, &GroupRules::limit},
      {kLn, &GroupRules::lnOrCm}, {kCm, &GroupRules::lnOrCm}, {kLog, &GroupRules::logarithm},
  };
  for (const FunctionWordRule& word : kFunctionWords)
    if (word.code == C) return (this->*word.run)(C);
  return false;
}

}  // namespace hmc_group_rules
