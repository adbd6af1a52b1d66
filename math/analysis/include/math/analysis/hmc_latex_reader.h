/* Reading a formula recognised earlier back from its LaTeX: the symbols in a fixed creation order and
 * the spatial relations between them, so that new ink can be recognised in their context. It reads
 * what the LaTeX writer produces and a little more; anything else is refused. Text of 512 characters
 * or more, more than 128 symbols, an unclosed group or an unclosed "[" are refused too, so no list
 * or sub-text buffer is ever overrun. */
#ifndef MATH_ANALYSIS_HMC_LATEX_READER_H
#define MATH_ANALYSIS_HMC_LATEX_READER_H

#include <stdint.h>

#include "math/core/hmc_symbol_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
  HMC_READER_MAX_TEXT = 511,      /* longest text read */
  HMC_READER_MAX_SYMBOLS = 128,
  HMC_REL_DEGREE = 100,           /* relation from a root to the symbols of its degree */
};

/* One entry of a symbol list: the code and the symbol's number (its position in the global list). */
typedef struct HMC_SYMBOL_ENTRY {
  uint16_t code;
  uint16_t number;
} HMC_SYMBOL_ENTRY;

/* Reads text: returns the number of symbols (0..128) with their codes in creation order, and writes
 * relation[a][b] for the direction it derives (the caller clears the matrix); -1 when the text
 * cannot be read. */
int hmcGetLatexRelation(const char* text, int32_t (*relation)[128], HMC_SYMBOL_CODE* codes);

/* Reads one text into the lists: every symbol created goes to the global list (and where the rules
 * say, to the level list); sub-texts are read by nested calls with fresh level lists. 0 or -1.
 * rightFlag is passed along and changes nothing. */
int GetRelation(const char* text, int32_t (*relation)[128], HMC_SYMBOL_ENTRY* level, int* levelCount,
                HMC_SYMBOL_ENTRY* global, int* globalCount, int rightFlag);

/* Moves *position past one argument of text: a braced group, a command (with the two groups of
 * "\frac" or the group of "\text"), an escaped character or one character. 0, or -1 when the text
 * ends inside it. */
int GetSubStr(const char* text, int* position);

/* 1 for the plain characters that stand for themselves as symbols, else 0. */
int IsCommonSymbol(int character);

#ifdef __cplusplus
}
#endif

#endif /* MATH_ANALYSIS_HMC_LATEX_READER_H */
