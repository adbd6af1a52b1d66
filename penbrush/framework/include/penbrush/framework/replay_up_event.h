// The up event that closes a replayed stroke: the replay event's tool type, time and point, with the
// given pressure and no tilt or orientation.
#ifndef PENBRUSH_FRAMEWORK_REPLAY_UP_EVENT_H
#define PENBRUSH_FRAMEWORK_REPLAY_UP_EVENT_H

#include "platform/penengine/pen_event.h"

namespace Quill {

inline PenEvent ReplayUpEvent(const PenEvent& replay, float pressure) {
  const int64_t time = replay.getEventTime(false);
  PenEvent up;
  up.Construct(PenEvent::ACTION_UP, replay.getToolType(), time, time, replay.getX(), replay.getY(), replay.getX(),
               replay.getY(), pressure, 0, 0);
  return up;
}

}  // namespace Quill

#endif  // PENBRUSH_FRAMEWORK_REPLAY_UP_EVENT_H
