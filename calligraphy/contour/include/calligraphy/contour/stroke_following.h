// Velocity widths of the raw stroke points, and a real-time follower with an offset-outline
// builder. All state is process-wide and unlocked: one stroke at a time.
#ifndef CALLIGRAPHY_CONTOUR_STROKE_FOLLOWING_H
#define CALLIGRAPHY_CONTOUR_STROKE_FOLLOWING_H

#include <cstdint>

#include "calligraphy/contour/contour_records.h"
#include "calligraphy/contour/geometry.h"

class RealTimeStrokeFollowing {
 public:
  RealTimeStrokeFollowing() = delete;

  // Empties the lists and vectors, resets the follower and sets the default width.
  static void reset(float defaultWidth);
  // Width at velocity v (pixels per point): slow pens get 1.2 b - 0.2 t, fast pens (and the
  // 65535 stroke-end velocity) 0.25 b + 0.45 t, with t = (1 - thin) b, linearly between 0.1 and
  // 0.4 pixel densities. Without a positive density there is no speed scale: the slow width.
  static float calStrokeWidth(float v, float b, float thin, int pixelDensity);
  // Appends per stroke of the list (u16 pairs as bytes) the point velocities and widths, the
  // stroke end's, and finally 65535 to both.
  static void CalWidth(const uint8_t* list, int lengthBytes, bool unusedFlag, float* unusedWidths,
                       float variation, int pixelDensity);
  // Appends every value of mWidth to out from index *count on.
  static void CopyWidth(float* out, int* count);
  // Empties mWidth and mVelocity and gives their storage back: a contour call that has copied its
  // widths out leaves no list of its own behind it.
  static void ReleaseWidths();

  // The follower: an outline that trails the pen by half a step and gives up (escapes) when
  // the pen runs far ahead of it.
  static void StrokeFollowing(const uint8_t* list, int lengthBytes, uint8_t* out, int* outLengthBytes,
                              float scale, float blend);
  static void StrokeFollowing_Concreate(Point2us* out, int* outCount, const Point2us* points, int count,
                                        float scale, float blend);
  static void OnLBDown_RTSF();
  static void OnLBMove_RTSF(Point2us* out, int* outCount, Point2f p, float scale, float blend);
  // Both offset sides of points[start..] (count entries, stopping before a marker), appended
  // at *outCount, each side followed by a (0xFFFF, 0) marker.
  static void CalOffsetContour(const float* widths, Point2us* points, int start, int count, int* outCount);

  static myVector<float> mWidth;
  static myVector<float> mVelocity;
  static float mDefaultWidth;
  static bool m_bFirst;
  static bool is_drawing;
  static bool hatch_escaped;
  static float hatch_spacing;
  static Point2f m_cur;
  static Point2f m_nearest;
  static Point2f hatch_last_pointer;
  static Point2f hatch_last_nearest;
  static myList<float> hatch_nearest_past;  // at most 12
  static myList<float> hatch_pointer_past;  // at most 12
  static myList<Point2f> inertia_vectors;   // at most 24
  static myList<Point2f> hatch_vectors;     // at most 12
};

#endif  // CALLIGRAPHY_CONTOUR_STROKE_FOLLOWING_H
