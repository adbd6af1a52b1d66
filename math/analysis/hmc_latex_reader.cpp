// The LaTeX reader.
#include "math/analysis/hmc_latex_reader.h"

#include <cstring>
#include <initializer_list>

#include "math/core/hmc_vocabulary.h"

namespace {

using hmc_vocab::isAsciiDigit;
using hmc_vocab::isAsciiLetter;

int skipBlanks(const char* text, int p) {
  while (text[p] == ' ') ++p;
  return p;
}

// A sub-text in its own 512-byte buffer: a braced group without its braces, anything else as is.
// False when it does not fit (the top-level limit keeps every argument shorter, but a nested call
// must not rely on its caller for that).
bool copyArgument(const char* text, int begin, int end, char (&out)[512]) {
  if (text[begin] == '{' && end - begin >= 2 && text[end - 1] == '}') {
    ++begin;
    --end;
  }
  const int length = end - begin;
  if (length < 0 || length >= 512) return false;
  std::memcpy(out, text + begin, static_cast<size_t>(length));
  out[length] = '\0';
  return true;
}

bool same(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

class Reader;
// A command that takes arguments, scripts or a following command, with the member that reads it.
struct CommandRow {
  const char* word;
  int (Reader::*read)(const char* word, const char* text, int* p);
};

// The reading of one text with its lists; `base` is the current base of this level.
class Reader {
 public:
  Reader(int32_t (*relation)[128], HMC_SYMBOL_ENTRY* level, int* levelCount, HMC_SYMBOL_ENTRY* global,
         int* globalCount, int rightFlag)
      : rel_(relation), level_(level), levelCount_(levelCount), global_(global), globalCount_(globalCount),
        rightFlag_(rightFlag) {}

  int read(const char* text);

 private:
  // Appends a new symbol to the global list (and the level list); -1 when a list is full.
  int create(uint16_t code, bool onLevel = true) {
    if (*globalCount_ >= HMC_READER_MAX_SYMBOLS || (onLevel && *levelCount_ >= HMC_READER_MAX_SYMBOLS)) return -1;
    const uint16_t number = static_cast<uint16_t>(*globalCount_);
    global_[(*globalCount_)++] = HMC_SYMBOL_ENTRY{code, number};
    if (onLevel) {
      level_[(*levelCount_)++] = HMC_SYMBOL_ENTRY{code, number};
      base_ = number;
    }
    return number;
  }
  // Reads the argument at *p (after blanks) with a fresh level list; *p moves past it.
  int argument(const char* text, int* p, HMC_SYMBOL_ENTRY* sub, int* subCount) {
    *p = skipBlanks(text, *p);
    const int begin = *p;
    if (GetSubStr(text, p) != 0) return -1;
    char buffer[512];
    if (!copyArgument(text, begin, *p, buffer)) return -1;
    *subCount = 0;
    return GetRelation(buffer, rel_, sub, subCount, global_, globalCount_, rightFlag_);
  }
  // Appends entries of a nested level to this level; the last becomes the base.
  int adopt(const HMC_SYMBOL_ENTRY* sub, int count) {
    for (int k = 0; k < count; ++k) {
      if (*levelCount_ >= HMC_READER_MAX_SYMBOLS) return -1;
      level_[(*levelCount_)++] = sub[k];
      base_ = sub[k].number;
    }
    return 0;
  }
  void relateCreated(int from, int firstCreated, int code) {
    for (int k = firstCreated; k < *globalCount_; ++k) rel_[from][global_[k].number] = code;
  }
  void relateLevel(int from, const HMC_SYMBOL_ENTRY* sub, int count, int code) {
    for (int k = 0; k < count; ++k) rel_[from][sub[k].number] = code;
  }
  int command(const char* text, int* p);
  int negated(const char* word, const char* text, int* p);
  int stacked(const char* word, const char* text, int* p);
  int wordWithLimits(const char* word, const char* text, int* p);
  int accent(const char* word, const char* text, int* p);
  int fraction(const char* word, const char* text, int* p);
  int bigOperator(const char* word, const char* text, int* p);
  int radical(const char* word, const char* text, int* p);
  int ignored(const char* word, const char* text, int* p);

  int32_t (*rel_)[128];
  HMC_SYMBOL_ENTRY* level_;
  int* levelCount_;
  HMC_SYMBOL_ENTRY* global_;
  int* globalCount_;
  int rightFlag_;
  int base_ = -1;
  bool stopped_ = false;  // a backslash ended the text
};

// "\not" before a relation: the negated relation of the pairs that have one.
int Reader::negated(const char*, const char* text, int* p) {
  int q = skipBlanks(text, *p);
  if (text[q] != '\\' || !isAsciiLetter(text[q + 1])) return -1;
  int e = q + 1;
  while (isAsciiLetter(text[e])) ++e;
  char pair[48] = "\\not";
  if (e - q >= 40) return -1;
  std::strncat(pair, text + q, static_cast<size_t>(e - q));
  static const char* const kPairs[] = {"\\not\\exists", "\\not\\ni",       "\\not\\supset",  "\\not\\subset",
                                       "\\not\\equiv",  "\\not\\subseteq", "\\not\\supseteq"};
  bool listed = false;
  for (const char* k : kPairs) listed = listed || std::strcmp(pair, k) == 0;
  const HMC_SYMBOL_CODE code = listed ? Latex2Unicode(pair) : 0;
  if (code == 0) return -1;
  *p = e;
  return create(code) < 0 ? -1 : 0;
}

// "\overset" and "\underset": the second argument with the first above or below it.
int Reader::stacked(const char* word, const char* text, int* p) {
  HMC_SYMBOL_ENTRY sub[HMC_READER_MAX_SYMBOLS], sub2[HMC_READER_MAX_SYMBOLS];
  int subCount = 0, sub2Count = 0;
  if (argument(text, p, sub, &subCount) != 0 || argument(text, p, sub2, &sub2Count) != 0) return -1;
  if (adopt(sub2, sub2Count) != 0) return -1;
  // Unequal counts pair only the first min(count) symbols.
  const int pairs = subCount < sub2Count ? subCount : sub2Count;
  for (int k = 0; k < pairs; ++k) rel_[sub2[k].number][sub[k].number] = same(word, "\\overset") ? 7 : 2;
  return 0;
}

// min, max, arg, inf, sup, lim and their kin: the word with its subscript under it.
int Reader::wordWithLimits(const char* word, const char* text, int* p) {
  HMC_SYMBOL_ENTRY sub[HMC_READER_MAX_SYMBOLS];
  int subCount = 0;
  const int op = create(Latex2Unicode(word));
  if (op < 0) return -1;
  const int q = skipBlanks(text, *p);
  if (text[q] == '_') {
    *p = q + 1;
    const int first = *globalCount_;
    if (argument(text, p, sub, &subCount) != 0) return -1;
    relateCreated(op, first, 2);
  }
  return 0;
}

// Bars, arrows and dots over an argument.
int Reader::accent(const char* word, const char* text, int* p) {
  HMC_SYMBOL_ENTRY sub[HMC_READER_MAX_SYMBOLS];
  int subCount = 0;
  const uint16_t code = same(word, "\\overrightarrow") ? 0x2192 : (same(word, "\\dot") ? 0x2E : 0x2D);
  const int accent = create(code, false);
  if (accent < 0 || argument(text, p, sub, &subCount) != 0 || adopt(sub, subCount) != 0) return -1;
  relateLevel(accent, sub, subCount, 2);
  return 0;
}

// "\frac": the bar with its numerator over and its denominator under it.
int Reader::fraction(const char*, const char* text, int* p) {
  HMC_SYMBOL_ENTRY sub[HMC_READER_MAX_SYMBOLS];
  int subCount = 0;
  const int bar = create(0x2D);
  if (bar < 0) return -1;
  int first = *globalCount_;
  if (argument(text, p, sub, &subCount) != 0) return -1;
  relateCreated(bar, first, 7);
  first = *globalCount_;
  if (argument(text, p, sub, &subCount) != 0) return -1;
  relateCreated(bar, first, 2);
  base_ = bar;
  return 0;
}

// Sums, products and integrals with up to two scripts, as limits unless "\nolimits" says otherwise.
int Reader::bigOperator(const char* word, const char* text, int* p) {
  HMC_SYMBOL_ENTRY sub[HMC_READER_MAX_SYMBOLS];
  int subCount = 0;
  const int op = create(Latex2Unicode(word));
  if (op < 0) return -1;
  int q = skipBlanks(text, *p);
  bool limits = true;
  if (std::strncmp(text + q, "\\limits", 7) == 0 && !isAsciiLetter(text[q + 7])) {
    q += 7;
  } else if (std::strncmp(text + q, "\\nolimits", 9) == 0 && !isAsciiLetter(text[q + 9])) {
    q += 9;
    limits = false;
  }
  // Up to two scripts in either order; the lower one is read first.
  int lowerAt = -1, upperAt = -1;
  for (int k = 0; k < 2; ++k) {
    q = skipBlanks(text, q);
    const char marker = text[q];
    if ((marker != '_' || lowerAt >= 0) && (marker != '^' || upperAt >= 0)) break;
    int r = skipBlanks(text, q + 1);
    (marker == '_' ? lowerAt : upperAt) = r;
    if (GetSubStr(text, &r) != 0) return -1;
    q = r;
  }
  *p = q;
  for (int at : {lowerAt, upperAt}) {
    if (at < 0) continue;
    const int first = *globalCount_;
    int r = at;
    if (argument(text, &r, sub, &subCount) != 0) return -1;
    relateCreated(op, first, at == lowerAt ? (limits ? 2 : 3) : (limits ? 7 : 4));
  }
  base_ = op;
  return 0;
}

// "\sqrt" with its degree, when given, and its radicand.
int Reader::radical(const char*, const char* text, int* p) {
  HMC_SYMBOL_ENTRY sub[HMC_READER_MAX_SYMBOLS], sub2[HMC_READER_MAX_SYMBOLS];
  int subCount = 0, sub2Count = 0;
  const int root = create(0x221A);
  if (root < 0) return -1;
  int q = skipBlanks(text, *p);
  if (text[q] == '[') {
    const char* close = std::strchr(text + q + 1, ']');
    if (close == nullptr) return -1;  // an unclosed degree
    char buffer[512];
    const int length = static_cast<int>(close - (text + q + 1));
    if (length >= 512) return -1;
    std::memcpy(buffer, text + q + 1, static_cast<size_t>(length));
    buffer[length] = '\0';
    if (GetRelation(buffer, rel_, sub, &subCount, global_, globalCount_, rightFlag_) != 0) return -1;
    relateLevel(root, sub, subCount, HMC_REL_DEGREE);
    q = static_cast<int>(close - text) + 1;
  }
  *p = q;
  if (argument(text, p, sub2, &sub2Count) != 0) return -1;
  relateLevel(root, sub2, sub2Count, 5);
  base_ = root;
  return 0;
}

// Sizes, fonts and the fences' own commands: nothing to read (a "." after "\left" or "\right" is skipped).
int Reader::ignored(const char*, const char* text, int* p) {
  if (text[*p] == '.') ++*p;
  return 0;
}

int Reader::command(const char* text, int* p) {
  // *p is at the backslash.
  const char next = text[*p + 1];
  if (next == '\0') {
    stopped_ = true;
    return 0;
  }
  if (!isAsciiLetter(next)) {
    *p += 2;
    if (next == ',' || next == ':' || next == ';' || next == ' ' || next == '!') return 0;
    if (std::strchr("{}_#$%&", next) != nullptr) return create(static_cast<uint16_t>(next)) < 0 ? -1 : 0;
    --*p;  // the backslash alone is skipped; the character is read next
    return 0;
  }
  int end = *p + 1;
  while (isAsciiLetter(text[end])) ++end;
  char word[32];
  const int length = end - *p;
  if (length >= static_cast<int>(sizeof word)) return -1;  // no known command is that long
  std::memcpy(word, text + *p, static_cast<size_t>(length));
  word[length] = '\0';
  *p = end;
  // The commands that take arguments, scripts or a following command, each read by its member; every
  // other command is a symbol of its own.
  static const CommandRow kCommands[] = {
      {"\\not", &Reader::negated},
      {"\\overset", &Reader::stacked}, {"\\underset", &Reader::stacked},
      {"\\min", &Reader::wordWithLimits}, {"\\max", &Reader::wordWithLimits}, {"\\arg", &Reader::wordWithLimits},
      {"\\argmin", &Reader::wordWithLimits}, {"\\argmax", &Reader::wordWithLimits},
      {"\\inf", &Reader::wordWithLimits}, {"\\sup", &Reader::wordWithLimits}, {"\\lim", &Reader::wordWithLimits},
      {"\\liminf", &Reader::wordWithLimits}, {"\\limsup", &Reader::wordWithLimits},
      {"\\bar", &Reader::accent}, {"\\overline", &Reader::accent}, {"\\overrightarrow", &Reader::accent},
      {"\\dot", &Reader::accent},
      {"\\frac", &Reader::fraction},
      {"\\sum", &Reader::bigOperator}, {"\\prod", &Reader::bigOperator}, {"\\int", &Reader::bigOperator},
      {"\\oint", &Reader::bigOperator},
      {"\\sqrt", &Reader::radical},
      {"\\left", &Reader::ignored}, {"\\right", &Reader::ignored}, {"\\Bigg", &Reader::ignored},
      {"\\Big", &Reader::ignored}, {"\\mbox", &Reader::ignored}, {"\\limits", &Reader::ignored},
      {"\\mathbf", &Reader::ignored}, {"\\text", &Reader::ignored},
  };
  for (const CommandRow& row : kCommands)
    if (same(word, row.word)) return (this->*row.read)(word, text, p);
  const HMC_SYMBOL_CODE code = Latex2Unicode(word);
  if (code == 0) return -1;
  return create(code) < 0 ? -1 : 0;
}

int Reader::read(const char* text) {
  int p = 0;
  while (text[p] != '\0' && !stopped_) {
    const char c = text[p];
    if (isAsciiLetter(c) || isAsciiDigit(c) || IsCommonSymbol(static_cast<unsigned char>(c))) {
      if (create(static_cast<uint16_t>(static_cast<unsigned char>(c))) < 0) return -1;
      ++p;
    } else if (c == '{' || c == '}' || c == ' ' || c == '$' || c == '\n') {
      ++p;
    } else if (c == '_' || c == '^') {
      if (base_ < 0) return -1;
      const int base = base_;
      p = p + 1;
      HMC_SYMBOL_ENTRY sub[HMC_READER_MAX_SYMBOLS];
      int subCount = 0;
      if (argument(text, &p, sub, &subCount) != 0) return -1;
      relateLevel(base, sub, subCount, c == '_' ? 3 : 4);
      base_ = base;
    } else if (c == '\\') {
      if (command(text, &p) != 0) return -1;
    } else {
      return -1;
    }
  }
  if (stopped_) return 0;
  for (int a = 0; a < *levelCount_; ++a)
    for (int b = a + 1; b < *levelCount_; ++b) rel_[level_[a].number][level_[b].number] = 1;
  return 0;
}

}  // namespace

extern "C" {

int IsCommonSymbol(int character) {
  return character != 0 && std::strchr("-()=,<>[]!?@/|+*='.:;", character) != nullptr ? 1 : 0;
}

int GetSubStr(const char* text, int* position) {
  int p = *position;
  const char c = text[p];
  if (c == '\0') return -1;
  if (c == '{') {
    int depth = 1;
    ++p;
    if (text[p] == '\0') return -1;
    while (depth > 0) {
      if (text[p] == '\0') return -1;  // an unclosed group
      if (text[p] == '\\' && text[p + 1] != '\0') {
        p += 2;
        continue;
      }
      if (text[p] == '{') ++depth;
      if (text[p] == '}') --depth;
      ++p;
    }
    *position = p;
    return 0;
  }
  if (c == '\\') {
    if (text[p + 1] == '\0') return -1;
    if (!isAsciiLetter(text[p + 1])) {
      *position = p + 2;
      return 0;
    }
    int end = p + 1;
    while (isAsciiLetter(text[end])) ++end;
    const bool frac = end - p == 5 && std::strncmp(text + p, "\\frac", 5) == 0;
    const bool textWord = end - p == 5 && std::strncmp(text + p, "\\text", 5) == 0;
    for (int groups = frac ? 2 : (textWord ? 1 : 0); groups > 0; --groups) {
      end = skipBlanks(text, end);
      if (GetSubStr(text, &end) != 0) return -1;
    }
    *position = end;
    return 0;
  }
  *position = p + 1;
  return 0;
}

int GetRelation(const char* text, int32_t (*relation)[128], HMC_SYMBOL_ENTRY* level, int* levelCount,
                HMC_SYMBOL_ENTRY* global, int* globalCount, int rightFlag) {
  Reader reader(relation, level, levelCount, global, globalCount, rightFlag);
  return reader.read(text);
}

int hmcGetLatexRelation(const char* text, int32_t (*relation)[128], HMC_SYMBOL_CODE* codes) {
  if (text == nullptr || std::strlen(text) > HMC_READER_MAX_TEXT) return -1;
  HMC_SYMBOL_ENTRY level[HMC_READER_MAX_SYMBOLS], global[HMC_READER_MAX_SYMBOLS];
  int levelCount = 0, globalCount = 0;
  if (GetRelation(text, relation, level, &levelCount, global, &globalCount, 0) != 0) return -1;
  for (int k = 0; k < globalCount; ++k) codes[k] = global[k].code;
  return globalCount;
}

}  // extern "C"
