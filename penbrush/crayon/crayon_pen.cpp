// The crayon on the pen thread: settings, stroke smoothing, tilt and orientation windows, paper jitter,
// stamping.
#include "penbrush/crayon/crayon_pen.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "penbrush/framework/replay_up_event.h"
#include "penbrush/framework/stamp_reach.h"

#include "crayon_artwork.h"

namespace Quill {
namespace {

constexpr int kFinger = 1;
constexpr int kMouse = 3;
constexpr double kPi = 3.14159265359;
constexpr double kTwoPi = 6.28318530718;

// Pen attributes 0 to 6: pressure, GL bitmap, curves and replay.
constexpr bool kAttributes[7] = {true, false, true, true, false, false, true};

// A stylus that reports touch (tool 2 from the touch-stylus source) has no usable pressure.
bool isTouchStylus(const PenEvent* event) { return event->getToolType() == 2 && event->getSource() == 0x1002; }

// NaN has to be tested by itself: it would fail the comparison with 1 and pass through. The
// substitute 0.5 gives an opacity of 0.25 and leaves the stamp size unscaled.
float pressureOf(float pressure, const PenEvent* event) {
  const int tool = event->getToolType();
  if (tool == kFinger || tool == kMouse || isTouchStylus(event) || std::isnan(pressure)) return 0.5f;
  return pressure > 1 ? 1.0f : pressure;
}

// The cap bounds the factor AdjustTilt makes from the average: 0.79 gives 0.5, the largest value
// GetPointSize has to handle.
float tiltOf(float tilt) {
  if (std::isnan(tilt)) return 0;
  return tilt > 0.79f ? 0.79f : tilt;
}

// A NaN let into the 50-entry orientation window would turn its average into NaN for as long as it
// stayed there.
float orientationOf(float orientation) { return std::isnan(orientation) ? 0.0f : orientation; }

}  // namespace

// For size 10 the margin is 24, while the widest stamp GetPointSize makes from that size is 18:
// 1.5 times for tilt and 1.2 times for pressure.
void ExtendRectByStrokeWidthGL(RectF* rect, float w) { IncreaseRect(rect, 2 * w + 4); }

// A negative size becomes 0. minStep is derived from minDistance when a stroke starts, so it keeps
// its old value if the size changes during one.
bool CrayonGL::SetSize(float size) {
  QUILL_NEED_RECORD(false);
  m->size = std::max(size, 0.0f);
  m->minDistance = m->size / 5;
  return true;
}

bool CrayonGL::GetPenAttribute(PenAttribute attribute) {
  const int a = static_cast<int>(attribute);
  return a >= 0 && a <= 6 && kAttributes[a];
}

// ---- Stroke rules

float CrayonGL::AdjustTilt(float tilt) {
  // Upright and moderate tilts give 0; only the narrow band from 0.75 up widens the stamp, with
  // 0.77 giving about 0.25.
  if (tilt < 0.75f || tilt <= 0) return 0;
  return (tilt - 0.75f) / 0.08000004f;
}

float CrayonGL::GetPointSize(float size, float tilt, float pressure) {
  // This equals size * (1 + tilt): size 10 at the full factor 0.5 gives 15.
  float s = size * 3 * tilt + size * (1 - 2 * tilt);
  // The multiplier starts at 0.8 just above pressure 0.6, so the stamp narrows there, is back at
  // its unscaled width at 0.8 and reaches 1.2 times at full pressure.
  if (static_cast<double>(pressure) > 0.6) s *= pressure + 0.2f;
  return s;
}

// At most one tile is taken off per call. The offset starts at the down point, so a large one
// shrinks gradually: 400 plus the first x entry 99 gives 499, then 349.
void CrayonGL::jitterPaper() {
  const int k = m->jitterIndex++ % 50;
  m->paperOffset.x += static_cast<float>(g_crayonRandomX[k]);
  m->paperOffset.y += static_cast<float>(g_crayonRandomY[k]);
  if (m->paperOffset.x > 150) m->paperOffset.x -= 150;
  if (m->paperOffset.y > 150) m->paperOffset.y -= 150;
}

// Opacity is the squared pressure held within 0.2 to 0.75: 0.4 gives 0.2 and 0.5 gives 0.25. Above
// 0.75 the call also has a side effect, moving the paper on the first and then every third such
// call, so the number of calls affects the grain.
float CrayonGL::GetPressureAlpha(float pressure) {
  const float q = pressure * pressure;
  if (q < 0.2f) return 0.2f;
  if (q <= 0.75f) return q;
  if (m->pressureCounter % 3 == 0) jitterPaper();
  ++m->pressureCounter;
  return 0.75f;
}

// Returns 0 for a path under one pixel, which callers must treat as nothing to draw, and otherwise
// at least 1. Size 10 gives 4 stamps at length 1.5 and 9 at length 20 (4 + 5).
int CrayonGL::getRepeat(float length, float, float size) {
  if (length < 1) return 0;
  // Stamps per segment grow as the size shrinks; below size 1 (down to 0, which SetSize accepts) they
  // stay as dense as at size 1, so a segment never gets an unbounded number of stamps.
  const int perSize = size >= 1 ? static_cast<int>(40 / size) : 40;
  if (length < 2) return std::max(perSize, 1);
  const double count = perSize + length * 0.25;
  // A count beyond int (a path of billions of pixels) gets the one stamp of the smallest count.
  if (!(count < 2147483648.0)) return 1;
  // With size 50 and length 2 the count is 0.5, which truncates to 0; the minimum of 1 keeps the
  // divisions by n in stampPath valid.
  return std::max(static_cast<int>(count), 1);
}

float CrayonGL::getDp(float from, float to, int n) {
  const float d = std::fabs(to - from) / static_cast<float>(n);
  if (from > to) return -d;
  return from == to ? 0.0f : d;
}

// Filling both windows with the first sample makes the averages start at the pen's real pose, with
// no trace of the previous stroke.
void CrayonGL::fillWindows(float tilt, float orientation) {
  std::fill(std::begin(m->tiltWindow), std::end(m->tiltWindow), tilt);
  std::fill(std::begin(m->orientationWindow), std::end(m->orientationWindow), orientation);
  m->lastOrientation = orientation;
  m->tiltIndex = m->orientationIndex = 0;
}

void CrayonGL::updateWindows(float tilt, float orientation, float* tiltFactor, float* angle) {
  // The windows are rings: the running index modulo the length overwrites the oldest sample, so
  // one new tilt moves the average by a seventieth of its difference.
  m->tiltWindow[m->tiltIndex++ % 70] = tilt;
  float tiltSum = 0;
  for (float t : m->tiltWindow) tiltSum += t;
  // Orientation is unwrapped against the last average, so that going round through +-pi keeps the
  // average continuous.
  const double last = m->lastOrientation, o = orientation;
  double stored = o;
  // Only a sign change can be a wrap. With a last average of 3.0 and a new value of -3.1 the gap
  // exceeds pi, so about 3.18 is stored; averaging -3.1 itself would swing the angle towards 0.
  if (last * o < 0) {
    if (last > 0 && last - o > kPi)
      stored = o + kTwoPi;
    else if (last <= 0 && o - last > kPi)
      stored = o - kTwoPi;
  }
  m->orientationWindow[m->orientationIndex++ % 50] = static_cast<float>(stored);
  float orientationSum = 0;
  for (float v : m->orientationWindow) orientationSum += v;
  *tiltFactor = AdjustTilt(tiltSum / 70);
  *angle = orientationSum / 50;
}

// The angle is passed as a direction: 0 gives (0, 1) and a quarter turn gives (-1, 0). gl() is
// used unchecked, so Draw and RedrawPen test the GL object before coming here.
void CrayonGL::drawPoint(ZqPoint* position, float size, float alpha, float angle, float tilt, float dx, float dy) {
  const Vector2<float> v[4] = {
      {position->x, position->y},
      {dx, dy},
      {static_cast<float>(-std::sin(static_cast<double>(angle))), static_cast<float>(std::cos(static_cast<double>(angle)))},
      {m->paperOffset.x, m->paperOffset.y}};
  gl()->addPoint(v, size, alpha, tilt, m->stampCounter % 3);
  ++m->stampCounter;
}

// Places n stamps at equal arc steps from the path's start, ramping size and opacity linearly. The
// last stamp falls one step short of the end and of the targets, because the next segment starts
// there with them. The caller stores the targets afterwards, and n must be at least 1.
void CrayonGL::stampPath(int n, float targetSize, float targetAlpha, float angle, float tiltFactor, float dx, float dy) {
  const float length = m->path.getLength();
  const float ds = getDp(m->pointSize, targetSize, n);
  const float da = (targetAlpha - m->alpha) / static_cast<float>(n);
  // A stamp is a sprite as wide as its size, which runs from the current size to the target.
  const StampReach reach(m->path, m->bounds, SpriteReach(m->pointSize, targetSize) + 2.0f);
  float next = reach.Next(0);  // stamps short of this arc length paint nothing into the bitmap
  long outOfReach = 0;
  float s = 0, size = m->pointSize, a = m->alpha;
  ZqPoint position;
  for (int i = 0; i < n; ++i) {
    if (s >= next) {
      if (!m->path.getPosTan(s, &position, nullptr)) break;
      // The refined answer can lie beyond s, which is why the same condition is tested again below
      // instead of using an else.
      next = reach.Next(s, position);
    }
    if (s >= next) {
      drawPoint(&position, size, a, angle, tiltFactor, dx, dy);
    } else {
      // Out of reach the size, opacity, spacing and texture turn still change as ever, so that the stamps
      // where the path comes back are the same; only the stamp itself is left out.
      if (!(length > 0 && s >= 0 && s <= length)) break;  // where the path's point could not be looked up
      ++m->stampCounter;
      // The count runs over the whole segment and is not reset when the path comes back, which
      // bounds the loop even for a huge n.
      if (++outOfReach > kMaxStampsOutOfReach) break;
    }
    size += ds;
    a += da;
    s += length / static_cast<float>(n);
  }
}

// Smooths by drawing from midpoint to midpoint with the last sample as control point. Samples at x
// 0, 10 and 20 draw 0 to 5, then 5 to 15, so the ink trails the pen and EndPen has to draw the
// rest.
bool CrayonGL::drawLine(float x, float y, float pressure, float tilt, float orientation, float dx, float dy) {
  float d = std::hypot(x - m->lastPoint.x, y - m->lastPoint.y);
  // Subtracting far-apart floats can overflow, so the distance is taken again in double.
  if (!std::isfinite(d))
    d = static_cast<float>(std::hypot(static_cast<double>(x) - m->lastPoint.x, static_cast<double>(y) - m->lastPoint.y));
  if (d < m->minDistance) return false;
  // Moves shorter than minStep are accepted every other time, starting with a refusal; a longer
  // move is accepted at once. A refused sample leaves lastPoint alone, so the distance keeps
  // growing from there.
  m->acceptToggle = d < m->minStep ? !m->acceptToggle : true;
  if (!m->acceptToggle) return false;
  m->noSegmentYet = false;
  m->path.rewind();
  // The old segmentStart must go into the path before the next line replaces it with the new
  // midpoint.
  m->path.moveTo(m->segmentStart.x, m->segmentStart.y);
  m->segmentStart = {(x + m->lastPoint.x) / 2, (y + m->lastPoint.y) / 2};
  m->path.quadTo(m->lastPoint.x, m->lastPoint.y, m->segmentStart.x, m->segmentStart.y);
  m->path.resetPath(false);
  const float target = GetPressureAlpha(pressure);
  // A negative alpha means no opacity is set yet; taking the target makes this segment's ramp
  // flat.
  if (m->alpha < 0) m->alpha = target;
  float tiltFactor, angle;
  updateWindows(tilt, orientation, &tiltFactor, &angle);
  const int n = getRepeat(m->path.getLength(), m->pointSize, m->size);
  // Returning here keeps lastPoint, size and opacity for the next sample, although segmentStart
  // and the windows have already moved on.
  if (n == 0) return false;
  const float targetSize = GetPointSize(m->size, tiltFactor, pressure);
  stampPath(n, targetSize, target, angle, tiltFactor, dx, dy);
  m->lastPoint = {x, y};
  m->pointSize = targetSize;
  m->alpha = target;
  // The average is kept as it is, even past pi, since the next sample is unwrapped against it.
  m->lastOrientation = angle;
  if (++m->segmentCounter == 70) {
    m->segmentCounter = 0;
    jitterPaper();
  }
  return true;
}

// Resets the stroke state without drawing; the first stamp comes from a later move or from the up
// event. Restarting the counters at 0 makes the tip cycle and paper jitter repeat for the same
// input, which RedrawPen relies on by doing the same.
bool CrayonGL::StartPen(const PenEvent* event, RectF* rect) {
  QUILL_NEED_RECORD(false);
  if (!HaveArguments(event, rect)) return false;
  if (gl() != nullptr) gl()->resetPointOffset();
  // Finger and touch stylus input is thinned below 50 pixels. For other tools minStep equals
  // minDistance, so the toggle in drawLine refuses nothing more.
  m->minStep = isTouchStylus(event) || event->getToolType() == kFinger ? 50.0f : m->minDistance;
  m->acceptToggle = true;
  const ZqPoint p = {event->getX(), event->getY()};
  m->lastPoint = m->segmentStart = m->paperOffset = p;
  m->pointSize = m->size;
  m->noSegmentYet = true;
  fillWindows(tiltOf(event->getTilt()), orientationOf(event->getOrientation()));
  m->segmentCounter = m->stampCounter = m->jitterIndex = m->pressureCounter = 0;
  MakeRect(rect, p.x, p.y);
  return true;
}

bool CrayonGL::MovePen(const PenEvent* event, RectF* rect) {
  QUILL_NEED_RECORD(false);
  if (!HaveArguments(event, rect)) return false;
  return WalkMoveSamples(
      event, rect,
      [&](int i, float x, float y) {
        // A negative index reads the event's current sample, the others its history. Live strokes
        // pass a zero offset.
        if (i < 0)
          return drawLine(x, y, pressureOf(event->getPressure(), event), tiltOf(event->getTilt()),
                          orientationOf(event->getOrientation()), 0, 0);
        return drawLine(x, y, pressureOf(event->getHistoricalPressure(i), event), tiltOf(event->getHistoricalTilt(i)),
                        orientationOf(event->getHistoricalOrientation(i)), 0, 0);
      },
      [this](RectF* r) { ExtendRectByStrokeWidthGL(r, m->size); });
}

bool CrayonGL::EndPen(const PenEvent* event, RectF* rect) {
  QUILL_NEED_RECORD(false);
  if (!HaveArguments(event, rect)) return false;
  const float x = event->getX(), y = event->getY();
  SpanTail(rect, x, y);
  ExtendRectByStrokeWidthGL(rect, m->size);
  const float pressure = pressureOf(event->getPressure(), event);
  float tiltFactor, angle;
  updateWindows(tiltOf(event->getTilt()), orientationOf(event->getOrientation()), &tiltFactor, &angle);
  const float size0 = GetPointSize(m->pointSize, tiltFactor, pressure);
  // In a stroke with segments this value just seeds an unset alpha, and GetPressureAlpha runs
  // again for the tail. Merging the two calls would change when hard pressure shifts the paper.
  const float target = GetPressureAlpha(pressure);
  if (m->alpha < 0) m->alpha = target;
  if (m->noSegmentYet) {
    // A tap: one stamp at the down point.
    drawPoint(&m->lastPoint, size0, target, angle, tiltFactor, event->getDeltaXPosition(), event->getDeltaYPosition());
    return true;
  }
  TraceTail(x, y);
  const float tailTarget = GetPressureAlpha(pressure);
  const int n = getRepeat(m->path.getLength(), m->pointSize, m->size);
  // A tail under one pixel still counts as handled, with the rectangle already set above.
  if (n == 0) return true;
  const ZqPoint delta = m->replaying ? m->replayDelta : ZqPoint{0, 0};
  stampPath(n, GetPointSize(m->size, tiltFactor, pressure), tailTarget, angle, tiltFactor, delta.x, delta.y);
  return true;
}

bool CrayonGL::Draw(const PenEvent* event, RectF* rect) {
  QUILL_NEED_RECORD(false);
  if (!HaveArguments(event, rect)) return false;
  if (m_glImpl == nullptr || m_glBitmap == nullptr) return false;
  return DispatchEvent(
      event, rect, &m->lastAction, [&] { return StartPen(event, rect); }, [&] { return MovePen(event, rect); },
      [&] {
        m->alpha = -1.0f;  // the up event's own pressure sets the opacity the next stroke starts from
        return EndPen(event, rect);
      });
}

// Replays a recorded stroke in one call: history sample 0 acts as the down event, the later ones
// as moves, and the event itself supplies the up.
bool CrayonGL::RedrawPen(const PenEvent* event, RectF* rect) {
  QUILL_NEED_RECORD(false);
  if (!HaveArguments(event, rect)) return false;
  if (m_glImpl == nullptr || m_glBitmap == nullptr) return false;
  const int tool = event->getToolType();
  m->minStep = tool == kFinger || isTouchStylus(event) ? 50.0f : m->minDistance;
  m->acceptToggle = true;
  PostRedrawState();
  gl()->resetPointOffset();
  CrayonPenReturnCallback scope(gl(), m_glBitmap);
  const int n = event->getHistorySize();
  if (n < 1) {
    Error::SetError(7);
    return false;
  }
  m->replayDelta = {event->getDeltaXPosition(), event->getDeltaYPosition()};
  const ZqPoint start = {event->getHistoricalX(0), event->getHistoricalY(0)};
  m->lastPoint = m->segmentStart = start;
  m->segmentCounter = m->stampCounter = m->jitterIndex = m->pressureCounter = 0;
  // Taking the offset out anchors the paper where the stroke was first drawn: a start x of 130
  // with a delta of 30 gives 100, as StartPen would set for a down point at 100.
  m->paperOffset = {start.x - m->replayDelta.x, start.y - m->replayDelta.y};
  const float upPressure = std::isnan(event->getPressure()) ? 0.5f : event->getPressure();
  m->pointSize = m->size;
  m->noSegmentYet = true;
  // EndPen reads this flag to apply replayDelta to the tail. It has to be cleared before
  // returning, or later live strokes would be offset too.
  m->replaying = true;
  fillWindows(tiltOf(event->getHistoricalTilt(0)), orientationOf(event->getHistoricalOrientation(0)));
  MakeRect(rect, start.x, start.y);
  // With a single history sample the loop is skipped, noSegmentYet stays set and EndPen draws a
  // tap.
  for (int i = 1; i < n; ++i) {
    const float hx = event->getHistoricalX(i), hy = event->getHistoricalY(i);
    drawLine(hx, hy, pressureOf(event->getHistoricalPressure(i), event), tiltOf(event->getHistoricalTilt(i)),
             orientationOf(event->getHistoricalOrientation(i)), m->replayDelta.x, m->replayDelta.y);
    // The point is joined even when drawLine refuses it, so the rectangle may be larger than the
    // ink.
    JoinRect(rect, hx, hy);
  }
  const PenEvent up = ReplayUpEvent(*event, upPressure);
  RectF tail = {0, 0, 0, 0};
  // EndPen sets up its own rectangle, so it gets a separate one that is then joined to the extent
  // of the samples.
  EndPen(&up, &tail);
  JoinRect(rect, tail);
  ExtendRectByStrokeWidthGL(rect, m->size);
  scope.SetRect(*rect);
  _SetGLPenRect(*rect);
  m->replaying = false;
  return true;
}

}  // namespace Quill
