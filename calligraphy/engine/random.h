// The engine's random numbers: a 32-bit linear congruential generator with a process-wide seed
// (initially 1), and the uniform and Gaussian values built on it.
#ifndef CALLIGRAPHY_ENGINE_RANDOM_H
#define CALLIGRAPHY_ENGINE_RANDOM_H

void cb_srand(unsigned seed);
// 0..32767: bits 16-30 of seed = seed * 1103515245 + 12345.
int cb_rand();
// a + (b - a) * cb_rand() / 32767.
double CbeGetUniformValue(double a, double b);
// Box-Muller, sine branch. A zero first uniform draw would take the logarithm of 0; it is
// drawn again instead, so the result is always finite.
double CbeGetGaussValue(double mean, double deviation);

#endif  // CALLIGRAPHY_ENGINE_RANDOM_H
