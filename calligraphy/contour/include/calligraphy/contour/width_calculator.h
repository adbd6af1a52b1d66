// Per-point width models of the contour engine, chosen per contour style: width from the
// direction of travel (a broad nib), smoothed velocity widths, or one width everywhere.
#ifndef CALLIGRAPHY_CONTOUR_WIDTH_CALCULATOR_H
#define CALLIGRAPHY_CONTOUR_WIDTH_CALCULATOR_H

#include "calligraphy/contour/geometry.h"

// The model interface. The virtual destructor follows the two operations so that owners may
// delete a model through this base.
class CWidthCalulator {
 public:
  // Writes count widths, one per point; nothing for count <= 0. pixelDensity is unused.
  virtual void GetPolylineWidth(const ssTagPOINT* points, int count, float* widths, int pixelDensity) = 0;
  virtual void setDefaultWidth(float width) = 0;
  virtual ~CWidthCalulator() = default;

  float defaultWidth = 0.0f;  // read directly by the contour creator
};

class COrientToWidthCalulator : public CWidthCalulator {
 public:
  // Widths follow the direction of travel, eased (0.45 new, 0.55 previous) and smoothed by a
  // (1, 2, 3, 2, 1) kernel in a pool buffer. Without that buffer the eased widths are kept.
  void GetPolylineWidth(const ssTagPOINT* points, int count, float* widths, int pixelDensity) override;
  void setDefaultWidth(float width) override;  // stored unchanged

  float nibAngle = 0.0f;  // radians
  float minWidth = 0.0f;
  float maxWidth = 0.0f;
};

class CSpeedToWidthCalulator : public CWidthCalulator {
 public:
  // Smooths the points' own widths (5 taps inside, 2 at the end), clamped to [2, 50].
  void GetPolylineWidth(const ssTagPOINT* points, int count, float* widths, int pixelDensity) override;
  void setDefaultWidth(float width) override;  // clamped to [2, 50]

  float storedA = 0.0f;  // stored by the set-up, read by no operation
  float storedB = 0.0f;
};

class CConstantWidthCalulator : public CWidthCalulator {
 public:
  void GetPolylineWidth(const ssTagPOINT* points, int count, float* widths, int pixelDensity) override;
  void setDefaultWidth(float width) override;  // clamped to [2, 50]
};

// Direction from `from` to `to` in [0, 2 pi); 0 for equal points.
float GetAngleByTwoPoints(ssTagPOINT from, ssTagPOINT to);

// Appends count values ramping first -> middle -> last at out[position++]. Where a ramp point
// has no weight at all (count 1, and the ends of counts 2 and 3), the value is middle.
void calGradualWidth(float middle, float first, float last, float* out, int& position, int count);

#endif  // CALLIGRAPHY_CONTOUR_WIDTH_CALCULATOR_H
