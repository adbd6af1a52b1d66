/* Integer square roots and the shared read-only tables of the single-character engine. The feature
 * pipeline takes square roots of every blurred direction value; the table covers all values below
 * 14,400 so that it never iterates. */
#ifndef CHARENGINE_MHW_MATH_H
#define CHARENGINE_MHW_MATH_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* 14,400 entries: entry i = round(sqrt(i)). */
extern const uint8_t* const g_pucSquareRootValueLUT;
/* Length of g_pucSquareRootValueLUT. */
extern const uint16_t g_usSquareRootValueNum;

/* 512 entries: entry i = (i - 256)^2, so a difference d of two signed bytes squares as entry d + 256. */
extern const uint32_t* const g_punSquareValuesLUT;
/* 1,020 entries: entry i = round(1000 e^(i / 100)). */
extern const int32_t* const g_pnExpLUT;
/* 4,000 entries: entry i = round(1000 / (1 + e^(-i / 500))). */
extern const int16_t* const g_psSigmoidLUT;

/* Newton square root from a power-of-two start; may exceed floor(sqrt(v)) by one (FastSqrt(3) = 2). */
uint16_t FastSqrt(uint32_t v);
/* The table's rounded root below 14,400, FastSqrt above. */
uint16_t FastSqrt2(uint32_t v);

#ifdef __cplusplus
}
#endif

#endif /* CHARENGINE_MHW_MATH_H */
