// The expression grammar check and the look-alike pairs.
#include "math/analysis/hmc_grammar.h"

#include <cstdint>
#include <cstring>

#include "math/core/hmc_vocabulary.h"

namespace {

// Patterns in the order they are tried at each position, with the class each produces. Letter and
// digit runs, the conditional minus and the single-character fallback are handled in tokenize().
struct Pattern {
  char cls;
  const char* text;
};

const Pattern kFunctions[] = {
    {'c', "\\cosh"},   {'c', "\\tanh"},   {'c', "\\sinh"},   {'c', "\\coth"}, {'c', "\\cos"}, {'c', "\\sin"},
    {'c', "\\tan"},    {'c', "\\cot"},    {'c', "\\arccos"}, {'c', "\\arcsin"}, {'c', "\\arctan"},
    {'c', "\\ln"},     {'c', "\\log"},    {'c', "\\max"},    {'c', "\\min"},  {'c', "\\sum"}, {'c', "\\int"},
    {'c', "\\oint"},   {'c', "\\prod"},   {'c', "\\lim"},
    {'u', "\\overline"}, {'u', "\\overrightarrow"}, {'u', "\\overleftarrow"}, {'u', "\\wideparen"},
    {'w', "\\dot"},
};

const char* const kNamedLetters[] = {
    "\\phi",   "\\rho",     "\\upsilon", "\\lambda", "\\beta",   "\\alpha",  "\\delta",      "\\gamma",
    "\\theta", "\\eta",     "\\epsilon", "\\sigma",  "\\tau",    "\\psi",    "\\omega",      "\\nu",
    "\\mu",    "\\varepsilon", "\\nabla", "\\varphi", "\\chi",   "\\Phi",    "\\Omega",      "\\Delta",
    "\\Gamma", "\\ldots",   "\\emptyset", "+\\infty", "-\\infty", "\\pi",    "\\ddots",      "\\vdots",
    "\\iddots",
};

// Always a prefix operator, whatever precedes it.
const char* const kPrefixWords[] = {"\\exists", "\\forall", "\\partial", "\\copyright", "\\not\\exists", "\\angle",
                                    "\\arg\\max", "\\arg\\min", "\\arg", "\\inf", "\\square"};

const char* const kRelations[] = {">>",      "<<",      "=",       ">",      "<",           "*",
                                  "\\neq",   "\\geq",   "\\leq",   "\\wedge", "\\gg",       "\\ll",
                                  "\\cap",   "\\cup",   "\\cdot",  "\\lt",   "\\approx",    "\\ast",
                                  "\\to",    "\\gets",  "\\Leftrightarrow", "\\Rightarrow", "\\Leftarrow",
                                  "\\simeq", "\\sim",   "\\equiv", "\\not\\equiv", "\\propto", ":"};

const char* const kBinary[] = {"\\pm",        "\\div",      "\\times",       "+",           "-",
                               "/",           "\\in",       "\\not\\in",     "\\ni",        "\\not\\ni",
                               "\\subseteq",  "\\supseteq", "\\not\\subseteq", "\\not\\supseteq", "\\backsim",
                               "\\cong",      "\\perp",     "\\parallel",    "\\subset",    "\\supset",
                               "\\not\\subset", "\\not\\supset"};

const Pattern kFences[] = {{'l', "\\{"},       {'l', "\\left\\{"}, {'r', "\\}"},       {'r', "\\right\\}"},
                           {'(', "\\left("},   {')', "\\right)"},  {'[', "\\left["},   {']', "\\right]"},
                           {'%', "\\%"},       {'%', "^{\\circ}"}, {'v', "\\|"}};

// Symbols the LaTeX writer puts out that the classes above do not name, each in the class of the
// listed symbol it stands for: a named set or a currency sign is an operand like a letter, an arrow or
// the ring operator relates like "\to" or "\cdot", "\notin" joins like "\not\in", "\sup" and the big
// cap and cup take limits like "\max" and "\sum". Without them each such symbol tokenises as a bare
// backslash that no rule derives, so every reading holding one failed the check and a misreading
// that happened to pass was preferred to it (x\in \mathbb{R} lost to x\in lR). They are tried after
// every listed pattern, so a text the listed patterns match keeps its tokens, and a command ends where
// its letters end ("\le" is not the start of "\left"). The backslash stays unlisted: ordinary formulas
// seldom hold it, and it is the reading of a stray stroke (the leg of a pi) that the check keeps out.
const Pattern kWriterSymbols[] = {
    {'s', "\\mathbb{C}"},     {'s', "\\mathbb{N}"},      {'s', "\\mathbb{Q}"},     {'s', "\\mathbb{R}"},
    {'s', "\\mathbb{Z}"},     {'s', "\\cent"},           {'s', "\\euro"},          {'s', "\\pounds"},
    {'s', "\\yen"},           {'s', "\\won"},            {'s', "\\$"},             {'s', "\\#"},
    {'s', "\\&"},             {'c', "\\sup"},            {'c', "\\bigcap"},        {'c', "\\bigcup"},
    {'c', "\\acos"},          {'c', "\\asin"},           {'c', "\\atan"},          {'-', "\\nexists"},
    {'p', "\\notin"},         {'o', "\\circ"},          {'o', "\\leftrightarrow"},
    {'o', "\\leftarrow"},     {'o', "\\rightarrow"},     {'o', "\\updownarrow"},   {'o', "\\uparrow"},
    {'o', "\\downarrow"},     {'o', "\\Updownarrow"},    {'o', "\\Uparrow"},       {'o', "\\Downarrow"},
    {'o', "\\nearrow"},       {'o', "\\nwarrow"},        {'o', "\\searrow"},       {'o', "\\swarrow"},
    {'o', "\\fallingdotseq"}, {'o', "\\risingdotseq"},   {'o', "\\ge"},            {'o', "\\le"},
    {'o', "\\ne"},            {'o', "\\gt"},             {'\'', "\\prime"},        {'v', "\\lVert"},
    {'v', "\\rVert"},         {'v', "\\Vert"},           {'l', "\\lbrace"},        {'r', "\\rbrace"},
    {'u', "\\bar"},
};

using hmc_vocab::isAsciiDigit;
using hmc_vocab::isAsciiLetter;

template <size_t N>
bool matchAny(const char* text, int* at, const char* const (&patterns)[N]) {
  for (const char* p : patterns)
    if (hmcMatchPrefix(text, at, p)) return true;
  return false;
}

template <size_t N>
char matchClass(const char* text, int* at, const Pattern (&patterns)[N]) {
  for (const Pattern& p : patterns)
    if (hmcMatchPrefix(text, at, p.text)) return p.cls;
  return 0;
}

// The class of the writer's symbol at the position (moving past it), else 0.
char matchWriterSymbol(const char* text, int* at) {
  for (const Pattern& p : kWriterSymbols) {
    int end = *at;
    if (!hmcMatchPrefix(text, &end, p.text)) continue;
    if (isAsciiLetter(text[end - 1]) && isAsciiLetter(text[end])) continue;
    *at = end;
    return p.cls;
  }
  return 0;
}

// "\sqrt[" skips its degree: through the "]" when it comes within 9 characters, else 11 characters,
// but never past the end of the text.
void skipRootDegree(const char* text, int* at) {
  if (text[*at] != '[') return;
  for (int k = 1; k <= 9; ++k) {
    const char c = text[*at + k];
    if (c == 0) break;
    if (c == ']') {
      *at += k + 1;
      return;
    }
  }
  for (int k = 0; k < 11 && text[*at] != 0; ++k) ++*at;
}

// The grammar, as one string of rules; parsed once into kRuleCount rules of (left, right1, right2).
const char kGrammarText[] =
    "EEE EAE AEO Oo O, Op  Es Ed Ei Ea  EBD DEV Bl Vr  ELC CER L( R)  EXY X[ YEZ Z]\t"
    "EEF FGH G_ HMN M{ NEP P}  EES SJH J^ QSF QFS  EPR Pf RHH  ETH ETE E0E E1E E2E 0TS 1TF 2TQ Tc  A-  "
    "E3E E43 3E4 4|  E5H 5t 5u  E76 6E7 7v  EEW W! W' W%";

struct Grammar {
  char rules[100][4] = {};
  int count = 0;
  char start = 'E';
  // For each pair of right-side symbols, the left side of the first binary rule with that right side
  // (' ' none): the parse tries the rules in grammar order and keeps the first match.
  char firstRule[128][128];
};

const Grammar& grammar() {
  static const Grammar g = [] {
    Grammar out;
    const char* p = kGrammarText;
    while (*p != 0 && out.count < 100) {
      while (*p == ' ' || *p == '\t') ++p;
      int len = 0;
      while (p[len] != 0 && p[len] != ' ' && p[len] != '\t') ++len;
      if (len == 2 || len == 3) {
        std::memcpy(out.rules[out.count], p, static_cast<size_t>(len));
        ++out.count;
      }
      p += len;
    }
    std::memset(out.firstRule, ' ', sizeof out.firstRule);
    for (int r = out.count - 1; r >= 0; --r)
      if (out.rules[r][2] != 0) out.firstRule[static_cast<unsigned char>(out.rules[r][1]) & 127][static_cast<unsigned char>(out.rules[r][2]) & 127] = out.rules[r][0];
    return out;
  }();
  return g;
}

// Replaces tokens [at, at + length) by one token c.
int replaceRun(char* tokens, int n, int at, int length, char c) {
  tokens[at] = c;
  std::memmove(tokens + at + 1, tokens + at + length, static_cast<size_t>(n - at - length + 1));
  return n - length + 1;
}

int rewrite(char* t, int n) {
  for (int i = n - 4; i >= 0; --i)
    if (i + 4 <= n && t[i] == 'w' && t[i + 1] == '{' && t[i + 2] == 'd' && t[i + 3] == '}') n = replaceRun(t, n, i, 4, 'w');
  for (int i = n - 2; i >= 0; --i)
    if (i + 2 <= n && ((t[i] == 'w' && t[i + 1] == 'd') || (t[i] == 'd' && t[i + 1] == 'w'))) n = replaceRun(t, n, i, 2, 'w');
  for (int i = n - 3; i >= 0; --i)
    if (i + 3 <= n && t[i] == 'd' && t[i + 1] == '.' && (t[i + 2] == 'd' || t[i + 2] == 'w')) n = replaceRun(t, n, i, 3, 'a');
  return n;
}

// Positions 0..86 as two 64-bit words of bits.
struct Positions {
  uint64_t word[2] = {0, 0};
  void set(int p) { word[p >> 6] |= uint64_t{1} << (p & 63); }
  // Keeps the positions up to and including last.
  void keepUpTo(int last) {
    for (int w = 0; w < 2; ++w) {
      const int bits = last + 1 - 64 * w;
      word[w] = bits <= 0 ? 0 : (bits >= 64 ? word[w] : word[w] & ((uint64_t{1} << bits) - 1));
    }
  }
};

int lowestPosition(uint64_t bits) {
#if defined(__GNUC__)
  return __builtin_ctzll(bits);
#else
  int p = 0;
  while ((bits & 1) == 0) bits >>= 1, ++p;
  return p;
#endif
}

// CYK with one value per cell, the first nonterminal found (by the split point, left to right); ' '
// is none. No rule has ' ' on its right side, so only splits whose two parts are both derived can
// give one: for each start the ends of its derived spans and for each end the starts of its derived
// spans are kept as bits, and their common positions are the splits tried.
//
// A cell depends only on the tokens it spans, and the candidates of one request are checked one
// after another with long common beginnings: the cells that lie within the tokens shared with the
// previous parse are kept.
char parse(const char* t, int n) {
  static char cell[HMC_GRAMMAR_MAX_TOKENS][HMC_GRAMMAR_MAX_TOKENS + 1];  // [start][length]
  static Positions derivedEnds[HMC_GRAMMAR_MAX_TOKENS];        // [start]: ends of derived spans
  static Positions derivedStarts[HMC_GRAMMAR_MAX_TOKENS + 1];  // [end]: starts of derived spans
  static char previous[HMC_GRAMMAR_MAX_TOKENS];
  static int previousCount = 0;
  const Grammar& g = grammar();
  int shared = 0;
  while (shared < n && shared < previousCount && previous[shared] == t[shared]) ++shared;
  for (int i = 0; i < n; ++i) derivedEnds[i].keepUpTo(i < shared ? shared : i);
  for (int e = shared + 1; e <= n; ++e) derivedStarts[e] = Positions{};
  auto put = [&](int i, int length, char value) {
    cell[i][length] = value;
    if (value == ' ') return;
    derivedEnds[i].set(i + length);
    derivedStarts[i + length].set(i);
  };
  for (int i = shared; i < n; ++i) {
    char value = ' ';
    for (int r = 0; r < g.count; ++r)
      if (g.rules[r][2] == 0 && g.rules[r][1] == t[i]) {
        value = g.rules[r][0];
        break;
      }
    put(i, 1, value);
  }
  for (int length = 2; length <= n; ++length)
    for (int i = shared >= length ? shared - length + 1 : 0; i + length <= n; ++i) {
      const int e = i + length;
      char value = ' ';
      for (int w = 0; w < 2 && value == ' '; ++w)
        for (uint64_t splits = derivedEnds[i].word[w] & derivedStarts[e].word[w]; splits != 0 && value == ' ';
             splits &= splits - 1) {
          const int p = 64 * w + lowestPosition(splits);
          // Cell values are nonterminals or ' ', all below 128.
          value = g.firstRule[static_cast<unsigned char>(cell[i][p - i])][static_cast<unsigned char>(cell[p][e - p])];
        }
      put(i, length, value);
    }
  std::memcpy(previous, t, static_cast<size_t>(n));
  previousCount = n;
  return n >= 1 ? cell[0][n] : ' ';
}

char parsePrefix(const char* t, int n) { return n >= 1 ? parse(t, n) : ' '; }

// Whether the grammar derives the tokens (or all but a final comma). Candidates that differ only
// within a token class (a letter for another, one digit for another) give the same tokens: the
// answers for the last 64 token strings are kept.
bool parsed(const char* t, int n) {
  struct Entry {
    int count = -1;
    char tokens[HMC_GRAMMAR_MAX_TOKENS];
    bool accepted = false;
  };
  static Entry recent[64];
  static int next = 0;
  for (const Entry& e : recent)
    if (e.count == n && std::memcmp(e.tokens, t, static_cast<size_t>(n)) == 0) return e.accepted;
  const bool accepted =
      parse(t, n) == grammar().start || (n >= 2 && t[n - 1] == ',' && parsePrefix(t, n - 1) == grammar().start);
  Entry& e = recent[next];
  next = (next + 1) % 64;
  e.count = n;
  std::memcpy(e.tokens, t, static_cast<size_t>(n));
  e.accepted = accepted;
  return accepted;
}

bool rejected(const char* t, int n) {
  for (int i = 0; i < n; ++i) {
    const char a = t[i], b = i + 1 < n ? t[i + 1] : 0, c = i + 2 < n ? t[i + 2] : 0, d = i + 3 < n ? t[i + 3] : 0;
    if (a == 's' && (b == 'd' || b == 'a') && !(i >= 3 && t[i - 3] == 's' && t[i - 2] == '_' && t[i - 1] == '{'))
      return true;
    if (a == 't' && b != '{') return true;
    if (a == 'o' && b == 'd' && c == '_') return true;
    if (i == 0 && a == 'd' && b == '_') return true;
    if ((a == '!' && b == '!') || (a == '%' && b == '%') || (a == 's' && b == 'i') || (a == 'a' && b == '!')) return true;
    if (a == 'u' && b == '{' && c == 'd' && d == '}') return true;
  }
  return false;
}

bool isOperand(char c) { return c == 's' || c == 'd' || c == 'a'; }

bool extraShape(const char* text, const char* t, int n) {
  if (n == 5 && (t[0] == '(' || t[0] == '[') && isOperand(t[1]) && t[2] == ',' && isOperand(t[3]) &&
      (t[4] == ')' || t[4] == ']'))
    return true;
  const char* first = text;
  while (*first == ' ') ++first;
  return n == 2 && t[0] == 'p' && (t[1] == 'd' || t[1] == 's') && *first == '+';
}

bool startsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// "\left" with "(", "[" or "|" and "\begin{matrix}" at text.
bool matrixStart(const char* text) {
  return startsWith(text, "\\left") && (text[5] == '(' || text[5] == '[' || text[5] == '|') &&
         startsWith(text + 6, "\\begin{matrix}");
}
// "\end{matrix}\right" with ")", "]" or "|"; its length, else 0.
int matrixEnd(const char* text) {
  if (!startsWith(text, "\\end{matrix}\\right")) return 0;
  const char c = text[18];
  return c == ')' || c == ']' || c == '|' ? 19 : 0;
}

const char kSystemPrefix[] = "\\begin{equation}\\left\\{";
const char kSystemEnd[] = "\\right.\\end{equation}";

// Checks one row or cell; blank tells whether a single blank (and, for rows, an empty text) passes.
bool partPasses(const char* part, int length, bool emptyPasses) {
  char buffer[512];
  std::memcpy(buffer, part, static_cast<size_t>(length));
  buffer[length] = 0;
  if ((length == 0 && emptyPasses) || (length == 1 && part[0] == ' ')) return true;
  return hmcIsCorrectNonMatrix(buffer) != 0;
}

// Look-alike pairs: any code of the first list may be exchanged for any code of the second.
struct ExchangeRow {
  HMC_SYMBOL_CODE a[6];
  HMC_SYMBOL_CODE b[13];
};
const ExchangeRow kExchange[] = {
    {{'x', 'X', 0x3B1}, {0xD7}},
    {{'1', 0x3C4, 'c', 'C', 'r', 'i'}, {'/', '(', ')', '[', '\\', ']', '{', '}', '>', 0x2207, 0x2282, 0x2283}},
    {{'2', 'z', 'Z'}, {0x2265}},
    {{'1', 's', '(', ')'}, {0x222B}},
    {{0x3C4, 't'}, {'+', 0x2208}},
    {{'I'}, {0x2260}},
    {{'(', '{'}, {0x2282, 0x2283, '<'}},
    {{')', '}'}, {'>', ','}},
    {{'n'}, {0x2229}},
    {{0x3C0}, {0x220F, 0x21D1}},
    {{'r'}, {0x221A}},
    {{'.'}, {',', '0', 0x2219}},
    {{'l'}, {'1'}},
    {{'z', 'Z'}, {'2'}},
    {{'S', 'f', 's', 0x222B}, {'8', '5'}},
    {{0x3C3, 'b'}, {'6'}},
    {{0x3C3}, {'0'}},
    {{'o', 0x3B1, 0x2202}, {'0'}},
    {{'q', 'y', 'g', 's'}, {'9'}},
    {{'F', 't', 0x3B7}, {'7'}},
    {{'G', 'h', 'u'}, {'4'}},
    {{'3'}, {'}', ']'}},
    {{','}, {'1'}},
    {{'1'}, {0x2227, 'e', '^', '|', '+'}},
    {{'k'}, {0x226A}},
    {{'('}, {'['}},
    {{'+'}, {'f'}},
    {{'2'}, {'~'}},
    {{0x2220}, {'1', 'L', 'l'}},
    {{'*'}, {'x'}},
    {{')'}, {']'}},
    {{'t'}, {0x2190}},
};

bool listed(const HMC_SYMBOL_CODE* list, int size, HMC_SYMBOL_CODE code) {
  for (int k = 0; k < size && list[k] != 0; ++k)
    if (list[k] == code) return true;
  return false;
}

}  // namespace

extern "C" {

int hmcMatchPrefix(const char* text, int* position, const char* pattern) {
  // Character by character: most patterns tried at a position fail on their first character, and
  // a text that ends inside the pattern fails on its terminating zero.
  const char* at = text + *position;
  int length = 0;
  for (; pattern[length] != 0; ++length)
    if (at[length] != pattern[length]) return 0;
  *position += length;
  return 1;
}

int hmcTokenizeLatex(const char* text, char* tokens) {
  int n = 0, at = 0;
  while (text[at] != 0 && n < HMC_GRAMMAR_MAX_TOKENS) {
    if (text[at] == ' ') {
      ++at;
      continue;
    }
    char cls = matchClass(text, &at, kFunctions);
    if (cls == 0 && hmcMatchPrefix(text, &at, "\\sqrt")) {
      skipRootDegree(text, &at);
      cls = 't';
    }
    if (cls == 0 && hmcMatchPrefix(text, &at, "\\frac")) cls = 'f';
    if (cls == 0 && isAsciiDigit(text[at])) {
      while (isAsciiDigit(text[at])) ++at;
      cls = 'd';
    }
    if (cls == 0 && isAsciiLetter(text[at])) {
      while (isAsciiLetter(text[at])) ++at;
      cls = 's';
    }
    if (cls == 0 && matchAny(text, &at, kNamedLetters)) cls = 's';
    if (cls == 0 && hmcMatchPrefix(text, &at, "\\infty")) cls = 'i';
    if (cls == 0) {
      // A minus or plus-minus opens a signed operand unless an operand or operator stands before it.
      const char before = n > 0 ? tokens[n - 1] : 0;
      const bool prefix = n == 0 || (before != 'd' && before != 's' && before != 'p' && before != '-');
      if (prefix && (hmcMatchPrefix(text, &at, "-") || hmcMatchPrefix(text, &at, "\\pm"))) cls = '-';
    }
    if (cls == 0 && matchAny(text, &at, kPrefixWords)) cls = '-';
    if (cls == 0 && matchAny(text, &at, kRelations)) cls = 'o';
    if (cls == 0 && matchAny(text, &at, kBinary)) cls = 'p';
    if (cls == 0) cls = matchClass(text, &at, kFences);
    if (cls == 0) cls = matchWriterSymbol(text, &at);
    if (cls == 0) cls = text[at++];
    tokens[n++] = cls;
  }
  tokens[n] = 0;
  return n;
}

int hmcIsCorrectNonMatrix(const char* text) {
  char t[HMC_GRAMMAR_MAX_TOKENS + 1];
  int n = hmcTokenizeLatex(text, t);
  n = rewrite(t, n);
  const bool accepted = parsed(t, n);
  if (accepted) return rejected(t, n) ? 0 : 1;
  return extraShape(text, t, n) ? 1 : 0;
}

int hmcIsCorrectMatrix(const char* block) {
  const int length = static_cast<int>(std::strlen(block));
  if (length == 0) return 1;
  const int prefix = static_cast<int>(sizeof kSystemPrefix) - 1;
  if (length > prefix && startsWith(block, kSystemPrefix)) {
    int at = prefix, rowStart = prefix;
    for (;;) {
      const bool end = block[at] == 0 || startsWith(block + at, kSystemEnd);
      const bool split = !end && block[at] == '\\' && (block[at + 1] == '\\' || block[at + 1] == ' ');
      if (end || split) {
        if (!partPasses(block + rowStart, at - rowStart, true)) return 0;
        if (end) return 1;
        at += 2;
        rowStart = at;
        continue;
      }
      ++at;
    }
  }
  if (length > 20 && matrixStart(block)) {
    int at = 20, cellStart = 20;
    for (;;) {
      const int end = block[at] == 0 ? 0 : matrixEnd(block + at);
      const bool last = block[at] == 0 || end > 0;
      const bool split = !last && (block[at] == '&' || (block[at] == '\\' && block[at + 1] == '\\'));
      if (last || split) {
        if (!partPasses(block + cellStart, at - cellStart, false)) return 0;
        if (last) return 1;
        at += block[at] == '&' ? 1 : 2;
        cellStart = at;
        continue;
      }
      ++at;
    }
  }
  return 1;
}

int hmcIsCorrectExpression(const char* text) {
  char rest[512];
  char block[512];
  int length = 0;
  while (length < 511 && text[length] != 0) ++length;
  int out = 0;
  for (int at = 0; at < length;) {
    int blockEnd = -1;
    if (length - at >= 16 && std::strncmp(text + at, "\\begin{equation}", 16) == 0) {
      blockEnd = length;
      for (int k = at + 16; k + 14 <= length; ++k)
        if (std::strncmp(text + k, "\\end{equation}", 14) == 0) {
          blockEnd = k + 14;
          break;
        }
    } else if (length - at >= 20 && std::strncmp(text + at, "\\left", 5) == 0 &&
               (text[at + 5] == '(' || text[at + 5] == '[' || text[at + 5] == '|') &&
               std::strncmp(text + at + 6, "\\begin{matrix}", 14) == 0) {
      blockEnd = length;
      for (int k = at + 20; k + 19 <= length; ++k)
        if (std::strncmp(text + k, "\\end{matrix}\\right", 18) == 0 &&
            (text[k + 18] == ')' || text[k + 18] == ']' || text[k + 18] == '|')) {
          blockEnd = k + 19;
          break;
        }
    }
    if (blockEnd < 0) {
      rest[out++] = text[at++];
      continue;
    }
    std::memcpy(block, text + at, static_cast<size_t>(blockEnd - at));
    block[blockEnd - at] = 0;
    if (!hmcIsCorrectMatrix(block)) return 0;
    rest[out++] = 'a';
    at = blockEnd;
  }
  rest[out] = 0;
  return hmcIsCorrectNonMatrix(rest);
}

int hmcCanExchange(HMC_SYMBOL_CODE a, HMC_SYMBOL_CODE b) {
  if (a == 0 || b == 0) return 0;
  for (const ExchangeRow& row : kExchange)
    if (listed(row.a, 6, a) && listed(row.b, 13, b)) return 1;
  return 0;
}

}  // extern "C"
