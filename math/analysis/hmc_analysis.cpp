// Structure analysis of a request: per hypothesis the tree and its candidates, then ranking, the
// grammar choice and the final corrections.
#include "math/analysis/hmc_analysis.h"

#include <cstring>
#include <utility>

#include "math/analysis/hmc_grammar.h"
#include "math/analysis/hmc_language_model.h"
#include "math/analysis/hmc_links.h"
#include "math/analysis/hmc_matrix.h"
#include "hmc_refine.h"
#include "math/analysis/hmc_relations.h"
#include "hmc_tree_builder.h"
#include "hmc_alike_symbols.h"

namespace {

// Caps how many beam paths of the matrix reading become candidates; the other paths are not
// written.
constexpr int kMatrixCandidates = 5;
// kSubstitutions counts singles and pairs together: 25 singles leave room for 35 pairs.
constexpr int kSingles = 25, kSubstitutions = 60, kLmCandidates = 15, kGrammarTried = 50;
// The share of bestSeg by which a segmentation score may fall short. With bestSeg 10000, a score
// of 6400 is 3600 below and exceeds the 3500 allowed by kReach. When a matrix was found, the final
// choice uses the tighter kMatrixReach.
constexpr double kReach = 0.35, kMatrixReach = 0.1;
// finalCorrections relies on kArcsin to kArctan being three consecutive codes: it tests the range
// and takes the offset 0, 1 or 2 as sine, cosine or tangent.
constexpr HMC_SYMBOL_CODE kSin = 0x4E01, kCos = 0x4E02, kTan = 0x4E03, kArcsin = 0x4E07, kArctan = 0x4E09;
constexpr HMC_SYMBOL_CODE kAsin = 0x4E29, kAcos = 0x4E30, kAtan = 0x4E31;

// A long horizontal line is read as the minus sign it is a wide form of: the stages of analysis find
// fraction bars, minus signs and their links by the minus sign alone, so a bar read as the long line
// lost its fraction (and came out as a bare "\frac"). Its top code becomes "-", which takes the place
// of a later "-" among its candidates.
void readLongLinesAsMinus(HMC_SEG_HYPOTHESIS* hyp) {
  for (int k = 0; k < hyp->symbolCount; ++k) {
    HMC_SEG_SYMBOL& s = hyp->symbols[k];
    if (s.codes[0] != HMC_CODE_LONG_LINE) continue;
    for (int c = 1; c < s.candidateCount && c < HMC_SEG_CANDIDATES; ++c)
      if (s.codes[c] == '-') {
        s.codes[c] = HMC_CODE_LONG_LINE;
        break;
      }
    // Scores stay at their ranks, so the minus takes over the long line's first score. Without a
    // "-" in the list, the long line's code is simply replaced.
    s.codes[0] = '-';
  }
}

// One confusable substitution: one symbol, or two for a double.
struct Substitution {
  // Extra distance relative to the symbol's first candidate, summed for a double; smaller ratios
  // come first. A single has -1 in the second symbol and candidate.
  double ratio;
  int symbol[2], candidate[2];
};

// Inserts before the first larger ratio; a full list loses its last entry, or the new one when it
// would be last.
void insertSorted(Substitution* list, int* count, int capacity, const Substitution& entry) {
  // Equal ratios go after those already listed, so ties keep their order of insertion: 0.2 put
  // into 0.1, 0.2, 0.3 lands at index 2.
  int at = 0;
  while (at < *count && list[at].ratio <= entry.ratio) ++at;
  if (*count == capacity) {
    if (at == capacity) return;
    --*count;
  }
  for (int k = *count; k > at; --k) list[k] = list[k - 1];
  list[at] = entry;
  ++*count;
}

// The state of one request. The tree and the text buffer are overwritten by each trial, so a
// reading lasts only once add has copied it into the list; rank and the grammar choice then work
// from that list.
struct Analyzer {
  HMC_INK_CONTEXT* ink;
  HMC_LATEX_RESULT* result;
  HMC_ENGINE* engine;
  HMC_CANDIDATE_LIST* list;
  HMC_EXPR_TREE* tree;
  HMC_ANALYSIS_WORK work;
  HMC_LM_PATH beam[HMC_LM_BEAM];
  HMC_SEG_HYPOTHESIS scratch;  // the hypothesis a trial clean-up may renumber
  char text[HMC_LATEX_BYTES];
  int16_t textLength = 0;

  HMC_SEG_SYMBOL* symbols(int h) { return ink->hypotheses[h].symbols; }

  // Writes the tree from root into text, normalised.
  void write(int h, int root, bool normalise = true) {
    // The counter is global, so it is reset here to keep one write from continuing the count of
    // the write before it.
    hmcOutputCounter = 0;
    if (root < 0) {
      std::memset(text, 0, sizeof text);
      textLength = 0;
      return;
    }
    textLength = static_cast<int16_t>(hmcWriteLatex(tree, symbols(h), root, text));
    if (normalise) hmcFixLatexScripts(text, &textLength);
  }

  // Copies the text, so callers may reuse their buffer at once. A full list ignores the new
  // candidate, and text longer than the buffer is cut to leave room for the terminator.
  void add(const char* latex, int32_t lm, int32_t recog, int32_t seg, int h) {
    const int n = list->count;
    if (n >= HMC_MAX_CANDIDATES) return;
    const size_t length = strnlen(latex, HMC_LATEX_BYTES - 1);
    std::memcpy(list->latex[n], latex, length);
    list->latex[n][length] = 0;
    list->lmScore[n] = lm;
    list->recogScore[n] = recog;
    list->segScore[n] = seg;
    list->hypothesis[n] = static_cast<int16_t>(h);
    list->count = n + 1;
  }

  // Puts a path's readings into the tree's nodes. A choice below 1, including the -1 of an unset
  // one, takes the symbol's first candidate.
  void codesFromPath(int h, const HMC_LM_PATH& path) {
    for (int i = 0; i < tree->symbolCount; ++i) {
      const int k = path.choice[i] < 1 ? 0 : path.choice[i];
      tree->nodes[i].code = static_cast<int16_t>(symbols(h)[i].codes[k]);
    }
  }

  // Scores the tree with a path that chooses no candidate (-1 throughout). A caller trying another
  // reading writes its codes into the nodes first, as substitutions does.
  int32_t scoreTree(int root, int h, int32_t* recog) {
    HMC_LM_PATH own{};
    std::memset(own.choice, -1, sizeof own.choice);
    return hmcGetPathScoreByLm(ink, root, tree, symbols(h), &own, recog);
  }

  void substitutions(int h, int root, int32_t recog, int32_t seg);
  void matrixPath(int h, int32_t* seg);
  bool generate(int h, int32_t seg);
  void rank();
  void finalCorrections(int h);
  void run(const HMC_RECT* itemBoxes, const HMC_SYMBOL_CODE* itemCodes, int32_t (*itemRelations)[128], int itemCount);
};

// Adds candidates in which one or two symbols are exchanged for look-alikes from their own lists.
// The tree's shape stays as it is; only node codes change, and each trial puts them back.
void Analyzer::substitutions(int h, int root, int32_t recog, int32_t seg) {
  HMC_SEG_SYMBOL* s = symbols(h);
  Substitution subs[kSubstitutions];
  int count = 0;
  for (int i = 0; i < tree->symbolCount; ++i) {
    const HMC_SYMBOL_CODE own = static_cast<HMC_SYMBOL_CODE>(tree->nodes[i].code);
    // Starts at rank 0 because the node may carry another code than the first candidate after the
    // language model's adjustment, so going back to the first is also a possible exchange.
    for (int c = 0; c < s[i].candidateCount && c < HMC_SEG_CANDIDATES; ++c) {
      const HMC_SYMBOL_CODE code = s[i].codes[c];
      // Asked in both orders, so a pair that is exchangeable in either direction counts.
      if (!hmcCanExchange(own, code) && !hmcCanExchange(code, own)) continue;
      // A first score of 0 would divide by zero, so the plain difference is used then. Otherwise
      // scores of 200 and 260 give (260 - 200) / 200 = 0.3.
      const double base = s[i].scores[0] == 0 ? 1.0 : s[i].scores[0];
      insertSorted(subs, &count, kSingles, {(s[i].scores[c] - static_cast<double>(s[i].scores[0])) / base, {i, -1}, {c, -1}});
    }
  }
  // Pairs are built from a copy, because inserting them into subs shifts the singles to other
  // places.
  Substitution singles[kSingles];
  const int singleCount = count;
  std::memcpy(singles, subs, sizeof(Substitution) * static_cast<size_t>(count));
  for (int a = 0; a < singleCount; ++a)
    for (int b = a + 1; b < singleCount && count < kSubstitutions; ++b) {
      // One symbol cannot take two readings at once.
      if (singles[a].symbol[0] == singles[b].symbol[0]) continue;
      insertSorted(subs, &count, kSubstitutions,
                   {singles[a].ratio + singles[b].ratio, {singles[a].symbol[0], singles[b].symbol[0]},
                    {singles[a].candidate[0], singles[b].candidate[0]}});
    }
  for (int k = 0; k < count; ++k) {
    const Substitution& sub = subs[k];
    int16_t saved[2] = {0, 0};
    // The codes are saved before they are overwritten; the loop ends at the -1 of a single.
    for (int m = 0; m < 2 && sub.symbol[m] >= 0; ++m) {
      saved[m] = tree->nodes[sub.symbol[m]].code;
      tree->nodes[sub.symbol[m]].code = static_cast<int16_t>(s[sub.symbol[m]].codes[sub.candidate[m]]);
    }
    int32_t r = recog;
    const int32_t lm = scoreTree(root, h, &r);
    write(h, root);
    // A double exchange pays 1000 in language score, which rank weighs by 0.8, so it stands 800
    // lower than the same scores would from a single.
    add(text, sub.symbol[1] >= 0 ? lm - 1000 : lm, r, seg, h);
    for (int m = 1; m >= 0; --m)
      if (sub.symbol[m] >= 0) tree->nodes[sub.symbol[m]].code = saved[m];
  }
}

// Reads the first hypothesis as a matrix and adds those candidates before generate builds the
// ordinary tree from the same symbols. Codes and first strokes are therefore saved on entry and
// restored at the end. A zero score is raised to 1 for the caller too.
void Analyzer::matrixPath(int h, int32_t* segScore) {
  HMC_SEG_HYPOTHESIS* hyp = &ink->hypotheses[h];
  const int n = tree->symbolCount;
  HMC_SYMBOL_CODE saved[HMC_MAX_SYMBOLS][HMC_SEG_CANDIDATES];
  int16_t firstStroke[HMC_MAX_SYMBOLS];
  for (int i = 0; i < n; ++i) {
    std::memcpy(saved[i], hyp->symbols[i].codes, sizeof saved[i]);
    firstStroke[i] = hyp->symbols[i].firstStroke;
  }
  const int root = hmcBuildTree(tree, hyp->symbols);
  hmcRefineMatrix(tree->nodes, static_cast<int16_t>(root), hyp, tree->boxes, ink);
  int pathCount = 0;
  hmcLmIncludeMatrix(ink, root, tree, hyp->symbols, beam, &pathCount);
  if (*segScore == 0) *segScore = 1;
  const int32_t seg = *segScore;
  HMC_LM_PATH own{};
  std::memset(own.choice, -1, sizeof own.choice);
  int32_t recog = 0;
  hmcGetMatrixPathScoreByLm(ink, root, tree, hyp->symbols, &own, &recog);
  write(h, root, false);
  // Raises the bar for later hypotheses as well as the matrix paths' own score. With seg 8000 it
  // becomes 13000, and a hypothesis more than 4550 below that, under 8450, is out of reach.
  list->bestSeg = seg + 5000;
  if (pathCount == 0) {
    // Without a path there is no language score to use, so a fixed one stands in, and the
    // segmentation score stays without the 5000 bonus.
    add(text, 100000, recog, seg, h);
  } else {
    for (int p = 0; p < pathCount && p < kMatrixCandidates; ++p) {
      codesFromPath(h, beam[p]);
      write(h, root);
      add(text, beam[p].lmScore, beam[p].recogScore, list->bestSeg, h);
    }
  }
  if (pathCount > 0) codesFromPath(h, beam[0]);
  for (int i = 0; i < n; ++i) {
    HMC_SEG_SYMBOL& s = hyp->symbols[i];
    // The marks are cleared so that the ordinary tree is built from symbols belonging to no
    // matrix; list->hasMatrix still records that one was found.
    s.matrixId = s.matrixRow = s.matrixColumn = -1;
    std::memcpy(s.codes, saved[i], sizeof saved[i]);
    // The fences were shielded from refinement by clearing firstStroke; the hypothesis keeps its
    // strokes for the tree path and the per-symbol report.
    s.firstStroke = firstStroke[i];
  }
}

// Adds the candidates of one hypothesis and tells whether the list grew. The first gets the matrix
// reading, the beam paths and substitutions; the second gets one extra reading adjusted by the
// language model; later ones get only their plain tree.
bool Analyzer::generate(int h, int32_t seg) {
  HMC_SEG_HYPOTHESIS* hyp = &ink->hypotheses[h];
  const int before = list->count;
  if (h == 0 && list->hasMatrix) matrixPath(h, &seg);
  int root = hmcBuildTree(tree, hyp->symbols);
  hmcRefineTree(tree->nodes, static_cast<int16_t>(root), hyp, tree->boxes, ink);
  int32_t recog = 0;
  int32_t lm = scoreTree(root, h, &recog);
  if (tree->overlapFlag) seg -= 1500;
  // run tests the reach before the overlap penalty, so this catches what the penalty pushes out.
  // With bestSeg 10000, a score of 7000 passes there, but 5500 after the penalty is 4500 short and
  // is dropped.
  if (h > 0 && list->bestSeg >= 1 && list->bestSeg - seg > kReach * list->bestSeg) return false;
  write(h, root);
  char treeText[HMC_LATEX_BYTES];
  std::memcpy(treeText, text, sizeof treeText);
  add(text, lm, recog, seg, h);
  tree->overlapFlag = 0;
  int pathCount = 0;
  if (h == 1) {
    hmcAdjustTreeByLm(ink, root, tree, hyp->symbols, beam, &pathCount);
    hmcRefineTree(tree->nodes, static_cast<int16_t>(root), hyp, tree->boxes, ink);
    lm = scoreTree(root, h, &recog);
    write(h, root);
    add(text, lm, recog, seg, h);
  }
  if (h == 0) {
    hmcAdjustTreeByLm(ink, root, tree, hyp->symbols, beam, &pathCount);
    // Zero means "not set" in bestSeg, so the score is lifted to 1 before it may be stored there.
    // A value set by the matrix path is kept.
    if (seg == 0) seg = 1;
    if (list->bestSeg == 0) list->bestSeg = seg;
    if (pathCount == 0) {
      add(treeText, 100000, recog, seg, h);
    } else {
      for (int p = 0; p < pathCount && p < kLmCandidates; ++p) {
        codesFromPath(h, beam[p]);
        write(h, root);
        add(text, beam[p].lmScore, beam[p].recogScore, seg, h);
      }
      // The loop left the last path's codes in the nodes; the best path's are put back before the
      // refinement and the substitutions build on them.
      codesFromPath(h, beam[0]);
    }
    hmcRefineTree(tree->nodes, static_cast<int16_t>(root), hyp, tree->boxes, ink);
    lm = scoreTree(root, h, &recog);
    write(h, root);
    add(text, lm, recog, seg, h);
    substitutions(h, root, recog, seg);
  }
  return list->count > before;
}

// Orders the candidates by falling total. The recognition score counts against a candidate:
// language 1000, segmentation 2000 and recognition 500 give 800 + 2400 - 200 = 3000.
void Analyzer::rank() {
  HMC_CANDIDATE_LIST& l = *list;
  const int n = l.count;
  for (int k = 0; k < n; ++k) l.total[k] = 0.8 * l.lmScore[k] + 1.2 * l.segScore[k] - 0.4 * l.recogScore[k];
  char swapText[HMC_LATEX_BYTES];
  for (int pass = 0; pass + 1 < n; ++pass)
    for (int k = 0; k + 1 < n - pass; ++k) {
      // Only a strictly smaller total moves down, so among equals the candidate added first stays
      // ahead. Every parallel array must be swapped together, or texts and scores would part.
      if (!(l.total[k] < l.total[k + 1])) continue;
      std::memcpy(swapText, l.latex[k], sizeof swapText);
      std::memcpy(l.latex[k], l.latex[k + 1], sizeof swapText);
      std::memcpy(l.latex[k + 1], swapText, sizeof swapText);
      std::swap(l.total[k], l.total[k + 1]);
      std::swap(l.lmScore[k], l.lmScore[k + 1]);
      std::swap(l.recogScore[k], l.recogScore[k + 1]);
      std::swap(l.segScore[k], l.segScore[k + 1]);
      std::swap(l.hypothesis[k], l.hypothesis[k + 1]);
    }
}

// Changes the answer's text and the chosen hypothesis's symbols together, so that the two keep
// describing the same formula. Symbols merged away are only marked in the first step and removed
// in the second, before the last step walks the list.
void Analyzer::finalCorrections(int h) {
  HMC_SEG_HYPOTHESIS& hyp = ink->hypotheses[h];
  char* latex = result->latex[0];
  // 1. An "a" written before sin, cos or tan is the inverse function.
  for (int k = 0; k + 1 < hyp.symbolCount;) {
    HMC_SEG_SYMBOL &a = hyp.symbols[k], &f = hyp.symbols[k + 1];
    if (f.centreX > a.centreX && a.codes[0] == 'a' && (f.codes[0] == kSin || f.codes[0] == kCos || f.codes[0] == kTan)) {
      const char* word = f.codes[0] == kSin ? "a\\sin" : f.codes[0] == kCos ? "a\\cos" : "a\\tan";
      char* at = std::strstr(latex, word);
      // A letter after the five characters means a longer command, so in "a\sinh" the match is
      // passed over and the search goes on.
      while (at != nullptr && ((at[5] >= 'a' && at[5] <= 'z') || (at[5] >= 'A' && at[5] <= 'Z')))
        at = std::strstr(at + 1, word);
      if (at != nullptr) {
        // Both spellings take five characters, so "a\sin" becomes "\asin" in place and nothing
        // after it moves.
        at[0] = '\\';
        at[1] = 'a';
        std::memcpy(at + 2, word + 2, 3);
        a.codes[0] = f.codes[0] == kSin ? kAsin : f.codes[0] == kCos ? kAcos : kAtan;
        a.centreX = static_cast<int16_t>((a.centreX + f.centreX) / 2);
        a.centreY = static_cast<int16_t>((a.centreY + f.centreY) / 2);
        a.lastStroke = f.lastStroke;
        // Marks the function symbol for the compaction below; its strokes and half of its centre
        // have gone to the "a".
        f.candidateCount = -1;
        // The two are one output symbol now: later output positions move down by one.
        for (int s = 0; s < hyp.symbolCount; ++s)
          if (s != k + 1 && hyp.symbols[s].outputIndex > f.outputIndex) --hyp.symbols[s].outputIndex;
        k += 2;
        continue;
      }
    }
    ++k;
  }
  // 2. Compaction.
  int kept = 0;
  for (int k = 0; k < hyp.symbolCount; ++k) {
    const HMC_SEG_SYMBOL& s = hyp.symbols[k];
    if (s.candidateCount == -1) continue;
    HMC_SEG_SYMBOL& d = hyp.symbols[kept];
    // A symbol already in its place is left alone, which also avoids a memcpy onto itself.
    if (kept != k) {
      d.centreX = s.centreX;
      d.centreY = s.centreY;
      d.firstStroke = s.firstStroke;
      d.lastStroke = s.lastStroke;
      d.candidateCount = s.candidateCount;
      std::memcpy(d.codes, s.codes, 8 * sizeof d.codes[0]);
      std::memcpy(d.scores, s.scores, 8 * sizeof d.scores[0]);
      // Output positions follow the text, not the order of the symbols (a fraction's bar is written
      // first, earlier items come last): each symbol keeps its own.
      d.outputIndex = s.outputIndex;
    }
    ++kept;
  }
  hyp.symbolCount = static_cast<int16_t>(kept);
  // 3. A narrow arc function is the short form.
  for (int k = 0; k < hyp.symbolCount; ++k) {
    HMC_SEG_SYMBOL& s = hyp.symbols[k];
    // Symbols without strokes of their own have no box to measure and keep their long form.
    if (s.codes[0] < kArcsin || s.codes[0] > kArctan || s.firstStroke < 0) continue;
    // An inverted box, with left beyond right and top beyond bottom, so that the first stroke
    // joined to it sets all four sides.
    HMC_RECT box = {0x7FFF, static_cast<int16_t>(0x8000), 0x7FFF, static_cast<int16_t>(0x8000)};
    for (int t = s.firstStroke; t <= s.lastStroke && t < ink->strokeCount; ++t) {
      const HMC_STROKE& st = ink->strokes[t];
      hmcUnion(&box, HMC_RECT{st.left, st.right, st.top, st.bottom});
    }
    // At a height of 50 the limit is 138: a width of 130 gives the short form, 140 keeps the long
    // one.
    if (!(box.right - box.left + 1 < 2.76 * (box.bottom - box.top + 1))) continue;
    const int which = s.codes[0] - kArcsin;
    s.codes[0] = which == 0 ? kAsin : which == 1 ? kAcos : kAtan;
    const char* word = which == 0 ? "\\arcsin" : which == 1 ? "\\arccos" : "\\arctan";
    // Drops the "rc": the tail from the fifth character moves two places left, turning "\arcsin"
    // into "\asin". The ranges overlap, hence memmove, and the extra byte carries the terminator.
    if (char* at = std::strstr(latex, word)) std::memmove(at + 2, at + 4, std::strlen(at + 4) + 1);
  }
  result->count = 1;
}

// Takes each hypothesis through symbol repairs, relations, links and generate, then ranks all
// candidates together and corrects the chosen one. The repairs come first because they change the
// codes and the number of symbols that the later stages read.
void Analyzer::run(const HMC_RECT* itemBoxes, const HMC_SYMBOL_CODE* itemCodes, int32_t (*itemRelations)[128],
                   int itemCount) {
  std::memset(result->latex, 0, sizeof result->latex);
  for (int k = 0; k < HMC_MAX_CANDIDATES; ++k) list->latex[k][0] = 0;
  list->count = 0;
  list->bestSeg = 0;
  list->hasMatrix = 0;
  const SGM_REL* model = hmcEngineRelationModel(engine);
  const int hypotheses = ink->hypothesisCount < int{HMC_MAX_HYPOTHESES} ? ink->hypothesisCount : int{HMC_MAX_HYPOTHESES};
  // A request without strokes (only earlier items) still divides by one stroke.
  const int strokes = ink->strokeCount > 0 ? ink->strokeCount : 1;
  // Dividing by the stroke count makes this a score per stroke: 90000 over 9 strokes gives 10000.
  auto segScoreOf = [&](int h) { return static_cast<int32_t>(ink->hypotheses[h].score / strokes); };
  for (int h = 0; h < hypotheses; ++h) {
    HMC_SEG_HYPOTHESIS* hyp = &ink->hypotheses[h];
    hmc_analysis_alike::oneKeepsItsFoot(hyp, *ink);
    hmcAppendEditItems(tree, hyp, engine, itemBoxes, itemCodes, itemRelations, itemCount);
    // Read only now, since the foot rule may remove symbols and the earlier items may add some. An
    // empty or overfull hypothesis ends the whole request without an answer.
    const int n = hyp->symbolCount;
    if (n <= 0 || n > HMC_MAX_SYMBOLS) {
      result->count = 0;
      return;
    }
    // Must come before letterAfterAMinus, which looks for "-" as the first code and would
    // otherwise miss a minus read as a long line.
    readLongLinesAsMinus(hyp);
    hmc_analysis_alike::letterAfterAMinus(hyp);
    hmc_analysis_alike::readAlikeDigitsAlike(hyp, *ink);
    hmcPrepareTree(tree, hyp, ink, h, &work);
    hmcSpatialRelations(tree, &work, model, HMC_REL_PASSES_ALL);
    // Detection takes back the mark of the first hypothesis also when it is too short to search, so
    // that a formula of one or two symbols is never taken for a matrix.
    if (hyp->symbols[0].matrixId == 0) hmcDetectMatrices(tree, hyp, &work, ink);
    hmcNeighbourLinks(tree, &work, HMC_LINK_REPAIRS_ALL);
    for (int k = 0; k < n; ++k) tree->boxes[k] = work.savedBoxes[k];
    for (int k = 0; k < n; ++k)
      if (hyp->symbols[k].matrixId >= 0) list->hasMatrix = 1;
    if (generate(h, segScoreOf(h))) result->hypothesisIndex[h] = static_cast<int16_t>(h);
    if (h + 1 >= hypotheses) break;
    // Stops at the first hypothesis out of reach; those after it are not tried.
    if (list->bestSeg >= 1 && list->bestSeg - segScoreOf(h + 1) > kReach * list->bestSeg) break;
  }
  rank();
  // Stays at the top-ranked candidate when none of those tried passes both the grammar and the
  // reach.
  int chosen = 0;
  const double reach = list->hasMatrix ? kMatrixReach : kReach;
  for (int k = 0; k < list->count && k < kGrammarTried; ++k) {
    char copy[HMC_LATEX_BYTES];
    // Merging works on copies of text and hypothesis, so a rejected trial leaves both untouched;
    // the chosen candidate is merged again for real below.
    std::memcpy(copy, list->latex[k], sizeof copy);
    int16_t length = static_cast<int16_t>(std::strlen(copy));
    scratch = ink->hypotheses[list->hypothesis[k]];
    hmcMergeFunctionWords(copy, &length, &scratch);
    // The share of the best segmentation score this candidate gives up: 8000 against 13000 loses
    // about 0.38, too much for either reach.
    const double loss =
        list->bestSeg != 0 ? static_cast<double>(list->bestSeg - list->segScore[k]) / list->bestSeg : 0.0;
    if (hmcIsCorrectExpression(copy) && loss < reach) {
      chosen = k;
      break;
    }
  }
  if (list->count == 0) {
    result->count = 0;
    return;
  }
  const int h = list->hypothesis[chosen];
  std::memcpy(result->latex[0], list->latex[chosen], HMC_LATEX_BYTES);
  int16_t length = static_cast<int16_t>(std::strlen(result->latex[0]));
  hmcMergeFunctionWords(result->latex[0], &length, &ink->hypotheses[h]);
  result->hypothesisIndex[0] = static_cast<int16_t>(h);
  finalCorrections(h);
  // The answer is valid LaTeX even when a fence found no partner. Only the answer: the candidates
  // were ranked and checked as the tree wrote them.
  for (int c = 0; c < result->count && c < static_cast<int>(sizeof result->latex / sizeof result->latex[0]); ++c) {
    int16_t n = static_cast<int16_t>(strnlen(result->latex[c], HMC_LATEX_BYTES - 1));
    hmcBalanceFences(result->latex[c], &n);
  }
}

}  // namespace

extern "C" {

// The caller supplies the candidate list and can read the ranked candidates from it after the
// call. Nothing is carried over from an earlier request in that list, as run resets its count and
// flags.
void hmcAnalysisWithList(HMC_INK_CONTEXT* ink, HMC_LATEX_RESULT* result, HMC_ENGINE* engine,
                         const HMC_RECT* itemBoxes, const HMC_SYMBOL_CODE* itemCodes, int32_t (*itemRelations)[128],
                         int itemCount, HMC_CANDIDATE_LIST* list) {
  // The working storage is large for a stack frame; one per process, as the analysis is not reentrant.
  static Analyzer a;
  a.ink = ink;
  a.result = result;
  a.engine = engine;
  a.list = list;
  a.tree = hmcEngineTree(engine);
  a.run(itemBoxes, itemCodes, itemRelations, itemCount);
}

void hmcAnalysis(HMC_INK_CONTEXT* ink, HMC_LATEX_RESULT* result, HMC_ENGINE* engine, const HMC_RECT* itemBoxes,
                 const HMC_SYMBOL_CODE* itemCodes, int32_t (*itemRelations)[128], int itemCount) {
  // Static like the analyzer, so it is shared between calls and overwritten by the next one.
  static HMC_CANDIDATE_LIST list;
  hmcAnalysisWithList(ink, result, engine, itemBoxes, itemCodes, itemRelations, itemCount, &list);
}

}  // extern "C"
