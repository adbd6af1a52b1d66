// The stroke resampler: replays a widened stroke as pen-down, moves and pen-up through a
// quadratic midpoint smoother and samples the smoothed path with its widths; and the polyline
// to cubic chain through edge midpoints. Resampler state lives in process globals between
// events: one stroke at a time.
#ifndef CALLIGRAPHY_CONTOUR_SIGNATURE_RESAMPLING_H
#define CALLIGRAPHY_CONTOUR_SIGNATURE_RESAMPLING_H

#include "calligraphy/contour/geometry.h"

// The work buffers of one resampling call, budget entries each. Samples and raw points beyond
// the budget are not stored; the last stored sample still ends on the last input point.
struct ResamplingBuffers {
  ssTagPOINT* rawPoints;
  float* rawPressures;
  float* rawWidths;
  ssTagPOINT* out;  // sample positions
  float* samplePressures;
  float* sampleWidths;
  int budget;
};

extern bool g_bButtonDown;
extern float g_fmXBezier, g_fmYBezier;
extern float fmBezierWidth, fmBezierPressure;
extern float g_mWidth, g_mPressure;
extern ssTagPOINT lastDrawPoint;
extern float lastDrawPointWidth, lastDrawPointPressure;
extern ssTagPOINT g_midControlPoint;
extern float g_midControlPointWidth, g_midControlPointPressure;
extern ssTagPOINT g_currentEndPoint;
extern float g_currentEndPointWidth, g_currentEndPointPressure;
extern float g_mPrvPointX, g_mPrvPointY;

// Resamples n points into out (budget entries) with threshold T. Work buffers that the pool cannot
// hold come from the heap; every pool byte taken is given back.
void SignatureResampling(const ssTagPOINT* in, int n, ssTagPOINT* out, int& outCount, int budget, int threshold);

void DealTouchDownEvent(float x, float y, float pressure, float width, ResamplingBuffers& buffers,
                        int& rawCount, int& outCount);
void DealTouchMoveEvent(float x, float y, float pressure, float width, ResamplingBuffers& buffers,
                        int& rawCount, int& outCount, int threshold);
void DealTouchUpEvent(float x, float y, float pressure, float width, ResamplingBuffers& buffers,
                      int& rawCount, int& outCount, int threshold);
// Samples the quadratic piece lastDrawPoint -> g_midControlPoint -> g_currentEndPoint; a move
// piece at about a third of the final piece's density.
void draw(ResamplingBuffers& buffers, int& outCount, bool movePiece);

// Cubic chain through the edge midpoints of each marker-separated run of in[0..count-1]; writes
// a marker at in[count], so in needs count + 1 entries and out 4 x count. A run of one point
// yields one cubic of four copies of it.
void DirectSmoothLinesToBezier(ssTagPOINT* out, int* outCount, ssTagPOINT* in, int count);

ssTagPOINT InterpolateRTBPoint(ssTagPOINT a, ssTagPOINT b, float t);
ssTagPOINTf InterpolateRTBPoint(ssTagPOINTf a, ssTagPOINTf b, float t);

#endif  // CALLIGRAPHY_CONTOUR_SIGNATURE_RESAMPLING_H
