// Symbol-code tables and lookups of the math recognizer.
#include "math/core/hmc_symbol_codes.h"

#include <cstring>

#include "math/core/hmc_symbol_tables.inc"

extern "C" {

// Unfilled records stay zero; no lookup matches them.
const HMC_CODE_LATEX codeLatexTable[HMC_CODE_LATEX_RECORDS] = {HMC_CODE_LATEX_ROWS};
const HMC_LATEX_SYMBOL symbolTable[HMC_SYMBOL_TABLE_RECORDS] = {HMC_SYMBOL_TABLE_ROWS};

// Exact, case-sensitive match; the first equal record wins, and 0 means not found.
HMC_SYMBOL_CODE Latex2Unicode(const char* text) {
  // A text as long as a record's field cannot equal any record's zero-terminated text.
  if (text == nullptr || *text == '\0' || std::strlen(text) >= sizeof symbolTable[0].text) return 0;
  for (const HMC_LATEX_SYMBOL& record : symbolTable)
    if (std::strcmp(record.text, text) == 0) return record.code;
  return 0;
}

// Returns the number of bytes written and adds no terminator, so the caller must advance by the
// result and provide the room.
int hmcWriteSymbol(HMC_SYMBOL_CODE code, char* out) {
  if (code > 0x22) {
    for (const HMC_CODE_LATEX& record : codeLatexTable) {
      if (record.code == code && record.length > 0) {
        // The stored length counts one more than the bytes to copy.
        const int n = record.length - 1;
        std::memcpy(out, record.text, n);
        return n;
      }
    }
    // Reached only when no table record supplied a text for this code.
    if (code == HMC_CODE_DOUBLE_PRIME) {
      out[0] = out[1] = '\'';
      return 2;
    }
  }
  out[0] = static_cast<char>(code & 0xFF);
  return 1;
}

int hmcIsLatinLetter(HMC_SYMBOL_CODE code) {
  // Clearing bit 0x20 folds lower case onto upper: 'a' 0x61 becomes 0x41, giving 0. The unsigned
  // cast wraps codes below 'A' to large values, so one comparison checks both bounds.
  return static_cast<uint16_t>((code & ~0x20u) - 0x41u) <= 25;
}
int hmcIsDigit(HMC_SYMBOL_CODE code) { return code >= 0x30 && code <= 0x39; }
int hmcIsGreekCapital(HMC_SYMBOL_CODE code) { return code >= 0x391 && code <= 0x3A9; }
int hmcIsGreekSmall(HMC_SYMBOL_CODE code) { return (code >= 0x3B1 && code <= 0x3C9) || code == 0x3D5; }
int hmcIsTrigFunction(HMC_SYMBOL_CODE code) {
  // Accepts offsets 1 to 17; the base itself is excluded, and codes below it wrap past the limit.
  return static_cast<uint16_t>(code - HMC_CODE_FUNCTION_BASE) < 18 && code != HMC_CODE_FUNCTION_BASE;
}
int hmcIsFunctionWord(HMC_SYMBOL_CODE code) {
  // Offsets 1 to 0x31, so every code accepted by hmcIsTrigFunction passes here too.
  return static_cast<uint16_t>(code - HMC_CODE_FUNCTION_BASE) <= 0x31 && code != HMC_CODE_FUNCTION_BASE;
}
int hmcIsUnit(HMC_SYMBOL_CODE code) { return code >= 0x4F01 && code <= 0x4F27; }

}  // extern "C"
