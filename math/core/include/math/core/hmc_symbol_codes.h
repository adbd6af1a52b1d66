/* The 16-bit symbol codes of the math recognizer and the two tables that tie them to LaTeX: the
 * writer's table (code to text) and the reader's table (text to code, with aliases). */
#ifndef MATH_CORE_HMC_SYMBOL_CODES_H
#define MATH_CORE_HMC_SYMBOL_CODES_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Unicode code points, private codes for function words (0x4E01-0x4E31) and units (0x4F01-0x4F27), and
 * 0x5000 for the double prime; 0 is no symbol. */
typedef uint16_t HMC_SYMBOL_CODE;

enum {
  HMC_CODE_NONE = 0,
  HMC_CODE_MINUS = 0x2D,
  HMC_CODE_LONG_LINE = 0x23AF,     /* a long horizontal line: fraction bar or minus */
  HMC_CODE_FUNCTION_BASE = 0x4E00, /* function words follow at 0x4E01 */
  HMC_CODE_UNIT_BASE = 0x4F00,     /* units follow at 0x4F01 */
  HMC_CODE_DOUBLE_PRIME = 0x5000,  /* made by structure analysis only; no table entry */
  HMC_CODE_LIST_END = 0xFFFF,      /* not a code: ends candidate lists and separates results */
};

/* Writer's record: u16 text length including its zero byte, u16 code, zero-padded text. */
typedef struct HMC_CODE_LATEX {
  uint16_t length;
  uint16_t code;
  char text[32];
} HMC_CODE_LATEX;

/* Reader's record: u16 code, zero-padded text (at most 15 characters used). */
typedef struct HMC_LATEX_SYMBOL {
  uint16_t code;
  char text[20];
} HMC_LATEX_SYMBOL;

enum {
  HMC_CODE_LATEX_RECORDS = 203, /* the first 175 filled, the rest zero */
  HMC_CODE_LATEX_FILLED = 175,
  HMC_SYMBOL_TABLE_RECORDS = 210, /* the first 207 filled, the rest zero */
  HMC_SYMBOL_TABLE_FILLED = 207,
};

extern const HMC_CODE_LATEX codeLatexTable[HMC_CODE_LATEX_RECORDS];
extern const HMC_LATEX_SYMBOL symbolTable[HMC_SYMBOL_TABLE_RECORDS];

/* The code of a LaTeX command text (exact match over the reader's table), or 0. */
HMC_SYMBOL_CODE Latex2Unicode(const char* text);

/* Writes the LaTeX of one code without a terminating zero and returns the number of bytes written
 * (at most 31), following the writer's rule: codes up to 0x22 and codes the table lacks are their
 * low byte, except 0x5000, which is two apostrophes. out must hold 31 bytes. */
int hmcWriteSymbol(HMC_SYMBOL_CODE code, char* out);

/* Code classes the analysis rules test. */
int hmcIsLatinLetter(HMC_SYMBOL_CODE code);
int hmcIsDigit(HMC_SYMBOL_CODE code);
int hmcIsGreekCapital(HMC_SYMBOL_CODE code);
int hmcIsGreekSmall(HMC_SYMBOL_CODE code);
int hmcIsTrigFunction(HMC_SYMBOL_CODE code); /* trigonometric and hyperbolic function words */
int hmcIsFunctionWord(HMC_SYMBOL_CODE code);
int hmcIsUnit(HMC_SYMBOL_CODE code);

#ifdef __cplusplus
}
static_assert(sizeof(HMC_CODE_LATEX) == 36 && sizeof(HMC_LATEX_SYMBOL) == 22, "table records are fixed formats");
#endif

#endif /* MATH_CORE_HMC_SYMBOL_CODES_H */
