// The LaTeX writer and the script clean-up.
#include "math/analysis/hmc_latex_writer.h"

#include <cstring>

#include "math/core/hmc_vocabulary.h"

// Turns an expression tree into LaTeX and then repairs that text in place. hmcWriteLatex walks the
// tree from a given node, appends to a bounded buffer and stamps each visited symbol with the next
// value of hmcOutputCounter, which it continues without resetting. The other three functions work
// on the finished text and its 16-bit length: one joins letters into function words and shifts the
// symbol numbers to match, one dissolves or corrects scripts, and one pairs fences group by group.
// All of them rely on a terminated text in a buffer of HMC_LATEX_BYTES.
int hmcOutputCounter = 0;

namespace {

using Code = HMC_SYMBOL_CODE;

// Text of at most 511 characters; appends beyond that are cut off.
struct Out {
  // Borrowed buffer of HMC_LATEX_BYTES, used both for the caller's destination and for a local
  // copy in hmcBalanceFences.
  char* text;
  // Characters written so far, without the terminator.
  int length = 0;
  void put(const char* s, int n) {
    // One byte stays reserved for the terminator. The cut is by characters, so it can fall inside
    // a command; hmcBalanceFences drops a fence that lost its delimiter this way.
    if (n > HMC_LATEX_BYTES - 1 - length) n = HMC_LATEX_BYTES - 1 - length;
    if (n <= 0) return;
    std::memcpy(text + length, s, static_cast<size_t>(n));
    length += n;
    text[length] = '\0';
  }
  void put(const char* s) { put(s, static_cast<int>(std::strlen(s))); }
  // A count of zero or less writes nothing, which lets the matrix code pass column differences
  // without checking them.
  void repeat(const char* s, int times) {
    for (int k = 0; k < times; ++k) put(s);
  }
};

// Linear search of the code table; a record whose text has length zero counts as absent.
bool inWriterTable(Code code) {
  for (const HMC_CODE_LATEX& record : codeLatexTable)
    if (record.code == code && record.length > 0) return true;
  return false;
}

// Recursive writer over a borrowed tree. It changes only the symbols' outputIndex, and tree nodes
// and symbols share one index.
class Writer {
 public:
  Writer(const HMC_EXPR_TREE* tree, HMC_SEG_SYMBOL* symbols) : t_(tree), s_(symbols) {}

  // The text of node (with the rest of its baseline) appended to out.
  void node(int a, Out& out) {
    // A negative index is the end of a baseline or a missing child, and a node with a negative
    // state is skipped together with everything hanging from it.
    if (a < 0 || t_->nodeStates[a] < 0) return;
    // The number is taken before any child is written, so a fraction bar comes before its
    // numerator, and the numerator before the denominator. hmcMergeFunctionWords depends on
    // numbers that rise along the text.
    s_[a].outputIndex = static_cast<int16_t>(hmcOutputCounter++);
    const HMC_TREE_NODE& n = t_->nodes[a];
    const Code m = static_cast<Code>(n.code);
    const bool up = n.upper >= 0, low = n.lower >= 0;
    // Set by the branches that leave their scripts to the common code at the end. The others place
    // upper and lower themselves, and would write them twice if they set it.
    bool scripts = false;
    auto group = [&](const char* open, int child) {
      out.put(open);
      node(child, out);
      out.put("}");
    };
    auto bigOperator = [](Code c) {
      return c == 0x220F || c == 0x2211 || c == 0x222B || c == 0x222E || c == 0x4E12 || c == 0x4E13 || c == 0x4E19;
    };
    // The order of the tests matters: a dash with both parts is a fraction, with only a lower part
    // an overline, and with neither it falls through to the plain symbol. Likewise a bracket is
    // tried as a matrix before it is written as an ordinary fence.
    if (m == 0x2D && up && low) {
      group("\\frac{", n.upper);
      group("{", n.lower);
    } else if (m == 0x2D && low) {
      group("\\overline{", n.lower);
    } else if ((m == '[' || m == '(' || m == '|' || m == 0x2016) && n.firstCell >= 0 && n.closingFence >= 0 &&
               s_[a].matrixId >= 0) {
      matrix(a, out);
    } else if (m == 0x2E && low && !up) {
      group("\\dot{", n.lower);
    } else if (m == '{' && n.firstCell >= 0 && s_[a].matrixId >= 0) {
      system(a, out);
    } else if ((m == 0x2190 || m == 0x2192) && low && !up) {
      group(m == 0x2190 ? "\\overleftarrow{" : "\\overrightarrow{", n.lower);
    } else if (m == 0x2312 && low && !up) {
      group("\\wideparen{", n.lower);
    } else if (m == 0x221A && low) {
      out.put("\\sqrt");
      if (n.degree >= 0) {
        out.put("[");
        node(n.degree, out);
        out.put("]");
      }
      group("{", n.lower);
      if (up) group("^{", n.upper);
    } else if (bigOperator(m) && (up || low)) {
      symbol(m, out);
      if (low) group("_{", n.lower);
      if (up) group("^{", n.upper);
    } else if (m == '(' || m == '[' || m == '{') {
      out.put(m == '(' ? "\\left(" : (m == '[' ? "\\left[" : "\\left\\{"));
      scripts = true;
    } else if (m == ')' || m == ']' || m == '}') {
      out.put(m == ')' ? "\\right)" : (m == ']' ? "\\right]" : "\\right\\}"));
      scripts = true;
    } else {
      symbol(m, out);
      // The space keeps a command from fusing with a following letter, as in "\alpha x". With a
      // script the underscore or caret already ends the command, and at the end of a baseline
      // nothing follows.
      if (m > 0x22 && m != 0x5000 && inWriterTable(m) && !up && !low && n.next >= 0 && m != 0x4E28) out.put(" ");
      scripts = true;
    }
    if (scripts) {
      if (low) group("_{", n.lower);
      if (up) group("^{", n.upper);
    }
    // The rest of the baseline comes last, after this symbol's scripts and parts, and recurses
    // once per symbol.
    node(n.next, out);
  }

 private:
  static void symbol(Code m, Out& out) {
    // hmcWriteSymbol must fit its text in these 32 bytes. The length it returns, not a terminator,
    // decides how much is appended.
    char text[32];
    out.put(text, hmcWriteSymbol(m, text));
  }

  // The largest column of the matrix that a's symbol belongs to.
  int lastColumn(int a) const {
    // Columns count from zero, so a matrix with one column gives 0 and its rows get no padding.
    int c = 0;
    for (int k = 0; k < t_->symbolCount; ++k)
      if (s_[k].matrixId == s_[a].matrixId && s_[k].matrixColumn > c) c = s_[k].matrixColumn;
    return c;
  }

  void matrix(int a, Out& out) {
    const HMC_TREE_NODE& n = t_->nodes[a];
    const Code m = static_cast<Code>(n.code);
    const int last = lastColumn(a);
    out.put("\\left");
    out.put(m == 0x2016 ? "\\|" : (m == '(' ? "(" : (m == '[' ? "[" : "|")));
    out.put("\\begin{matrix}");
    int previous = -1;
    // Each element once: a cycle in nextCell would otherwise never end.
    for (int e = n.firstCell, steps = 0; e >= 0 && steps < HMC_MAX_SYMBOLS; e = t_->nodes[e].nextCell, ++steps) {
      const HMC_TREE_NODE& cell = t_->nodes[e];
      if (previous < 0) {
        out.repeat(" &", cell.column);
      } else if (cell.row == t_->nodes[previous].row) {
        out.put("&");
        out.repeat(" &", cell.column - t_->nodes[previous].column - 1);
      } else {
        // Pads the finished row up to the last column before the line break; the same padding
        // after the loop serves the final row.
        out.repeat("& ", last - t_->nodes[previous].column);
        out.put("\\\\");
        out.repeat(" &", cell.column);
      }
      out.put(" ");
      node(e, out);
      out.put(" ");
      previous = e;
    }
    if (previous >= 0) out.repeat("& ", last - t_->nodes[previous].column);
    out.put("\\end{matrix}\\right");
    // The closing delimiter is derived from the opening fence's code; the closing fence's own node
    // is not read here.
    out.put(m == 0x2016 ? "\\|" : (m == '(' ? ")" : (m == '[' ? "]" : "|")));
    // Scripts belong inside this method because node() leaves them out for a matrix. The upper one
    // is written, and therefore numbered, before the lower one, unlike in node().
    if (n.upper >= 0) {
      out.put("^{");
      node(n.upper, out);
      out.put("}");
    }
    if (n.lower >= 0) {
      out.put("_{");
      node(n.lower, out);
      out.put("}");
    }
  }

  // Cells of one row are set apart by three control spaces, and a change of row starts a new line.
  void system(int a, Out& out) {
    out.put("\\begin{equation}\\left\\{");
    int previous = -1;
    for (int e = t_->nodes[a].firstCell, steps = 0; e >= 0 && steps < HMC_MAX_SYMBOLS;
         e = t_->nodes[e].nextCell, ++steps) {
      if (previous >= 0) out.put(t_->nodes[e].row == t_->nodes[previous].row ? "\\ \\ \\ " : "\\\\");
      out.put(" ");
      node(e, out);
      out.put(" ");
      previous = e;
    }
    // The invisible "\right." gives the opening "\left\{" the partner that LaTeX demands.
    out.put("\\\\ \\right.\\end{equation}");
  }

  const HMC_EXPR_TREE* t_;
  HMC_SEG_SYMBOL* s_;
};

using hmc_vocab::isAsciiLetter;
bool startsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }
// Here end is exclusive: the suffix must finish just before text[end]. The length test keeps the
// comparison from starting before the text.
bool endsWith(const char* text, int end, const char* suffix) {
  const int n = static_cast<int>(std::strlen(suffix));
  return end >= n && std::strncmp(text + end - n, suffix, static_cast<size_t>(n)) == 0;
}

// Index of the brace closing the group opened at open, or -1.
int closingBrace(const char* text, int length, int open) {
  int depth = 0;
  for (int k = open; k < length; ++k) {
    // Skips the escaped character, so "\{" and "\}" do not change the depth.
    if (text[k] == '\\') {
      ++k;
      continue;
    }
    if (text[k] == '{') ++depth;
    if (text[k] == '}' && --depth == 0) return k;
  }
  return -1;
}

void erase(char* text, int* length, int at, int count) {
  // The extra byte moves the terminator along with the tail.
  std::memmove(text + at, text + at + count, static_cast<size_t>(*length - at - count + 1));
  *length -= count;
}

// Replaces count characters at `at` with the shorter or equal text with.
void replace(char* text, int* length, int at, int count, const char* with) {
  const int n = static_cast<int>(std::strlen(with));
  // Writing first is fine because the new text never reaches past the replaced characters; the
  // surplus is then removed.
  std::memcpy(text + at, with, static_cast<size_t>(n));
  if (count > n) erase(text, length, at + n, count - n);
}

// Letters of a function word as written: each pattern character is a set of accepted characters.
bool spells(const char* text, const char* const* pattern, int count) {
  // The terminator needs its own test, because strchr finds '\0' at the end of any pattern and
  // would accept it as a letter. Stopping there also keeps the loop inside the text.
  for (int k = 0; k < count; ++k)
    if (text[k] == '\0' || std::strchr(pattern[k], text[k]) == nullptr) return false;
  return true;
}

// The text being rewritten together with the hypothesis whose symbol numbers must follow each
// replacement. Both are borrowed; length is a working copy that the caller stores back.
struct Merge {
  char* text;
  int length;
  HMC_SEG_HYPOTHESIS* hyp;

  // Replaces count characters at `at` with with; false (nothing done) when the text would grow
  // beyond 511 characters.
  bool put(int at, int count, const char* with) {
    const int n = static_cast<int>(std::strlen(with));
    if (length - count + n > HMC_LATEX_BYTES - 1) return false;
    // The tail moves before the new word is copied, since a longer word would otherwise overwrite
    // it.
    std::memmove(text + at + n, text + at + count, static_cast<size_t>(length - at - count + 1));
    std::memcpy(text + at, with, static_cast<size_t>(n));
    length += n - count;
    return true;
  }
  // The m output symbols from k on become symbol k.
  void renumber(int k, int m) const {
    // With k = 2 and m = 3, numbers 3 and 4 become 2, and 5 becomes 3. Smaller numbers stay as
    // they are.
    for (int s = 0; s < hyp->symbolCount && s < HMC_MAX_SYMBOLS; ++s) {
      int16_t& index = hyp->symbols[s].outputIndex;
      if (index >= k + 1 && index <= k + m - 1) index = static_cast<int16_t>(k);
      else if (index > k + m - 1) index = static_cast<int16_t>(index - (m - 1));
    }
  }
  // The pattern at position i: the characters it covers, its replacement and its symbol count.
  bool match(int i, int* covered, const char** with, int* symbols) const;
};

bool isAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// The first pattern that fits wins, so longer words come first: the arc and hyperbolic forms
// before plain sin, and liminf and limsup before lim, inf and sup. The match only reports what to
// replace; put() may still refuse it for lack of room.
bool Merge::match(int i, int* covered, const char** with, int* symbols) const {
  const char* at = text + i;
  auto take = [&](int n, const char* w, int m) {
    *covered = n;
    *with = w;
    *symbols = m;
    return true;
  };
  // Each ellipsis grows the text by four characters, and is replaced only while the text is
  // shorter than 250.
  if (length < 250 && startsWith(at, "...")) return take(3, "\\ldots ", 3);
  static const char* const kHyperbolic[][2] = {
      {"\\sin h", "\\sinh "}, {"\\cos h", "\\cosh "}, {"\\cot h", "\\coth "}, {"\\tan h", "\\tanh "}};
  for (const auto& h : kHyperbolic)
    if (startsWith(at, h[0])) return take(6, h[1], 2);
  static const char* const kArc[][2] = {{"\\sin", "\\arcsin"}, {"\\cos", "\\arccos"}, {"\\tan", "\\arctan"}};
  for (const auto& a : kArc) {
    // The next character must not be a letter or digit, so "\arc\sin" is not taken when it merely
    // begins a longer run. The two commands count as two symbols; in the next test the letters a,
    // r, c and the command count as four.
    if (startsWith(at, "\\arc") && startsWith(at + 4, a[0]) && !isAlnum(at[8])) return take(8, a[1], 2);
    if ((startsWith(at, "arc") || startsWith(at, "arC")) && startsWith(at + 3, a[0]) && !isAlnum(at[7]))
      return take(7, a[1], 4);
  }
  // Letter variants: a capital for a small letter, 0 for o, 1 for l.
  static const char* const kSin[] = {"Ss", "i", "n"};
  static const char* const kCos[] = {"Cc", "oO0", "Ss"};
  static const char* const kCot[] = {"Cc", "oO0", "t"};
  static const char* const kTan[] = {"t", "a", "n"};
  static const char* const kArcPrefix[] = {"a", "r", "cC"};
  if (spells(at, kArcPrefix, 3)) {
    if (spells(at + 3, kSin, 3)) return take(6, "\\arcsin ", 6);
    if (spells(at + 3, kCos, 3)) return take(6, "\\arccos ", 6);
    if (spells(at + 3, kTan, 3)) return take(6, "\\arctan ", 6);
  }
  if (startsWith(at, "liminf")) return take(6, "\\liminf ", 6);
  if (startsWith(at, "limsup")) return take(6, "\\limsup ", 6);
  const struct {
    const char* const* letters;
    const char* word;
    const char* hyperbolic;
  } kTrig[] = {{kSin, "\\sin ", "\\sinh "}, {kCos, "\\cos ", "\\cosh "}, {kCot, "\\cot ", "\\coth "},
               {kTan, "\\tan ", "\\tanh "}};
  // Tried before the plain words below, which would otherwise take "sin" out of "sinh" and leave
  // the h behind.
  for (const auto& w : kTrig)
    if (spells(at, w.letters, 3) && at[3] == 'h') return take(4, w.hyperbolic, 4);
  static const char* const kArg[] = {"a", "r", "g"};
  static const char* const kSup[] = {"Ss", "Uu", "Pp"};
  static const char* const kInf[] = {"i", "n", "f"};
  static const char* const kLim[] = {"l1", "i", "m"};
  static const char* const kLog[] = {"l", "oO0", "g"};
  static const char* const kMin[] = {"m", "i", "n"};
  static const char* const kMax[] = {"m", "a", "xX"};
  const struct {
    const char* const* letters;
    const char* word;
  } kWords[] = {{kArg, "\\arg "}, {kSin, "\\sin "}, {kCos, "\\cos "}, {kTan, "\\tan "}, {kCot, "\\cot "},
                {kSup, "\\sup "}, {kInf, "\\inf "}, {kLim, "\\lim "}, {kLog, "\\log "}, {kMin, "\\min "},
                {kMax, "\\max "}};
  // The sets absorb look-alike readings: "1im" becomes "\lim " and "C0S" becomes "\cos ".
  for (const auto& w : kWords)
    if (spells(at, w.letters, 3)) return take(3, w.word, 3);
  // The plus stands for a t only at the start or where no letter, digit or closing parenthesis
  // precedes it, so "x+an" stays a sum. Testing i == 0 first keeps at[-1] inside the text.
  if (startsWith(at, "+an") && (i == 0 || (!isAlnum(at[-1]) && at[-1] != ')'))) return take(3, "\\tan ", 3);
  // Directly inside a subscript, as in "_{1n}", the pair is left alone as an index.
  if ((startsWith(at, "ln") || startsWith(at, "1n")) && !(i >= 2 && at[-2] == '_')) return take(2, "\\ln ", 2);
  if (startsWith(at, "ma\\times")) return take(8, "\\max", 3);
  return false;
}

// The fences of a text and the brace groups they sit in, for pairing \left with \right.
struct FenceScan {
  enum { kMax = HMC_LATEX_BYTES };
  struct Fence {
    int at = 0;        // where "\left" or "\right" starts
    int name = 0;      // 5 ("\left") or 6 ("\right")
    int length = 0;    // with its delimiter
    bool lone = false;  // no partner in its group
  };
  struct Group {
    int start = 0, end = 0;  // first character inside, and the closing brace (or the end of the text)
    int missingLeft = 0, missingRight = 0;
  };
  Fence fences[kMax];
  Group groups[kMax];
  int fenceCount = 0, groupCount = 0;

  // One pass from left to right with two stacks, open groups and unpaired \left fences. A \right
  // pairs only with the latest \left of its own brace group, because LaTeX does not let a pair
  // cross a group's edge. Results are appended, so both counts must be zero on entry.
  void scan(const char* text, int length) {
    int open[kMax];       // groups not yet closed, innermost last
    int lefts[kMax];      // \left not yet paired, latest last
    int leftGroup[kMax];  // the group of each
    int depth = 0, leftCount = 0;
    // Group 0 is the whole text. It is never closed by a brace, only by the final loop.
    groups[groupCount++] = Group{0, length, 0, 0};
    open[depth++] = 0;
    auto close = [&](int g, int end) {
      groups[g].end = end;
      // Inner groups are closed first, so the entries of this group lie on top of the stack; those
      // of outer groups stay and can still find a partner.
      while (leftCount > 0 && leftGroup[leftCount - 1] == g) {
        fences[lefts[--leftCount]].lone = true;
        ++groups[g].missingRight;
      }
    };
    for (int i = 0; i < length;) {
      const char c = text[i];
      if (c == '{' && groupCount < kMax) {
        groups[groupCount] = Group{i + 1, length, 0, 0};
        open[depth++] = groupCount++;
        ++i;
        continue;
      }
      // At depth 1 no group is open, so a stray closing brace is passed over as an ordinary
      // character.
      if (c == '}' && depth > 1) {
        close(open[--depth], i);
        ++i;
        continue;
      }
      if (c != '\\') {
        ++i;
        continue;
      }
      int j = i + 1;
      while (j < length && isAsciiLetter(text[j])) ++j;
      if (j == i + 1) {  // an escaped character such as \{ or \\, or a lone backslash at the end
        i += i + 1 < length ? 2 : 1;
        continue;
      }
      const int name = j - i;
      // The whole command name was measured first, so "\leftarrow", ten characters long, is not
      // mistaken for "\left".
      const bool left = name == 5 && std::strncmp(text + i, "\\left", 5) == 0;
      const bool right = name == 6 && std::strncmp(text + i, "\\right", 6) == 0;
      if (!left && !right) {
        i = j;
        continue;
      }
      // The delimiter: one character, an escaped one (\{ \|) or a command (\langle).
      int end = j;
      if (j < length && text[j] == '\\') {
        end = j + 1;
        while (end < length && isAsciiLetter(text[end])) ++end;
        if (end == j + 1 && end < length) ++end;
      } else if (j < length) {
        end = j + 1;
      }
      const int f = fenceCount++;
      fences[f] = Fence{i, name, end - i, false};
      const int g = open[depth - 1];
      if (end == j) {
        fences[f].lone = true;  // cut off before its delimiter: dropped, never paired
      } else if (left) {
        lefts[leftCount] = f;
        leftGroup[leftCount++] = g;
      } else if (leftCount > 0 && leftGroup[leftCount - 1] == g) {
        --leftCount;
      } else {
        fences[f].lone = true;
        ++groups[g].missingLeft;
      }
      // Continuing after the delimiter keeps a brace used as one from opening or closing a group.
      i = end;
    }
    while (depth > 0) close(open[--depth], length);
  }
};

}  // namespace

extern "C" {

// Scans the text once, keeping k in step with the symbols passed, and replaces each recognised
// word as one symbol. The text may grow, so its buffer must hold HMC_LATEX_BYTES; a word that no
// longer fits stays spelled out.
void hmcMergeFunctionWords(char* text, int16_t* length16, HMC_SEG_HYPOTHESIS* hypothesis) {
  Merge m{text, *length16, hypothesis};
  int k = 0;  // the output symbol the position belongs to
  for (int i = 0; i < m.length;) {
    const char c = text[i];
    // Grouping, spacing and script marks are not symbols and leave k unchanged.
    if (c == '{' || c == '}' || c == ' ' || c == '^' || c == '_') {
      ++i;
      continue;
    }
    int covered = 0, symbols = 0;
    const char* with = nullptr;
    if (m.match(i, &covered, &with, &symbols) && m.put(i, covered, with)) {
      m.renumber(k, symbols);
      ++k;
      // Jumps over the replacement, so the new command is not matched again.
      i += static_cast<int>(std::strlen(with));
      continue;
    }
    if (c == '\\') {
      // A command with up to 15 letters, or a backslash with one other character, advances k by
      // one.
      int j = i + 1;
      if (isAsciiLetter(text[j])) {
        while (isAsciiLetter(text[j]) && j - i <= 15) ++j;
      } else if (text[j] != '\0') {
        ++j;
      }
      i = j;
    } else {
      ++i;
    }
    ++k;
  }
  text[m.length] = '\0';
  *length16 = static_cast<int16_t>(m.length);
}

int hmcWriteLatex(const HMC_EXPR_TREE* tree, HMC_SEG_SYMBOL* symbols, int node, char* destination) {
  // Clearing the buffer gives an empty, terminated text even when the node is absent, since Out
  // writes a terminator only when it appends something.
  std::memset(destination, 0, HMC_LATEX_BYTES);
  Out out{destination};
  Writer(tree, symbols).node(node, out);
  return out.length;
}

void hmcFixLatexScripts(char* text, int16_t* length16) {
  int length = *length16;
  if (length <= 4) return;
  static const char* const kCommands[] = {"\\div", "\\geq", "\\leq", "\\neq", "\\int", "\\sum"};
  // Starts at 1 because the character before the marker is examined.
  for (int i = 1; i + 3 < length;) {
    const char marker = text[i];
    if ((marker != '_' && marker != '^') || text[i + 1] != '{') {
      ++i;
      continue;
    }
    const int close = closingBrace(text, length, i + 1);
    if (close < 0) {
      ++i;
      continue;
    }
    const char before = text[i - 1];
    const char* content = text + i + 2;
    const int size = close - (i + 2);
    // A script cannot hang on an operator, so "+^{2}" becomes "+2". After a digit from 1 to 9 only
    // a subscript dissolves, "3_{2}" to "32"; a superscript there is a power and stays.
    bool dissolve = std::strchr("+,-./<=>!%(", before) != nullptr ||
                    (marker == '_' && before >= '1' && before <= '9') || endsWith(text, i, "\\div") ||
                    endsWith(text, i, "\\neq") || endsWith(text, i, "\\leq") || endsWith(text, i, "\\geq") ||
                    (marker == '_' && endsWith(text, i, "\\partial"));
    if (!dissolve) {
      if (size == 1 && std::strchr("+-./%<=>", content[0]) != nullptr) dissolve = true;
      // Plus and minus are missing from this set, so a signed script such as "^{-1}" survives.
      if (size == 2 && std::strchr("%./<=>", content[0]) != nullptr) dissolve = true;
      for (const char* c : kCommands) {
        const int n = static_cast<int>(std::strlen(c));
        // The extra length allows for the space the writer may put after a command.
        if ((size == n || size == n + 1) && std::strncmp(content, c, static_cast<size_t>(n)) == 0) dissolve = true;
      }
    }
    if (dissolve) {
      // The closing brace goes first, as removing the marker would shift its index. Position i is
      // then examined again, because the freed content may itself start with a marker.
      erase(text, &length, close, 1);
      erase(text, &length, i, 2);
      continue;
    }
    // An operator written last moves out of the group; an escaped character ("\%") is one symbol.
    if (size == 2 && content[0] != '\\' && std::strchr("+-./%<=>", content[1]) != nullptr) {
      // "x_{n+}" becomes "x_{n}+": the brace and the operator swap places and the length does not
      // change.
      const char op = content[1];
      text[close - 1] = '}';
      text[close] = op;
    }
    ++i;
  }
  // A second pass, once the groups are settled, rewrites fixed misreadings. No replacement is
  // longer than what it covers, as replace() requires, and the terminator stops the look-ahead at
  // the end of the text.
  for (int j = 0; j < length; ++j) {
    char* at = text + j;
    if (startsWith(at, "_{,}")) replace(text, &length, j, 4, ",");
    else if (startsWith(at, "_{\\ln}")) replace(text, &length, j, 6, "_{1n}");
    else if (startsWith(at, "_{n") && (at[3] == 'l' || at[3] == '|') && at[4] == '}') replace(text, &length, j, 5, "_{n1}");
    else if (startsWith(at, "_{") && (at[2] == 'l' || at[2] == '|') && at[3] == 'n' && at[4] == '}')
      replace(text, &length, j, 5, "_{1n}");
    else if (startsWith(at, "*_{")) replace(text, &length, j, 3, "x_{");
    else if (startsWith(at, "_{-\\wedge}")) replace(text, &length, j, 10, "_{-1}");
    else if (startsWith(at, "^{-\\wedge}")) replace(text, &length, j, 10, "^{-1}");
    else if (startsWith(at, "^{,}")) replace(text, &length, j, 4, "'");
  }
  text[length] = '\0';
  *length16 = static_cast<int16_t>(length);
}

// Gives each unpaired fence an invisible partner at the edge of its group: "{\left(x}" becomes
// "{\left(x\right.}", and "{x\right)}" becomes "{\left.x\right)}". If the partners do not all fit,
// the lone fences lose their command and keep the bare delimiter, as in "{(x}". A text without
// lone fences is left untouched.
void hmcBalanceFences(char* text, int16_t* length16) {
  const int length = *length16;
  // Kept per thread and reused between calls, so the counts are reset before each scan.
  static thread_local FenceScan scan;
  scan.fenceCount = scan.groupCount = 0;
  scan.scan(text, length);
  int added = 0;
  bool any = false;
  for (int f = 0; f < scan.fenceCount; ++f) any = any || scan.fences[f].lone;
  if (!any) return;
  // The weights are the lengths of "\left." and "\right.". A fence cut off before its delimiter
  // adds nothing, since it is dropped.
  for (int g = 0; g < scan.groupCount; ++g) added += 6 * scan.groups[g].missingLeft + 7 * scan.groups[g].missingRight;
  // Pairing the lone fences with "\left." and "\right." where that fits, else writing them plain.
  const bool pair = length + added <= HMC_LATEX_BYTES - 1;
  char out[HMC_LATEX_BYTES] = {};
  Out o{out};
  int f = 0;
  // Runs up to and including length, so that groups ending with the text still receive their
  // "\right." before the break.
  for (int i = 0; i <= length;) {
    if (pair) {
      for (int g = 0; g < scan.groupCount; ++g)
        if (scan.groups[g].start == i) o.repeat("\\left.", scan.groups[g].missingLeft);
      // Unclosed groups can share the end of the text, so the inner ones are served first.
      for (int g = scan.groupCount - 1; g >= 0; --g)
        if (scan.groups[g].end == i) o.repeat("\\right.", scan.groups[g].missingRight);
    }
    if (i == length) break;
    // Fences were recorded from left to right, so one index moving forward is enough to meet them
    // all.
    if (f < scan.fenceCount && scan.fences[f].at == i) {
      const FenceScan::Fence& fence = scan.fences[f++];
      const bool cut = fence.length == fence.name;
      if (!fence.lone) o.put(text + i, fence.length);
      else if (!cut && !pair) o.put(text + i + fence.name, fence.length - fence.name);
      else if (!cut) o.put(text + i, fence.length);
      i += fence.length;
      continue;
    }
    o.put(text + i, 1);
    ++i;
  }
  std::memcpy(text, out, static_cast<size_t>(o.length) + 1);
  *length16 = static_cast<int16_t>(o.length);
}

}  // extern "C"
