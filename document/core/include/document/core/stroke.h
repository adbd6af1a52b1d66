// The points of one pen stroke as callers hand them to the layout classifier: coordinates and,
// optionally, time stamps, pressure and tilt of each point.
// A type of the facade's interface (dla/dla_classifier.h), kept in core/ because the core builds on it.
#ifndef DOCUMENT_CORE_STROKE_H
#define DOCUMENT_CORE_STROKE_H

#include <cstdint>
#include <vector>

namespace DLA {

class Stroke {
 public:
  // Clears all five sequences, then copies n coordinates from each array.
  void addXY(const float* x, const float* y, unsigned n);
  // Each replaces its sequence by the first count() values at the pointer; call after addXY.
  void addTimeStamp(const std::int64_t* t);
  // (The name is the interface's own spelling.)
  void addPressuare(const float* p);
  void addTilt(const float* t);
  // Empties all five sequences and frees their memory.
  void clear();

  // The number of points: the number of x values.
  unsigned count() const { return static_cast<unsigned>(x_.size()); }
  const std::vector<float>& x() const { return x_; }
  const std::vector<float>& y() const { return y_; }
  const std::vector<std::int64_t>& tStamp() const { return tStamp_; }
  const std::vector<float>& p() const { return p_; }
  const std::vector<float>& tilt() const { return tilt_; }

 private:
  std::vector<float> x_;
  std::vector<float> y_;
  std::vector<std::int64_t> tStamp_;
  std::vector<float> p_;
  std::vector<float> tilt_;
};

}  // namespace DLA

#endif  // DOCUMENT_CORE_STROKE_H
