/* Whether a LaTeX candidate reads as well-formed mathematics, and which pairs of symbol codes are
 * known look-alikes. Structure analysis writes several candidates per request and prefers the first
 * one this check accepts; the look-alike pairs tell it which symbols are worth trying the other way.
 * The text is reduced to one-character token classes and parsed with a fixed grammar in Chomsky
 * normal form; equation systems and matrices are cut out first and checked cell by cell. All
 * functions answer 1 (yes) or 0 (no). */
#ifndef MATH_ANALYSIS_HMC_GRAMMAR_H
#define MATH_ANALYSIS_HMC_GRAMMAR_H

#include "math/core/hmc_symbol_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

enum { HMC_GRAMMAR_MAX_TOKENS = 86, HMC_GRAMMAR_RULES = 61 };

/* Text of at most 511 characters (the rest is not read). */
int hmcIsCorrectExpression(const char* text);
/* A text without matrices or equation systems. */
int hmcIsCorrectNonMatrix(const char* text);
/* One equation-system or matrix block, cut out of a candidate. */
int hmcIsCorrectMatrix(const char* block);
/* 1 when code a may be exchanged for code b; not symmetric. */
int hmcCanExchange(HMC_SYMBOL_CODE a, HMC_SYMBOL_CODE b);
/* 1 with *position moved past pattern when text at *position starts with all of pattern (an empty
 * pattern always matches); else 0 with *position unchanged. */
int hmcMatchPrefix(const char* text, int* position, const char* pattern);

/* The token classes of a text as a zero-terminated string (room for 87 bytes), before the rewrites;
 * returns their number. For tests and for callers that explain a rejection. */
int hmcTokenizeLatex(const char* text, char* tokens);

#ifdef __cplusplus
}
#endif

#endif /* MATH_ANALYSIS_HMC_GRAMMAR_H */
