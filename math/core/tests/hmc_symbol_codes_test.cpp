// The symbol-code tables: their fixed shape, the reader and writer lookups of known texts and codes,
// and the code classes.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "math/core/hmc_symbol_codes.h"
#include "tools/ink/formula_grammar.h"

namespace {

std::string written(HMC_SYMBOL_CODE code) {
  char out[32];
  const int n = hmcWriteSymbol(code, out);
  return std::string(out, static_cast<size_t>(n));
}

TEST(SymbolCodes, TablesHaveTheirFixedShape) {
  std::set<int> codes;
  for (int i = 0; i < HMC_CODE_LATEX_RECORDS; ++i) {
    const HMC_CODE_LATEX& r = codeLatexTable[i];
    SCOPED_TRACE(i);
    if (i < HMC_CODE_LATEX_FILLED) {
      EXPECT_EQ(r.length, std::strlen(r.text) + 1);
      EXPECT_GE(r.length, 2);
      EXPECT_LE(r.length, 16);
      EXPECT_TRUE(codes.insert(r.code).second) << "code listed twice: " << r.code;
    } else {
      EXPECT_EQ(r.length, 0);
      EXPECT_EQ(r.code, 0);
      EXPECT_EQ(r.text[0], '\0');
    }
  }
  std::set<std::string> texts;
  for (int i = 0; i < HMC_SYMBOL_TABLE_RECORDS; ++i) {
    const HMC_LATEX_SYMBOL& r = symbolTable[i];
    SCOPED_TRACE(i);
    if (i < HMC_SYMBOL_TABLE_FILLED) {
      EXPECT_NE(r.code, 0);
      EXPECT_LE(std::strlen(r.text), 15u);
      EXPECT_TRUE(texts.insert(r.text).second) << "text listed twice: " << r.text;
    } else {
      EXPECT_EQ(r.code, 0);
      EXPECT_EQ(r.text[0], '\0');
    }
  }
}

TEST(SymbolCodes, EveryPrivateCodeHasWriterText) {
  // Codes above 0xFF would otherwise be written as their low byte.
  for (int base : {0x4E00, 0x4F00}) {
    const int last = base == 0x4E00 ? 0x31 : 0x27;
    for (int low = 1; low <= last; ++low) {
      const bool used = (low & 0xF) <= 9;
      const HMC_SYMBOL_CODE code = static_cast<HMC_SYMBOL_CODE>(base + low);
      bool inTable = false;
      for (const HMC_CODE_LATEX& r : codeLatexTable) inTable |= r.code == code && r.length > 0;
      EXPECT_EQ(inTable, used) << std::hex << code;
    }
  }
}

// Every class the recognizer can answer, and the capital Phi that the look-alike rules put in an
// empty set's place, is written as LaTeX a reader accepts: printable ASCII, never the code's low byte
// (the Phi came out as the byte 0xA6).
TEST(SymbolCodes, EveryMathClassIsWrittenAsPrintableText) {
  for (HMC_SYMBOL_CODE code : ink::mathClassCodes()) {
    const std::string text = written(code);
    ASSERT_FALSE(text.empty()) << std::hex << code;
    for (char c : text) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << std::hex << code << " " << text;
  }
  EXPECT_EQ(written(0x3A6), "\\Phi");
}

TEST(SymbolCodes, ReaderLookups) {
  struct Row {
    const char* text;
    HMC_SYMBOL_CODE code;
  } rows[] = {
      {"\\argmin", 0x4E15},        {"\\argmax", 0x4E16}, {"\\arg\\min", 0},  // written form only
      {"\\notin", 0x2209},         {"\\not\\in", 0},     {"\\cdots", 0x2026}, {"\\ldots", 0x2026},
      {"\\rightarrow", 0x2192},    {"\\to", 0x2192},     {"\\overrightarrow", 0x2192},
      {"\\frac", 0x23AF},          {"\\bar", 0x2D},      {"-", 0x2D},
      {"\\upsilon", 0},            // not a symbol of the recognizer
      {"\\mathbb{R}abcdefghij", 0},  // longer than any record's text
      {"", 0},                     {"x", 0},             // letters have no reader entry
      {"(", 0x28},                 {"\\lbrace", 0x7B},   {"\\sin", 0x4E01},
      {"dx", 0x4E24},              {"\\mu m", 0x4F07},   {"Hz", 0x4F27},
      {"\\asin", 0},               // written only
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(Latex2Unicode(row.text), row.code);
  }
  EXPECT_EQ(Latex2Unicode(nullptr), 0);
}

TEST(SymbolCodes, WriterRule) {
  struct Row {
    HMC_SYMBOL_CODE code;
    std::string text;
  } rows[] = {
      {0x4E15, "\\arg\\min"}, {0x4E16, "\\arg\\max"}, {0x2209, "\\not\\in"}, {0x2026, "\\ldots"},
      {0x22EF, "\\ldots"},    {0x2192, "\\to"},       {0x5000, "''"},        {0x22, "\""},
      {0x21, "!"},            {0x41, "A"},            {0x28, "("},           {0x23, "\\#"},
      {0x23AF, "\\frac"},     {0x4E24, "dx"},         {0x4F07, "\\mu m"},    {0x4E31, "\\atan"},
      {0x5E, "\\^{}"},        {0x1234, "4"},          // in neither table: its low byte
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.code);
    EXPECT_EQ(written(row.code), row.text);
  }
}

TEST(SymbolCodes, WrittenTextReadsBackToItsCode) {
  for (int i = 0; i < HMC_CODE_LATEX_FILLED; ++i) {
    const HMC_CODE_LATEX& r = codeLatexTable[i];
    const HMC_SYMBOL_CODE back = Latex2Unicode(r.text);
    SCOPED_TRACE(r.text);
    if (back == 0) continue;  // written-only texts
    if (r.code == 0x22EF) {
      EXPECT_EQ(back, 0x2026);  // both are written \ldots; the reader gives 0x2026
    } else {
      EXPECT_EQ(back, r.code);
    }
  }
}

TEST(SymbolCodes, Classes) {
  struct Row {
    HMC_SYMBOL_CODE code;
    bool letter, digit, greekCapital, greekSmall, trig, function, unit;
  } rows[] = {
      {'A', true, false, false, false, false, false, false},
      {'z', true, false, false, false, false, false, false},
      {'[', false, false, false, false, false, false, false},  // 0x5B sits beside the letters
      {'@', false, false, false, false, false, false, false},
      {'7', false, true, false, false, false, false, false},
      {0x391, false, false, true, false, false, false, false},
      {0x3A9, false, false, true, false, false, false, false},
      {0x3B1, false, false, false, true, false, false, false},
      {0x3D5, false, false, false, true, false, false, false},
      {0x4E01, false, false, false, false, true, true, false},
      {0x4E11, false, false, false, false, true, true, false},
      {0x4E12, false, false, false, false, false, true, false},
      {0x4E31, false, false, false, false, false, true, false},
      {0x4E32, false, false, false, false, false, false, false},
      {0x4F01, false, false, false, false, false, false, true},
      {0x4F27, false, false, false, false, false, false, true},
      {0x141, false, false, false, false, false, false, false},  // letter bits, other block
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.code);
    EXPECT_EQ(hmcIsLatinLetter(r.code) != 0, r.letter);
    EXPECT_EQ(hmcIsDigit(r.code) != 0, r.digit);
    EXPECT_EQ(hmcIsGreekCapital(r.code) != 0, r.greekCapital);
    EXPECT_EQ(hmcIsGreekSmall(r.code) != 0, r.greekSmall);
    EXPECT_EQ(hmcIsTrigFunction(r.code) != 0, r.trig);
    EXPECT_EQ(hmcIsFunctionWord(r.code) != 0, r.function);
    EXPECT_EQ(hmcIsUnit(r.code) != 0, r.unit);
  }
}

}  // namespace
