/* Integer square roots and the shared read-only table of the single-character engine. The feature
 * pipeline takes square roots of every blurred direction value; the table covers all values below
 * 14,400 so that it never iterates. */
#ifndef MATH_CHARENGINE_MHW_MATH_H
#define MATH_CHARENGINE_MHW_MATH_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* 14,400 entries: entry i = round(sqrt(i)). */
extern const uint8_t* const g_pucSquareRootValueLUT;
/* Length of g_pucSquareRootValueLUT. */
extern const uint16_t g_usSquareRootValueNum;

/* Newton square root from a power-of-two start; may exceed floor(sqrt(v)) by one (FastSqrt(3) = 2). */
uint16_t FastSqrt(uint32_t v);
/* The table's rounded root below 14,400, FastSqrt above. */
uint16_t FastSqrt2(uint32_t v);

#ifdef __cplusplus
}
#endif

#endif /* MATH_CHARENGINE_MHW_MATH_H */
