// The class-pair tables of the language model. Until trained tables exist, these are placeholders of
// the right shape built from a coarse reading of the classes (operands, operators, relations, fences,
// functions, big operators, punctuation, postfix and prefix signs), with the known baseline entries
// written over them. They are rebuilt identically on every start.
#include "hmc_language_model.h"

namespace {

enum Kind { kOperand, kBinary, kRelation, kOpen, kClose, kBar, kFunction, kBigOperator, kPunct, kPostfix, kPrefix,
            kOther, kKinds };

Kind kindOf(int c) {
  switch (c) {
    case 2: case 4: case 5: case 20: case 25: case 38: case 46: case 47: return kOperand;
    case 1: case 10: case 26: case 31: case 45: return kBinary;
    case 3: case 13: case 18: case 19: case 22: case 35: case 37: return kRelation;
    case 8: case 27: return kOpen;
    case 9: case 28: return kClose;
    case 24: return kBar;
    case 6: case 39: case 40: return kFunction;
    case 14: case 15: case 16: case 41: case 42: return kBigOperator;
    case 7: case 30: case 43: return kPunct;
    case 12: case 21: case 23: case 34: return kPostfix;
    case 17: case 29: case 36: return kPrefix;
    default: return c >= 48 && c <= 73 ? kOperand : kOther;
  }
}

// Baseline: [first kind][second kind].
const int16_t kBaseline[kKinds][kKinds] = {
    /* operand  */ {2500, 3600, 3500, 2600, 3600, 2000, 1500, 1200, 3500, 3000, 800, 1000},
    /* binary   */ {3600, 0, 0, 3300, 0, 1500, 2500, 2000, 0, 0, 1500, 1000},
    /* relation */ {3600, 1500, 0, 3300, 0, 1500, 2500, 2500, 0, 0, 1500, 1000},
    /* open     */ {3600, 1500, 0, 2500, 800, 1000, 2000, 1500, 0, 0, 1500, 800},
    /* close    */ {1800, 3600, 3500, 2000, 3000, 1000, 800, 600, 3500, 3000, 500, 800},
    /* bar      */ {2500, 2500, 2500, 1500, 2000, 1000, 1000, 800, 2000, 1500, 800, 800},
    /* function */ {2595, 0, 0, 3056, 0, 1000, 0, 0, 0, 0, 500, 500},
    /* big op   */ {3000, 1000, 500, 3000, 500, 1000, 2000, 1500, 500, 500, 1000, 500},
    /* punct    */ {3500, 1200, 0, 2500, 0, 1500, 2000, 1500, 0, 0, 1500, 800},
    /* postfix  */ {1800, 3600, 3500, 2000, 3000, 1000, 800, 600, 3500, 1000, 500, 800},
    /* prefix   */ {3000, 800, 800, 2500, 800, 800, 800, 800, 800, 800, 800, 800},
    /* other    */ {1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000},
};

bool isLetterClass(int c) { return c == 4 || c == 5 || (c >= 47 && c <= 73); }

int16_t upper(int a, int b) {
  const Kind ka = kindOf(a), kb = kindOf(b);
  if (a == 0) return kb == kOperand ? 3000 : (kb == kOpen || kb == kFunction) ? 2000 : 1000;  // a numerator
  if (ka == kBigOperator) return a == 14 ? 800 : (kb == kOperand ? 3000 : 1000);            // an upper limit
  if (ka == kOperand || ka == kClose || ka == kBar) {                                        // an exponent
    if (b == 46) return 3500;
    if (isLetterClass(b)) return 2500;
    if (b == 26) return 1500;
    return kb == kOpen ? 1200 : 500;
  }
  return 0;
}

int16_t lower(int a, int b) {
  const Kind ka = kindOf(a), kb = kindOf(b);
  if (a == 0) return kb == kOperand ? 3000 : (kb == kOpen || kb == kFunction) ? 2000 : b == 26 ? 1500 : 1000;
  if (a == 14) return kb == kOperand ? 3500 : (kb == kOpen || kb == kFunction) ? 2500 : b == 26 ? 2000 : 1500;
  if (ka == kBigOperator) return kb == kOperand ? 3000 : 1500;  // a lower limit
  if (ka == kFunction) return b == 46 ? 2500 : isLetterClass(b) ? 1500 : 0;
  if (a == 46) return 800;
  if (ka == kOperand) return b == 46 ? 3000 : isLetterClass(b) ? 2800 : kb == kBinary ? 500 : 600;  // an index
  return 0;
}

struct Tables {
  int16_t t[3][HMC_LM_CLASSES][HMC_LM_CLASSES];
  Tables() {
    for (int a = 0; a < HMC_LM_CLASSES; ++a)
      for (int b = 0; b < HMC_LM_CLASSES; ++b) {
        int16_t base = kBaseline[kindOf(a)][kindOf(b)];
        if (isLetterClass(a) && b == 46) base = 600;  // a letter followed by a number is rare
        t[0][a][b] = base;
        t[1][a][b] = upper(a, b);
        t[2][a][b] = lower(a, b);
      }
    // Known baseline entries: after a digit, after "x", after a function word.
    const int digit = 46, capital = 47, x = 'x' - 49, plus = 1, comma = 7, close = 9, minus = 26, open = 8, word = 6;
    t[0][digit][plus] = 3709;
    t[0][digit][comma] = 3972;
    t[0][digit][close] = 3812;
    t[0][digit][minus] = 3775;
    t[0][digit][digit] = 3389;
    t[0][digit][x] = 3234;
    t[0][digit][capital] = 1451;
    t[0][x][plus] = 5000;
    t[0][x][digit] = 381;
    t[0][word][open] = 3056;
    t[0][word][digit] = 885;
    t[0][word][x] = 2595;
    t[0][word][plus] = 0;
  }
};

const Tables kTables;

}  // namespace

const int16_t (*const hmcLmTables)[HMC_LM_CLASSES][HMC_LM_CLASSES] = kTables.t;
