// The cubic Bernstein basis in single precision, shared by the curve fitting of both engines.
#ifndef CALLIGRAPHY_ENGINE_BERNSTEIN_H
#define CALLIGRAPHY_ENGINE_BERNSTEIN_H

float B0(float t);  // (1 - t)^3
float B1(float t);  // 3t(1 - t)^2
float B2(float t);  // 3t^2(1 - t)
float B3(float t);  // t^3

#endif  // CALLIGRAPHY_ENGINE_BERNSTEIN_H
