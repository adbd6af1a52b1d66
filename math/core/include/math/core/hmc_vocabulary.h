// The one vocabulary of the math recognizer's rules: the symbol classes they test (letters, digits,
// capitals, Greek, operators, big operators, arrows, brackets, function words), the box measures they
// compare (height, width, middle) and the candidate look-ups they share. Every math library draws on
// these definitions, so a class means the same set of codes wherever a rule reads it.
//
// Where two rule sets need different sets under a similar name, both stand here under names that
// say the difference (isArrowOrArc and isAnyArrowOrArc, isBigOperator and isSumProductOrIntegral,
// height and spanY), so that a reader never has to wonder which of two look-alikes a file meant.
#ifndef MATH_CORE_HMC_VOCABULARY_H
#define MATH_CORE_HMC_VOCABULARY_H

#include <algorithm>
#include <initializer_list>

#include "math/core/hmc_segment.h"
#include "math/core/hmc_symbol_codes.h"

namespace hmc_vocab {

using Code = HMC_SYMBOL_CODE;

// Codes the rules name.
constexpr Code kTimes = 0xD7, kDivide = 0xF7, kPlusMinus = 0xB1, kNotEqual = 0x2260, kLessEqual = 0x2264,
               kGreaterEqual = 0x2265;
constexpr Code kSum = 0x2211, kProduct = 0x220F, kIntegral = 0x222B, kContour = 0x222E, kRadical = 0x221A;
constexpr Code kMin = 0x4E12, kMax = 0x4E13, kLim = 0x4E19, kLog = 0x4E23;
constexpr Code kLeftArrow = 0x2190, kRightArrow = 0x2192, kArc = 0x2312;
constexpr Code kBullet = 0x2219, kPerpendicular = 0x22A5;

// --- Symbol classes --------------------------------------------------------------------------------

inline bool isDigit(Code c) { return c >= 0x30 && c <= 0x39; }
inline bool isLatinLetter(Code c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
// The Latin capitals A-Z alone.
inline bool isLatinCapital(Code c) { return c >= 'A' && c <= 'Z'; }
inline bool isGreekSmall(Code c) { return (c >= 0x3B1 && c <= 0x3C9) || c == 0x3D5; }
inline bool isGreekCapital(Code c) { return c >= 0x391 && c <= 0x3A9; }
// A Latin or a Greek capital.
inline bool isCapital(Code c) { return isLatinCapital(c) || isGreekCapital(c); }
// Latin letters and Greek small letters and capitals.
inline bool isLetter(Code c) { return isLatinLetter(c) || isGreekSmall(c) || isGreekCapital(c); }
inline bool isLetterOrDigit(Code c) { return isLetter(c) || isDigit(c); }

// The binary operators and comparisons: + - / times divide % < = > plus-minus and the three
// negated or widened comparisons.
inline bool isOperator(Code c) {
  switch (c) {
    case '+': case '-': case '/': case kTimes: case kDivide: case '%': case '<': case '=': case '>':
    case kPlusMinus: case kNotEqual: case kLessEqual: case kGreaterEqual:
      return true;
    default:
      return false;
  }
}

// The limit words min, max and lim.
inline bool isLimitWord(Code c) { return c == kMin || c == kMax || c == kLim; }
inline bool isIntegral(Code c) { return c == kIntegral || c == kContour; }
// The signs that take limits: sum, product, the two integrals, and the limit words.
inline bool isBigOperator(Code c) { return c == kSum || c == kProduct || isIntegral(c) || isLimitWord(c); }
// The big operators written as one sign, without the limit words (matrix detection sizes rows by them).
inline bool isSumProductOrIntegral(Code c) { return c == kSum || c == kProduct || isIntegral(c); }

// The two arrows the rules place like a fraction bar, and the arc over an arc length.
inline bool isArrowOrArc(Code c) { return c == kLeftArrow || c == kRightArrow || c == kArc; }
// Any arrow of the arrows block, and the arc: the letter rules ask whether a neighbour is no letter.
inline bool isAnyArrowOrArc(Code c) { return (c >= 0x2190 && c <= 0x21FF) || c == kArc; }

// The function words the refinement rules know: sin through log (0x4E01-0x4E23); the code table has
// more words after them (hmcIsFunctionWord), which these rules leave alone.
inline bool isFunctionWord(Code c) { return c >= 0x4E01 && c <= 0x4E23; }

// Letters whose box a descender or an ascender makes taller than the letter's body: mean letter
// heights count them at a share of their box.
inline bool hasAscenderOrDescender(Code c) {
  switch (c) {
    case 'b': case 'd': case 'f': case 'g': case 'h': case 'j': case 'k': case 'p': case 'q': case 'y':
      return true;
    default:
      return false;
  }
}

inline bool oneOf(Code c, std::initializer_list<Code> codes) {
  return std::find(codes.begin(), codes.end(), c) != codes.end();
}

// Characters of a LaTeX text (not symbol codes).
inline bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// --- Box measures ----------------------------------------------------------------------------------

// Height and width count both edges: a box one row high has height 1.
inline int height(const HMC_RECT& r) { return r.bottom - r.top + 1; }
inline int width(const HMC_RECT& r) { return r.right - r.left + 1; }
// The middle row, rounding towards minus infinity.
inline int middle(const HMC_RECT& r) { return (r.top + r.bottom) >> 1; }
// Extents between the edges (one less than height and width): the preprocessing and the tree
// builder measure strokes and boxes so.
inline int spanY(const HMC_RECT& r) { return r.bottom - r.top; }
inline int spanX(const HMC_RECT& r) { return r.right - r.left; }
inline int spanY(const HMC_STROKE& s) { return s.bottom - s.top; }
inline int spanX(const HMC_STROKE& s) { return s.right - s.left; }

// --- Candidates and strokes -------------------------------------------------------------------------

// A symbol with exactly one stroke; an EasyEdit item (no strokes) never is.
inline bool singleStroke(const HMC_SEG_SYMBOL& s) { return s.firstStroke >= 0 && s.firstStroke == s.lastStroke; }
inline int strokeCount(const HMC_SEG_SYMBOL& s) { return s.firstStroke < 0 ? 0 : s.lastStroke - s.firstStroke + 1; }
// Whether code is among the symbol's candidates first .. last (within its count).
inline bool hasCandidate(const HMC_SEG_SYMBOL& s, Code code, int first, int last) {
  for (int k = first; k <= last && k < s.candidateCount && k < HMC_SEG_CANDIDATES; ++k)
    if (s.codes[k] == code) return true;
  return false;
}

}  // namespace hmc_vocab

#endif  // MATH_CORE_HMC_VOCABULARY_H
