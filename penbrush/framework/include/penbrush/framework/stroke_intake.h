// Pen events as the pens are handed them. A faulty digitizer or a careless caller can put a coordinate
// that is not a finite number (NaN or an infinity) into an event; a pen that takes one in carries it into
// its curve, its dirty rectangle and its stamps, and some brushes then lose the whole stroke. The natives
// therefore drop every such point before a pen sees it, so that the rest of the stroke draws exactly as
// the same stroke without that point:
// - a historical sample with such a coordinate is left out of its event;
// - when the event's own point has one, its last finite historical sample takes that place;
// - an event with no finite point left is not handed over, except that a down without one lets the
//   stroke start at its next finite point (that event becomes the down), and an up without one still
//   ends the stroke, at the last point the pen was given.
// Events whose points are all finite reach the pen as they are.
#ifndef PENBRUSH_FRAMEWORK_STROKE_INTAKE_H
#define PENBRUSH_FRAMEWORK_STROKE_INTAKE_H

#include "platform/penengine/pen_event.h"

namespace Quill {

// What the pen is handed in place of one event: none, one or two events, in order.
class AdmittedEvents {
 public:
  AdmittedEvents() = default;
  AdmittedEvents(const AdmittedEvents&) = delete;
  AdmittedEvents& operator=(const AdmittedEvents&) = delete;

  int size() const { return m_count; }
  const PenEvent& operator[](int i) const { return *m_events[i]; }

 private:
  friend class StrokeIntake;
  void Pass(const PenEvent& event) { m_events[m_count++] = &event; }
  PenEvent& Add() {
    PenEvent& rebuilt = m_rebuilt[m_count];
    m_events[m_count++] = &rebuilt;
    return rebuilt;
  }

  int m_count = 0;
  const PenEvent* m_events[2] = {nullptr, nullptr};
  PenEvent m_rebuilt[2];
};

// The stroke a selector's drawn events make up, as far as dropping points needs it. Pen thread only.
class StrokeIntake {
 public:
  // One event of a stroke being drawn.
  void Draw(const PenEvent& event, AdmittedEvents* out);
  // A replay, which holds its whole stroke in one event and leaves the drawn stroke alone.
  static void Replay(const PenEvent& event, AdmittedEvents* out);

 private:
  void Track(int action, float x, float y);

  bool m_startPending = false;  // a down came without a finite point
  bool m_open = false;          // a stroke has begun and not ended
  float m_lastX = 0, m_lastY = 0;
};

}  // namespace Quill

#endif  // PENBRUSH_FRAMEWORK_STROKE_INTAKE_H
