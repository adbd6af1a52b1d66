// ZqPath: a path of lines and curves that the pens stamp along. After resetPath() it is measured: its
// first contour is flattened into short chords, getLength() is their total length and getPosTan() walks
// them by arc length.
#ifndef PLATFORM_PENENGINE_ZQ_PATH_H
#define PLATFORM_PENENGINE_ZQ_PATH_H

#include <vector>

namespace Quill {

struct ZqPoint {
  float x;
  float y;
};

class ZqPath {
 public:
  void moveTo(float x, float y);
  // A curve from the current point (the origin in an empty path) through the control point(s).
  void quadTo(float x1, float y1, float x2, float y2);
  void cubicTo(float x1, float y1, float x2, float y2, float x3, float y3);
  // Empties the path and its measure; keeps the storage.
  void rewind();
  // Makes room for `extraPoints` more points.
  void incReserve(int extraPoints);
  // Measures the path's first contour as it is now; with forceClosed a closing chord back to the
  // contour's start is measured too. Until it is called the measure is empty.
  void resetPath(bool forceClosed);
  // Arc length of the measured contour.
  float getLength() const { return length_; }
  // The point and unit tangent at arc length `distance`; false when nothing of length was measured or
  // the distance is outside 0..getLength() (outputs untouched). Either output may be null.
  bool getPosTan(float distance, ZqPoint* position, ZqPoint* tangent) const;

  bool isEmpty() const { return verbs_.empty(); }

  // Chords of one curve from `from`, appended to `out` (without `from`): the flattening that measuring
  // uses, shared with the engine's other path classes.
  static void FlattenQuad(const ZqPoint& from, const ZqPoint& c, const ZqPoint& to, std::vector<ZqPoint>* out);
  static void FlattenCubic(const ZqPoint& from, const ZqPoint& c1, const ZqPoint& c2, const ZqPoint& to,
                           std::vector<ZqPoint>* out);

 private:
  enum Verb { kMove, kQuad, kCubic };
  void ensureStarted();
  struct Chord {
    ZqPoint from;
    ZqPoint to;
    float start;   // arc length at `from`
    float length;  // > 0
  };
  std::vector<Verb> verbs_;
  std::vector<ZqPoint> points_;
  std::vector<Chord> chords_;
  float length_ = 0;
};

}  // namespace Quill

#endif  // PLATFORM_PENENGINE_ZQ_PATH_H
