// Dropping the points of pen events whose coordinates are not finite numbers.
#include "penbrush/framework/stroke_intake.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Quill {
namespace {

// Hands a pen event on untouched when its points are all finite and no start is pending, and
// otherwise rebuilds it from its finite points. Draw carries state from event to event through
// Track: whether a stroke is open, whether its start is pending and the last point given, so it
// needs a stroke's events in order. Replay works on its one event alone and touches none of that
// state.
struct Sample {
  float x, y, rawX, rawY, pressure, tilt, orientation;
  int64_t time;
};

bool finite(float x, float y) { return std::isfinite(x) && std::isfinite(y); }

bool allFinite(const PenEvent& event) {
  for (int i = 0; i < event.getHistorySize(); ++i)
    if (!finite(event.getHistoricalX(i), event.getHistoricalY(i))) return false;
  return finite(event.getX(), event.getY());
}

// The event's finite points, oldest first: its history, then its own point.
std::vector<Sample> finitePoints(const PenEvent& event) {
  std::vector<Sample> points;
  points.reserve(static_cast<size_t>(event.getHistorySize()) + 1);
  for (int i = 0; i < event.getHistorySize(); ++i) {
    const float x = event.getHistoricalX(i), y = event.getHistoricalY(i);
    // History is read without raw coordinates, so x and y stand in for them when such a sample
    // becomes an event's own point.
    if (finite(x, y))
      points.push_back({x, y, x, y, event.getHistoricalPressure(i), event.getHistoricalTilt(i),
                        event.getHistoricalOrientation(i), event.getHistoricalEventTime(i)});
  }
  if (finite(event.getX(), event.getY()))
    points.push_back({event.getX(), event.getY(), event.getRawX(), event.getRawY(), event.getPressure(),
                      event.getTilt(), event.getOrientation(), event.getEventTime(false)});
  return points;
}

// An event like `like` with the given action whose points are [first, last): the last is its own point,
// the others its history.
void rebuild(const PenEvent& like, int action, const Sample* first, const Sample* last, PenEvent* out) {
  // The range must hold at least one point, because its last one is read here without a check.
  const Sample& p = last[-1];
  out->Construct(action, like.getToolType(), like.getDownTime(), p.time, p.x, p.y, p.rawX, p.rawY, p.pressure,
                 p.tilt, p.orientation);
  out->setSource(like.getSource());
  out->setDeltaPosition(like.getDeltaXPosition(), like.getDeltaYPosition());
  for (const Sample* s = first; s + 1 < last; ++s)
    out->AddHistory(s->x, s->y, s->pressure, s->tilt, s->orientation, s->time);
}

}  // namespace

// A move records its point but does not open a stroke; that takes a down, and without one an up
// that has no finite point produces nothing.
void StrokeIntake::Track(int action, float x, float y) {
  if (action == PenEvent::ACTION_UP) {
    m_open = m_startPending = false;
  } else if (action == PenEvent::ACTION_DOWN || action == PenEvent::ACTION_MOVE) {
    if (action == PenEvent::ACTION_DOWN) m_open = true;
    m_startPending = false;
    m_lastX = x;
    m_lastY = y;
  }
}

void StrokeIntake::Draw(const PenEvent& event, AdmittedEvents* out) {
  const int action = event.getAction();
  const bool continues = action == PenEvent::ACTION_MOVE || action == PenEvent::ACTION_UP;
  // While a start is pending, even an all-finite move or up is rebuilt, since its first point has
  // to become the down.
  if (allFinite(event) && !(m_startPending && continues)) {
    Track(action, event.getX(), event.getY());
    out->Pass(event);
    return;
  }
  const std::vector<Sample> points = finitePoints(event);
  if (action == PenEvent::ACTION_DOWN) {
    // A new down forgets an earlier stroke that never got its up, so a later up cannot end this
    // one at the old stroke's point.
    m_open = false;
    m_startPending = points.empty();
  }
  if (points.empty()) {
    if (action == PenEvent::ACTION_UP && m_open) {
      const Sample end = {m_lastX,         m_lastY,       m_lastX, m_lastY, event.getPressure(),
                          event.getTilt(), event.getOrientation(), event.getEventTime(false)};
      rebuild(event, action, &end, &end + 1, &out->Add());
    }
    if (action == PenEvent::ACTION_UP) m_open = m_startPending = false;
    return;
  }
  const Sample* first = points.data();
  const Sample* last = first + points.size();
  // A move with finite points A, B and C becomes a down at A and a move at C with B as history.
  // With A alone, a move gives just the down, while an up gives a down and an up at A.
  if (m_startPending && continues) {
    // The stroke starts at this event's first finite point; an up still ends it there when that is all.
    rebuild(event, PenEvent::ACTION_DOWN, first, first + 1, &out->Add());
    Track(PenEvent::ACTION_DOWN, first->x, first->y);
    if (points.size() > 1) ++first;
    if (points.size() > 1 || action == PenEvent::ACTION_UP) rebuild(event, action, first, last, &out->Add());
  } else {
    rebuild(event, action, first, last, &out->Add());
  }
  Track(action, last[-1].x, last[-1].y);
}

void StrokeIntake::Replay(const PenEvent& event, AdmittedEvents* out) {
  if (allFinite(event)) {
    out->Pass(event);
    return;
  }
  const std::vector<Sample> points = finitePoints(event);
  if (!points.empty()) rebuild(event, event.getAction(), points.data(), points.data() + points.size(), &out->Add());
}

}  // namespace Quill
