// The symbol language model: classes, penalties, fence balance, path scoring and the beam search.
#include "math/analysis/hmc_language_model.h"

#include <algorithm>
#include <cstring>

#include "math/core/hmc_vocabulary.h"

namespace {

using Code = HMC_SYMBOL_CODE;
using hmc_vocab::height;
using hmc_vocab::isLetter;
using hmc_vocab::singleStroke;
using hmc_vocab::width;

// Cost weights for taking candidate 1, 2, 3, or any later one. They are shared by path scoring and
// the beam search, so a change affects every later call.
int32_t gPunish[4] = {1200, 2200, 2200, 2400};

// For a symbol whose first class is one of these, hmcGetCandidateClasses gives all candidates that
// first class, so the model offers no other reading. A later candidate with a neutral class is
// folded back in the same way.
bool isNeutral(int c) { return c == 0 || c == 14 || c == 15 || c == 21 || c == 41 || c == 42; }
bool isFence(Code c) { return c == '(' || c == ')' || c == '[' || c == ']' || c == '{' || c == '|' || c == '}'; }

// An EasyEdit item (firstStroke -1) has no strokes, so it is neither single- nor two-stroke.
bool twoStroke(const HMC_SEG_SYMBOL& s) { return s.firstStroke >= 0 && s.firstStroke + 1 == s.lastStroke; }

int16_t table(int type, int a, int b) { return hmcLmTables[type][a][b]; }

// An undecided choice (-1) or one past the candidate array reads as the first candidate, so
// callers may pass a path's choice unchecked.
Code codeAt(const HMC_SEG_SYMBOL& s, int k) { return s.codes[k < 0 || k >= HMC_SEG_CANDIDATES ? 0 : k]; }

// Punishment of one symbol's choice; beyondThree tells whether choices above 3 cost P4.
int64_t punishment(const HMC_SEG_SYMBOL& s, int k, bool beyondThree) {
  // The first score is the divisor below, so a zero is replaced by 1.
  const int64_t d0 = s.scores[0] == 0 ? 1 : s.scores[0];
  // The cost grows with how much worse the chosen score is than the first. With scores 100 and
  // 120, choice 1 costs 1200 * 120 / 100 = 1440 at the default weight.
  if (k >= 1 && k <= 3) return int64_t{gPunish[k - 1]} * s.scores[k] / d0;
  // Choices above 3 share one cost, worked out from candidate 3's score rather than their own.
  if (k > 3 && beyondThree) return int64_t{gPunish[3]} * s.scores[3] / d0;
  return 0;
}

// Undecided symbols (-1) and first choices add nothing, so a path can be ranked halfway through
// the search.
int64_t pathPunishment(const HMC_LM_PATH& p, const HMC_SEG_SYMBOL* symbols, int n, bool beyondThree) {
  int64_t sum = 0;
  for (int i = 0; i < n; ++i) sum += punishment(symbols[i], p.choice[i], beyondThree);
  return sum;
}

// The mean recognition score of the chosen candidates, in whole numbers. Undecided symbols count
// with their first candidate, and no symbols gives 0.
int32_t recogOf(const HMC_LM_PATH& p, const HMC_SEG_SYMBOL* symbols, int n) {
  int64_t sum = 0;
  for (int i = 0; i < n; ++i) sum += symbols[i].scores[p.choice[i] < 0 ? 0 : p.choice[i]];
  return n > 0 ? static_cast<int32_t>(sum / n) : 0;
}

// The relations of the tree in walk order: for each baseline (breadth first from root), the upper and
// then lower child of each of its nodes, then its neighbour pairs; after each baseline, its node list.
// Nodes outside the scope are left out: a baseline ends at one, a child outside is not followed.
template <typename Relation, typename Baseline, typename Scope>
void walkIn(int root, const HMC_EXPR_TREE* tree, Relation relation, Baseline baseline, Scope inScope) {
  if (root < 0 || root >= tree->symbolCount || !inScope(root)) return;
  const HMC_TREE_NODE* nodes = tree->nodes;
  int16_t queue[HMC_LM_QUEUE];
  int length = 0;
  queue[length++] = static_cast<int16_t>(root);
  for (int q = 0; q < length; ++q) {
    int16_t list[HMC_MAX_SYMBOLS];
    int count = 0;
    // The count limit keeps the list within its array and also ends a chain of next links that
    // loops back on itself.
    for (int a = queue[q]; a >= 0 && count < HMC_MAX_SYMBOLS && inScope(a); a = nodes[a].next) {
      list[count++] = static_cast<int16_t>(a);
      const int children[2] = {nodes[a].upper, nodes[a].lower};
      for (int k = 0; k < 2; ++k) {
        const int c = children[k];
        if (c < 0 || !inScope(c)) continue;
        // With the queue full, the child's relation is still reported but the baseline starting at
        // that child is not walked.
        if (length < HMC_LM_QUEUE) queue[length++] = static_cast<int16_t>(c);
        relation(a, c, k == 0 ? HMC_LM_UPPER : HMC_LM_LOWER);
      }
    }
    // Neighbour pairs come after all upper and lower relations of this baseline. The order matters
    // to the beam search, which fixes a symbol's alternatives at the first relation that mentions
    // it.
    for (int k = 0; k + 1 < count; ++k) relation(list[k], list[k + 1], HMC_LM_BASELINE);
    // The list lives on this function's stack, so the callback must use it before returning.
    baseline(list, count);
  }
}

template <typename Relation, typename Baseline>
void walk(int root, const HMC_EXPR_TREE* tree, Relation relation, Baseline baseline) {
  walkIn(root, tree, relation, baseline, [](int) { return true; });
}

}  // namespace

extern "C" {

void hmcSetRecPunishCoef(int32_t p1, int32_t p2, int32_t p3, int32_t p4) {
  gPunish[0] = p1;
  gPunish[1] = p2;
  gPunish[2] = p3;
  gPunish[3] = p4;
}

// Maps a symbol code to its row and column in the relation tables. The switch runs before the
// ranges, so exceptions win: 0x3C0 gives 2 although it also lies in the range that gives 4.
int hmcGetLmClass(HMC_SYMBOL_CODE c) {
  switch (c) {
    case '+': return 1;
    case 0x3C0: return 2;
    case 0x2260: case '<': case '=': case '>': case 0x2264: case 0x2265: return 3;
    case 0xB1: return 45;
    case '(': case '[': return 8;
    case ')': case ']': return 9;
    case ',': return 7;
    case 0xD7: case 0xF7: case '/': case 0x2219: return 10;
    case '%': return 12;
    case '~': case 0x2243: case 0x2261: case 0x226A: case 0x226B: case 0x2248: case 0x2252: return 13;
    case 0x220F: case 0x2211: return 15;
    case 0x221A: return 14;
    case 0x222B: case 0x222E: return 16;
    case 0x2206: case 0x2207: return 17;
    case 0x2190: case 0x2192: case 0x21D0: case 0x21D2: case 0x2194: case 0x21D4: return 18;
    case 0x2208: case 0x2209: case 0x220B: case 0x220C: case 0x2229: case 0x222A: return 19;
    case '!': return 23;
    case '\'': return 21;
    case '-': return 26;
    case ':': return 22;
    case '{': return 27;
    case '|': return 24;
    case '}': return 28;
    case 0x2026: return 25;
    case 0x2202: return 20;
    case 0x2203: case 0x2204: case 0x2205: case 0x2200: return 29;
    case '*': return 31;
    case ';': return 30;
    case '\\': return 33;
    case '^': return 32;
    case 0x2218: return 34;
    case 0x221D: return 35;
    case 0x2220: case 0x25A1: return 36;
    case 0x2225: case 0x22A5: return 37;
    case 0x221E: return 38;
    case 0x4E19: return 41;
    case 0x4E22: return 39;
    case 0x4E23: return 40;
    case 0x4E12: case 0x4E13: return 42;
    case '.': return 43;
    default: break;
  }
  if (c >= '0' && c <= '9') return 46;
  if (c >= 'A' && c <= 'Z') return 47;
  // Each small letter has its own class: 'a' is 97 - 49 = 48, 'd' is 51 and 'z' is 73. Capitals
  // share class 47 and digits share class 46.
  if (c >= 'a' && c <= 'z') return c - 49;
  if (c >= 0x4E24 && c <= 0x4E27) return 73;
  if (c >= 0x3B1 && c <= 0x3C9) return 4;
  if (c >= 0x393 && c <= 0x3A9) return 5;
  if (c >= 0x4E01 && c <= 0x4E11) return 6;
  if (c >= 0x2282 && c <= 0x2289) return 19;
  // Any code not named above falls into this class, so the result can be used as a table index
  // without a separate check for unknown symbols.
  return 44;
}

// Fills one class per candidate slot. A candidate is withdrawn by giving it the class of candidate
// 0: hmcExpandLmPaths branches only on distinct classes, so an equal class means no extra path.
// Structure is tested first, then shape against the next symbol, then the scores.
void hmcGetCandidateClasses(const HMC_EXPR_TREE* tree, const HMC_SEG_SYMBOL* symbols, int s, int* classes) {
  const HMC_SEG_SYMBOL& sym = symbols[s];
  const HMC_TREE_NODE& node = tree->nodes[s];
  const int n = sym.candidateCount;
  const Code b = sym.codes[0];
  const bool hasUpper = node.upper >= 0, hasLower = node.lower >= 0;
  // A fraction bar, an overline or an arrow or arc over something reads by its structure.
  if (b == '-' && hasUpper && hasLower) {
    // Class 0 marks a bar with something both above and below it. The penalty code relies on this
    // to recognise a fraction bar, whatever the candidates say.
    std::fill(classes, classes + HMC_SEG_CANDIDATES, 0);
    return;
  }
  if ((b == '-' && hasLower && !hasUpper) || ((b == 0x2190 || b == 0x2192 || b == 0x2312) && hasUpper && hasLower)) {
    std::fill(classes, classes + HMC_SEG_CANDIDATES, 14);
    return;
  }
  for (int k = 0; k < HMC_SEG_CANDIDATES; ++k) classes[k] = hmcGetLmClass(sym.codes[k]);
  if (node.next >= 0) {
    const HMC_RECT& bs = tree->boxes[s];
    const HMC_RECT& bt = tree->boxes[node.next];
    const int ws = width(bs), hs = height(bs), wt = width(bt);
    // A small dot or comma before a much wider symbol is not offered as a minus. With a box 10 by
    // 10 and a next symbol 20 wide, 20 >= 2 * 10 and 10 < 15 hold, so '-' is withdrawn.
    if ((b == ',' || b == '.' || b == 0x2219) && wt >= 2 * ws &&
        (ws < 1.5 * hs || (ws < 2 * hs && 2.5 * ws < wt + 1))) {
      for (int k = 1; k <= 2; ++k)
        if (sym.codes[k] == '-') classes[k] = classes[0];
    }
    // A slash that is not clearly taller than wide is not offered as '1': at 20 wide and 25 high,
    // 25 < 26 withdraws it.
    if (b == '/') {
      if (sym.codes[1] == '1' && hs < 1.3 * ws) classes[1] = classes[0];
      else if (sym.codes[2] == '1' && 1.3 * ws > hs) classes[2] = classes[0];
    }
  }
  // Lower scores are better. An alternative is dropped when it is over 1.3 times the first, or
  // over 1.25 times and more than 1000 above it. With 5000 first, 6300 is dropped (above 6250 and
  // 6000); with 2000 first, 2550 stays, being only 550 above.
  const double d0 = sym.scores[0], d1 = sym.scores[1];
  if ((1.25 * d0 < d1 && d0 + 1000 < d1) || d1 > 1.3 * d0 || isNeutral(classes[0]) || n < 2) {
    std::fill(classes + 1, classes + HMC_SEG_CANDIDATES, classes[0]);
  } else {
    // Reached when candidate 1 is close enough; each further candidate is then judged by its own
    // score. When candidate 1 fails, the branch above withdraws all later ones unseen.
    for (int k = 1; k < HMC_SEG_CANDIDATES; ++k) {
      const double dk = sym.scores[k];
      if ((1.25 * d0 < dk && d0 + 1000 < dk) || dk > 1.3 * d0 || isNeutral(classes[k])) classes[k] = classes[0];
    }
  }
  if (n == 1) classes[1] = classes[2] = classes[0];
  // With two candidates slot 2 holds no reading, so it must not look like a distinct class to the
  // beam search.
  if (n == 2) classes[2] = classes[0];
}

// The amount to subtract from the table score of one relation, for reading ia of a and ib of b. A
// negative result is a bonus. Upper and lower relations have a few rules of their own and return
// early; on a baseline the first matching case of the chain applies, and then the check for flat
// parentheses.
int32_t hmcGetRelationPenalty(int a, int b, int type, const int* classesA, const int* classesB,
                              const HMC_SEG_SYMBOL* symbols, const HMC_RECT* boxes, int ia, int ib) {
  const int cA = classesA[ia], cB = classesB[ib], cA0 = classesA[0], cB0 = classesB[0];
  const HMC_SEG_SYMBOL &sa = symbols[a], &sb = symbols[b];
  const Code codeA = codeAt(sa, ia), codeB = codeAt(sb, ib), bestA = sa.codes[0], bestB = sb.codes[0];
  const HMC_RECT &ra = boxes[a], &rb = boxes[b];
  const int wA = width(ra), hA = height(ra), wB = width(rb), hB = height(rb);
  const int T = table(type, cA, cB);
  // An empty table entry means the two classes are not expected together and costs a flat 600, on
  // top of whatever the rules below add.
  int32_t P = T == 0 ? 600 : 0;
  const bool aTallD = cA0 == 51 && cA == 48 && hA > 1.5 * wA;  // a "d" read as "a"
  const bool bTallD = cB0 == 51 && cB == 48 && hB > 1.5 * wB;
  const bool cToc = bestB == 'C' && codeB == 'c';
  if (type == HMC_LM_UPPER) {
    if (aTallD) {
      // Taking off T, up to 800, cancels that much of the table's own gain. A pair with T = 500
      // ends at 0, one with T = 1200 keeps 400.
      P += std::min(T, 800);
    } else if (cB == 46) {
      // A '2' written in one stroke above an ordinary symbol is favoured as an exponent: the
      // penalty drops by 800, so a well supported pair scores above its table value.
      if (codeB == '2' && !isNeutral(cA0) && singleStroke(sb) && T > 500) P -= 800;
      // Class 0 here is a fraction bar: reading a vertical stroke above it as a digit costs 1200.
      if (cA == 0 && bestB == '|') return P + 1200;
    }
    if (cToc) P += 1000;
    return P;
  }
  if (type == HMC_LM_LOWER) {
    if (aTallD) P += std::min(T, 800);
    if (cA == 0 && cB == 46 && bestB == '|') return P + 1500;
    // Below a symbol both '1' and '2' in one stroke earn the bonus, and any non-zero table entry
    // suffices, where the upper case asks for more than 500.
    if (cB == 46 && !isNeutral(cA0) && singleStroke(sb) && (codeB == '1' || codeB == '2') && T > 0) return P - 800;
    if (cToc) P += 1000;
    return P;
  }
  // The height the two boxes share. It turns negative when one lies wholly above the other, and
  // the tests for less than -1 below ask for such a gap.
  const int overlap = std::min(ra.bottom, rb.bottom) - std::max(ra.top, rb.top);
  bool onlyA = false;
  // Two digits side by side should be of similar height and level. Heights 40 and 20 fail, since
  // 40 > 1.5 * 20, and lose up to 1000 of their table score.
  if (cA == 46 && cB == 46 &&
      !(std::max(hA, hB) <= 1.5 * std::min(hA, hB) && overlap + 1 >= std::min(hA, hB) / 2.0)) {
    P += std::min(T, 1000);
  } else if (aTallD || bTallD) {
    P += std::min(T, 800);
  } else if (cA == 0 && (codeB == '>' || codeB == ')' || codeB == '/') && rb.top > (ra.top + ra.bottom) / 2) {
    P += std::min(T, 1300);
  } else if (cA == 46 && bestB == '!' && codeB == '1' && twoStroke(sb)) {
    P += 1000;
    onlyA = true;
  } else if (bestA == '=' && codeA == '-' && cA == 26 && twoStroke(sa)) {
    // Reading a two-stroke '=' as a single minus ignores one stroke, hence the extra cost; the
    // same holds when the '=' is the second symbol.
    P += 500;
  } else if (bestB == '=' && codeB == '-' && cB == 26 && twoStroke(sb)) {
    P += 500;
    onlyA = true;
  } else if (ib >= 1 && bestB == '|' && cB != cB0 && codeA == '-' && cA == 26) {
    P += 1800;
  } else if (codeA == '-' && cA == 26 && (isLetter(codeB) || hmcIsDigit(codeB)) && overlap < -1) {
    // A letter or digit that lies clear above or below a minus is hardly its right neighbour, so
    // the whole table gain is taken back.
    P += T;
  } else {
    const bool minusAfterDigit = codeB == '-' && cB == 26 && hmcIsDigit(codeA) && overlap < -1;
    const bool tallGreater = codeB == '>' && (hmcIsDigit(codeA) || isLetter(codeA)) && hB > 2 * hA;
    if (minusAfterDigit) P += 2000;
    if (tallGreater) P += 2000;
    if (cToc) P += 1000;
    // The small corrections for the left symbol apply only when none of the three charges above
    // did, so they cannot soften them.
    if (!minusAfterDigit && !tallGreater && !cToc) {
      if (bestA == 'C' && codeA == 'c') P += 1000;
      else if (ia == 0 && cA == 46 && singleStroke(sa) && (codeA == '1' || codeA == '2') && T > 500) P -= 500;
    }
  }
  // A closing parenthesis lying flat is not one.
  if (!onlyA && codeB == ')' && wB > hB) P += wB * 2000 / hB;
  else if (codeA == ')' && wA > hA) P += wA * 2000 / hA;
  // The flat parenthesis charge grows with the shape: 30 wide and 20 high adds 30 * 2000 / 20 =
  // 3000. At most one of the two symbols is charged.
  return P;
}

// Lowers total for unbalanced fences in one baseline. A null path means the first candidates are
// read, which is how the reference score is kept comparable with the paths.
void hmcCheckFenceBalance(const int16_t* list, int length, const HMC_SEG_SYMBOL* symbols, const HMC_LM_PATH* path,
                          int64_t* total) {
  auto code = [&](int k) {
    const int s = list[k];
    return codeAt(symbols[s], path == nullptr ? 0 : path->choice[s]);
  };
  // One or two symbols are too short to enclose anything, so a fence among them costs 2500 once,
  // even for "()".
  if (length == 1 || length == 2) {
    for (int k = 0; k < length; ++k)
      if (isFence(code(k))) {
        *total -= 2500;
        return;
      }
    return;
  }
  // Each kind of bracket is counted separately and nesting between kinds is not compared: "([)]"
  // brings both counters back to 0 and costs nothing.
  int round = 0, square = 0, curly = 0, bars = 0;
  bool broken = false;
  for (int k = 0; k < length; ++k) {
    const Code c = code(k);
    if (c == '|') ++bars;
    // After a closing bracket without its opener the brackets are settled and charged once, but
    // bars are still counted for the parity test at the end.
    if (broken) continue;
    int* counter = c == '(' || c == ')' ? &round : c == '[' || c == ']' ? &square : c == '{' || c == '}' ? &curly : nullptr;
    if (counter == nullptr) continue;
    if (c == '(' || c == '[' || c == '{') {
      ++*counter;
    } else if (*counter == 0) {
      *total -= 2500;
      broken = true;
    } else {
      --*counter;
    }
  }
  // One charge covers any number of unclosed brackets. Together with an odd number of bars a
  // baseline loses at most 7500.
  if (!broken && (round > 0 || square > 0 || curly > 0)) *total -= 2500;
  if (bars % 2 == 1) *total -= 5000;
}

// Applies the baseline's fence cost to each path by its own readings and to the reference by the
// first candidates, so both sides of the later comparison carry the same kind of cost.
void hmcCheckPathsFenceBalance(const int16_t* list, int length, const HMC_SEG_SYMBOL* symbols, HMC_LM_PATH* beam,
                               int pathCount, int64_t* reference) {
  for (int p = 0; p < pathCount; ++p) {
    int64_t total = beam[p].lmScore;
    hmcCheckFenceBalance(list, length, symbols, &beam[p], &total);
    beam[p].lmScore = static_cast<int32_t>(total);
  }
  hmcCheckFenceBalance(list, length, symbols, nullptr, reference);
}

// Sorts the paths best first by language score less punishment. With subtract 0 the stored scores
// stay as they are, which lets the search rank repeatedly without charging the punishment more
// than once; finish() passes 1 to charge it at last.
void hmcRankLmPaths(HMC_LM_PATH* beam, int pathCount, const HMC_SEG_SYMBOL* symbols, int symbolCount, int subtract) {
  int64_t key[HMC_LM_BEAM], pun[HMC_LM_BEAM];
  for (int p = 0; p < pathCount; ++p) {
    pun[p] = pathPunishment(beam[p], symbols, symbolCount, false);
    key[p] = beam[p].lmScore - pun[p];
  }
  for (int i = 0; i < pathCount; ++i) {
    int best = i;
    for (int j = i + 1; j < pathCount; ++j)
      if (key[j] > key[best]) best = j;
    if (best != i) {
      std::swap(beam[i], beam[best]);
      std::swap(key[i], key[best]);
      std::swap(pun[i], pun[best]);
    }
    if (subtract) beam[i].lmScore = static_cast<int32_t>(beam[i].lmScore - pun[i]);
  }
}

// Adds one relation to every path and branches on symbols not yet decided (-1). All paths have the
// same symbols decided, so beam[0] speaks for all. The caller must provide unused entries with
// choices of -1 before the first relation.
int hmcExpandLmPaths(HMC_LM_PATH* beam, int count, int a, int b, int type, const int* classesA, const int* classesB,
                     const HMC_SEG_SYMBOL* symbols, int symbolCount, const HMC_RECT* boxes) {
  // The distinct readings each symbol offers among its first three candidates.
  auto alternatives = [](const int* c, int* out) {
    // Candidates with equal classes would score alike, so one stands for them: classes 46, 46, 48
    // give the readings 0 and 2.
    int n = 0;
    out[n++] = 0;
    if (c[1] != c[0]) out[n++] = 1;
    if (c[2] != c[0] && c[2] != c[1]) out[n++] = 2;
    return n;
  };
  int altA[3], altB[3];
  const int nA = alternatives(classesA, altA), nB = alternatives(classesB, altB);
  auto score = [&](int i, int j) {
    return table(type, classesA[i], classesB[j]) -
           hmcGetRelationPenalty(a, b, type, classesA, classesB, symbols, boxes, i, j);
  };
  if (count == 0) {
    for (int i = 0; i < nA; ++i)
      for (int j = 0; j < nB; ++j) {
        HMC_LM_PATH& p = beam[count++];
        p.choice[a] = static_cast<int8_t>(altA[i]);
        p.choice[b] = static_cast<int8_t>(altB[j]);
        p.lmScore = score(altA[i], altB[j]);
      }
    return count;
  }
  const bool aSet = beam[0].choice[a] >= 0, bSet = beam[0].choice[b] >= 0;
  // Both symbols were decided by earlier relations, so each path just gains its score and none is
  // added.
  if (aSet && bSet) {
    for (int p = 0; p < count; ++p) beam[p].lmScore += score(beam[p].choice[a], beam[p].choice[b]);
    return count;
  }
  // Copies per path: every alternative of the undecided symbol(s).
  int combos[9][2], copies = 0;
  // A decided symbol contributes a single pass marked -1, which leaves each path's own choice
  // untouched below.
  for (int i = 0; i < (aSet ? 1 : nA); ++i)
    for (int j = 0; j < (bSet ? 1 : nB); ++j) {
      combos[copies][0] = aSet ? -1 : altA[i];
      combos[copies][1] = bSet ? -1 : altB[j];
      ++copies;
    }
  // The beam is cut before branching so that all copies fit. If it held 30 paths and 9 copies were
  // needed, the best 3 would go on.
  if (count * copies > HMC_LM_BEAM) {
    hmcRankLmPaths(beam, count, symbols, symbolCount, 0);
    count = HMC_LM_BEAM / copies;
  }
  const int original = count;
  for (int p = 0; p < original; ++p) {
    // The copies first, from the path as it stands; the path itself takes the first alternative last.
    for (int q = 1; q <= copies; ++q) {
      // With three copies c runs 1, 2, 0. Were the path itself updated first, the others would be
      // copied with its added score and count this relation twice.
      const int c = q % copies;
      HMC_LM_PATH& target = c == 0 ? beam[p] : beam[count++];
      if (c != 0) target = beam[p];
      if (combos[c][0] >= 0) target.choice[a] = static_cast<int8_t>(combos[c][0]);
      if (combos[c][1] >= 0) target.choice[b] = static_cast<int8_t>(combos[c][1]);
      target.lmScore += score(target.choice[a], target.choice[b]);
    }
  }
  return count;
}

}  // extern "C"

namespace {

bool inMatrix(const HMC_SEG_SYMBOL* symbols, int s) { return symbols[s].matrixId >= 0; }

// The largest matrix number of the tree's symbols, -1 without matrices.
int lastMatrix(const HMC_EXPR_TREE* tree, const HMC_SEG_SYMBOL* symbols) {
  int last = -1;
  for (int i = 0; i < tree->symbolCount; ++i) last = std::max(last, static_cast<int>(symbols[i].matrixId));
  return last;
}

// The cells of matrix x in reading order, with at most 20 x 20 cells of at most 20 members; empty
// when the matrix's opening fence (the last "(", "[" or "{" without a cell) is not "(" or "[".
struct MatrixCells {
  // Symbol numbers are held in a signed byte, so they must stay below 128.
  int8_t members[20][20][20];
  int8_t count[20][20];
  bool scored = false;

  MatrixCells(int x, const HMC_EXPR_TREE* tree, const HMC_SEG_SYMBOL* symbols) {
    std::memset(count, 0, sizeof count);
    Code fence = 0;
    for (int i = 0; i < tree->symbolCount; ++i) {
      const HMC_SEG_SYMBOL& s = symbols[i];
      if (s.matrixId != x) continue;
      if (s.matrixRow < 0 || s.matrixColumn < 0) {
        // The fence is taken from the tree's current reading, not from the candidates, so a
        // changed node code can switch the scoring of the whole matrix on or off.
        const Code c = static_cast<Code>(tree->nodes[i].code);
        if (c == '(' || c == '[' || c == '{') fence = c;
        continue;
      }
      // Elements beyond the grid or a full cell are not scored.
      if (s.matrixRow >= 20 || s.matrixColumn >= 20) continue;
      int8_t& n = count[s.matrixRow][s.matrixColumn];
      if (n < 20) members[s.matrixRow][s.matrixColumn][n++] = static_cast<int8_t>(i);
    }
    scored = fence == '(' || fence == '[';
  }

  // Calls start(member, cell) for every member of a cell of two or more that no other member of the
  // cell has as next, upper or lower.
  template <typename Start>
  void starts(const HMC_EXPR_TREE* tree, Start start) const {
    if (!scored) return;
    for (int r = 0; r < 20; ++r)
      for (int c = 0; c < 20; ++c) {
        const int n = count[r][c];
        // A single member has no relation inside its cell. A cell whose members form several
        // unlinked groups gets one start for each group.
        if (n < 2) continue;
        const int8_t* cell = members[r][c];
        for (int m = 0; m < n; ++m) {
          bool child = false;
          for (int q = 0; q < n && !child; ++q) {
            const HMC_TREE_NODE& o = tree->nodes[cell[q]];
            child = q != m && (o.next == cell[m] || o.upper == cell[m] || o.lower == cell[m]);
          }
          if (!child) start(cell[m], cell, n);
        }
      }
  }
};

bool inCell(const int8_t* cell, int n, int s) {
  for (int k = 0; k < n; ++k)
    if (cell[k] == s) return true;
  return false;
}

// Scores a tree's current reading into path; with matrices set, symbols of matrices are read as the
// matrix variant does (out of fence balance, a matrix symbol before its next reads as a closing
// bracket) and the cells are scored after the walk.
struct PathScorer {
  const HMC_EXPR_TREE* tree;
  HMC_SEG_SYMBOL* symbols;
  // The choices must be set before relation() runs: run() fills them from the tree, while a direct
  // call to matrix() relies on the caller's.
  HMC_LM_PATH* path;
  int64_t total = 0;
  long relations = 0;
  bool matrices = false;

  // The class a symbol takes in this path; a node whose code class differs from its candidate's
  // class costs 800 and reads as its code, unless that class is neutral.
  int classIn(int s, const int* classes) {
    const int k = path->choice[s];
    const int c = classes[k];
    // The first candidate and neutral symbols take their listed class without a cost.
    if (isNeutral(classes[0]) || k < 1 || classes[0] == 21) return c;
    // After run() the choice matches the node's code, so the two classes differ where
    // hmcGetCandidateClasses withdrew the candidate: the tree holds a reading the model would not
    // have offered.
    const int own = hmcGetLmClass(static_cast<Code>(tree->nodes[s].code));
    if (own == c) return c;
    total -= 800;
    return isNeutral(own) ? c : own;
  }

  void relation(int a, int b, int type, bool asMatrix) {
    int ca[HMC_SEG_CANDIDATES], cb[HMC_SEG_CANDIDATES];
    hmcGetCandidateClasses(tree, symbols, a, ca);
    hmcGetCandidateClasses(tree, symbols, b, cb);
    int x;
    // The whole class array is set to 9 as well, because the penalty looks at the first class
    // besides the chosen one.
    if (asMatrix && type == HMC_LM_BASELINE && inMatrix(symbols, a)) {
      std::fill(ca, ca + HMC_SEG_CANDIDATES, 9);
      x = 9;
    } else {
      x = classIn(a, ca);
    }
    const int y = classIn(b, cb);
    total += table(type, x, y) -
             hmcGetRelationPenalty(a, b, type, ca, cb, symbols, tree->boxes, path->choice[a], path->choice[b]);
    ++relations;
  }

  void baseline(const int16_t* list, int count) {
    if (!matrices) {
      hmcCheckFenceBalance(list, count, symbols, path, &total);
      return;
    }
    int16_t kept[HMC_MAX_SYMBOLS];
    int n = 0;
    for (int k = 0; k < count; ++k)
      if (!inMatrix(symbols, list[k])) kept[n++] = list[k];
    hmcCheckFenceBalance(kept, n, symbols, path, &total);
  }

  // Relations inside a cell are scored as ordinary ones, without the bracket substitution, and the
  // empty baseline callback leaves cells out of the fence check.
  void matrix(int x) {
    const MatrixCells cells(x, tree, symbols);
    cells.starts(tree, [&](int start, const int8_t* cell, int n) {
      walkIn(
          start, tree, [&](int a, int b, int type) { relation(a, b, type, false); }, [](const int16_t*, int) {},
          [&](int s) { return inCell(cell, n, s); });
    });
  }

  int32_t run(int root) {
    const int n = tree->symbolCount;
    for (int i = 0; i < n; ++i) {
      HMC_SEG_SYMBOL& s = symbols[i];
      // This writes to the caller's symbols and stays in effect after the call.
      if (s.scores[0] == 0) s.scores[0] = 1;
      // A node code found among none of the candidates counts as choice 0.
      int k = 0;
      for (int c = 0; c < s.candidateCount && c < HMC_SEG_CANDIDATES; ++c)
        if (s.codes[c] == static_cast<Code>(tree->nodes[i].code)) {
          k = c;
          break;
        }
      path->choice[i] = static_cast<int8_t>(k);
    }
    walk(
        root, tree, [&](int a, int b, int type) { relation(a, b, type, matrices); },
        [&](const int16_t* list, int count) { baseline(list, count); });
    if (matrices)
      for (int x = 0, last = lastMatrix(tree, symbols); x <= last; ++x) matrix(x);
    path->recogScore = recogOf(*path, symbols, n);
    // The punishment includes choices above 3, since the tree may hold any candidate. The result
    // is a mean per relation: a total of 6000 less 1200 over 4 relations gives 1200.
    const int64_t net = total - pathPunishment(*path, symbols, n, true);
    path->lmScore = relations > 0 ? static_cast<int32_t>(net / relations) : 0;
    return path->lmScore;
  }
};

// The beam search; with matrices set, the matrix variant (children inside a matrix are not scored, a
// matrix symbol as the second of a pair offers no alternatives, cells scored after the walk).
struct BeamSearch {
  HMC_EXPR_TREE* tree;
  HMC_SEG_SYMBOL* symbols;
  HMC_LM_PATH* beam;
  // The score of the reading made of first candidates alone, summed over the same relations as the
  // paths. finish() changes the tree only for a path that beats it.
  int64_t reference = 0;
  long relations = 0;
  int count = 0;
  bool matrices = false;

  void relation(int a, int b, int type, bool asMatrix) {
    // A matrix symbol above or below another is skipped before the relation is counted, so it does
    // not weigh on the mean.
    if (asMatrix && type != HMC_LM_BASELINE && inMatrix(symbols, b)) return;
    int ca[HMC_SEG_CANDIDATES], cb[HMC_SEG_CANDIDATES];
    hmcGetCandidateClasses(tree, symbols, a, ca);
    hmcGetCandidateClasses(tree, symbols, b, cb);
    if (asMatrix && type == HMC_LM_BASELINE && inMatrix(symbols, a)) std::fill(ca, ca + HMC_SEG_CANDIDATES, 9);
    // Equal classes leave the matrix symbol one reading, so the pair causes no branching on it.
    if (asMatrix && inMatrix(symbols, b)) std::fill(cb + 1, cb + HMC_SEG_CANDIDATES, cb[0]);
    reference += table(type, ca[0], cb[0]) - hmcGetRelationPenalty(a, b, type, ca, cb, symbols, tree->boxes, 0, 0);
    ++relations;
    count = hmcExpandLmPaths(beam, count, a, b, type, ca, cb, symbols, tree->symbolCount, tree->boxes);
  }

  void baseline(const int16_t* list, int length) {
    int16_t kept[HMC_MAX_SYMBOLS];
    int n = 0;
    for (int k = 0; k < length; ++k)
      if (!matrices || !inMatrix(symbols, list[k])) kept[n++] = list[k];
    hmcCheckPathsFenceBalance(kept, n, symbols, beam, count, &reference);
  }

  void matrix(int x) {
    const MatrixCells cells(x, tree, symbols);
    cells.starts(tree, [&](int start, const int8_t* cell, int n) {
      walkIn(
          start, tree, [&](int a, int b, int type) { relation(a, b, type, false); }, [](const int16_t*, int) {},
          [&](int s) { return inCell(cell, n, s); });
    });
  }

  int32_t run(int root, int* pathCount) {
    const int n = tree->symbolCount;
    // The -1 marks every symbol as undecided, which hmcExpandLmPaths needs to tell new symbols
    // from decided ones.
    for (int p = 0; p < HMC_LM_BEAM; ++p) {
      beam[p].lmScore = beam[p].recogScore = 0;
      std::memset(beam[p].choice, -1, sizeof beam[p].choice);
    }
    for (int i = 0; i < n; ++i)
      if (symbols[i].scores[0] == 0) symbols[i].scores[0] = 1;
    walk(
        root, tree, [&](int a, int b, int type) { relation(a, b, type, matrices); },
        [&](const int16_t* list, int length) { baseline(list, length); });
    if (matrices)
      for (int x = 0, last = lastMatrix(tree, symbols); x <= last; ++x) matrix(x);
    return finish(pathCount);
  }

  int32_t finish(int* pathCount) {
    const int n = tree->symbolCount;
    hmcRankLmPaths(beam, count, symbols, n, 1);
    // Path scores become means while reference stays a sum, so the comparisons below multiply by
    // the relation count again.
    for (int p = 0; p < count; ++p) beam[p].lmScore = relations > 0 ? static_cast<int32_t>(beam[p].lmScore / relations) : 0;
    if (pathCount != nullptr) *pathCount = count;
    // A lone symbol has no relation and therefore no path: the tree stays as it is and the result
    // is 0.
    if (count == 0) return 0;
    // Symbols in no scored relation are still undecided here. The best path gets explicit first
    // choices; the others keep -1, which codeAt and recogOf read as 0.
    for (int i = 0; i < n; ++i)
      if (beam[0].choice[i] < 0) beam[0].choice[i] = 0;
    for (int p = 0; p < count; ++p) beam[p].recogScore = recogOf(beam[p], symbols, n);
    // Measures how far a path departs from the first candidates; 0 means it changes nothing.
    auto choiceSum = [&](const HMC_LM_PATH& p) {
      long sum = 0;
      for (int i = 0; i < n; ++i) sum += p.choice[i] > 0 ? p.choice[i] : 0;
      return sum;
    };
    // Writes the path's readings into the tree and makes its score the reference, so the value
    // returned describes the adopted reading.
    auto adopt = [&](const HMC_LM_PATH& p) {
      for (int i = 0; i < n; ++i) tree->nodes[i].code = static_cast<int16_t>(codeAt(symbols[i], p.choice[i]));
      reference = int64_t{relations} * p.lmScore;
    };
    const long e = choiceSum(beam[0]);
    // A path may replace the reading if its choices sum to 3 or less, or to at most a third of the
    // symbol count. A sum of 4 is refused with 10 symbols (10 < 12) and allowed with 12. Equal
    // scores leave the tree alone.
    if (e >= 1 && !(e > 3 && n < 3 * e) && reference < int64_t{relations} * beam[0].lmScore) {
      adopt(beam[0]);
    } else if (count >= 2) {
      // The second path gets its chance whenever the first is not adopted, whether it changed
      // nothing, changed too much or scored too low.
      const long l = choiceSum(beam[1]);
      if (l > 0 && (n >= 3 * l || l <= 3) && reference < int64_t{relations} * beam[1].lmScore) adopt(beam[1]);
    }
    return relations > 0 ? static_cast<int32_t>(reference / relations) : 0;
  }
};

}  // namespace

extern "C" {

// Scores the tree's reading without altering the tree; path receives the choices and both scores.
// recogScore may be null.
int32_t hmcGetPathScoreByLm(const void* /*context*/, int root, const HMC_EXPR_TREE* tree, HMC_SEG_SYMBOL* symbols,
                            HMC_LM_PATH* path, int32_t* recogScore) {
  PathScorer scorer{tree, symbols, path};
  const int32_t lm = scorer.run(root);
  if (recogScore != nullptr) *recogScore = path->recogScore;
  return lm;
}

int32_t hmcGetMatrixPathScoreByLm(const void* /*context*/, int root, const HMC_EXPR_TREE* tree,
                                  HMC_SEG_SYMBOL* symbols, HMC_LM_PATH* path, int32_t* recogScore) {
  PathScorer scorer{tree, symbols, path};
  scorer.matrices = true;
  const int32_t lm = scorer.run(root);
  if (recogScore != nullptr) *recogScore = path->recogScore;
  return lm;
}

// Adds one matrix's cells to the caller's running sums. Nothing is averaged and no punishment is
// taken off, so that remains for the caller once all matrices are in.
void hmcMatrixPathLm(const void* /*context*/, int matrix, const HMC_EXPR_TREE* tree, HMC_SEG_SYMBOL* symbols,
                     HMC_LM_PATH* path, int64_t* total, long* relations) {
  PathScorer scorer{tree, symbols, path};
  scorer.total = *total;
  scorer.relations = *relations;
  scorer.matrix(matrix);
  *total = scorer.total;
  *relations = scorer.relations;
}

// Searches for a better reading and may rewrite the node codes. The beam must have room for
// HMC_LM_BEAM paths, as all of them are reset first; pathCount may be null.
int32_t hmcAdjustTreeByLm(const void* /*context*/, int root, HMC_EXPR_TREE* tree, HMC_SEG_SYMBOL* symbols,
                          HMC_LM_PATH* beam, int* pathCount) {
  BeamSearch search{tree, symbols, beam};
  return search.run(root, pathCount);
}

int32_t hmcLmIncludeMatrix(const void* /*context*/, int root, HMC_EXPR_TREE* tree, HMC_SEG_SYMBOL* symbols,
                           HMC_LM_PATH* beam, int* pathCount) {
  BeamSearch search{tree, symbols, beam};
  search.matrices = true;
  return search.run(root, pathCount);
}

// Continues a search already under way: count, reference and relations go in and come back
// updated. Unlike the full searches it does not reset the beam, rank it at the end or touch the
// tree, and pathCount must not be null.
void hmcMatrixLm(const void* /*context*/, int matrix, HMC_EXPR_TREE* tree, HMC_SEG_SYMBOL* symbols, HMC_LM_PATH* beam,
                 int* pathCount, int64_t* reference, long* relations) {
  BeamSearch search{tree, symbols, beam};
  search.count = *pathCount;
  search.reference = *reference;
  search.relations = *relations;
  search.matrix(matrix);
  *pathCount = search.count;
  *reference = search.reference;
  *relations = search.relations;
}

}  // extern "C"
