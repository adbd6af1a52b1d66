// The CPU eraser.
#include "penbrush/eraser/eraser_skia.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "penbrush/framework/replay_up_event.h"

#include "eraser_repeat.h"
#include "penbrush/framework/stamp_reach.h"
#include "platform/log/platform_log.h"
#include "penbrush/framework/log_tags.h"

namespace Quill {
namespace {

// The result is false in every case, so ready can return it directly, while SKIA_NEED_RECORD
// ignores it and returns the failure value of the method it stands in.
bool missingRecord(const char* signature) {
  Error::SetError(6);
  platform_log::print(ANDROID_LOG_DEBUG, kLibraryTag, "%s m is NULL", signature);
  return false;
}

}  // namespace

// The return inside the macro leaves the calling method, and __PRETTY_FUNCTION__ expands there
// too, so the log names that method.
#define SKIA_NEED_RECORD(result)                 \
  if (m == nullptr) {                            \
    missingRecord(__PRETTY_FUNCTION__);          \
    return result;                               \
  }

SEraser::SEraser() {
  advanced.Construct();
  segmentPath.incReserve(3);
  discs.incReserve(3);
  pthread_mutex_init(&canvasLock, nullptr);
  paint.setDither(true);
  paint.setAntiAlias(true);
  paint.setStrokeJoin(SkPaint::kRound_Join);
  paint.setStrokeCap(SkPaint::kRound_Cap);
  // The fill style draws no outline, so this width has no effect on the discs by itself. It is
  // where the eraser size is kept: SetSize writes it, and half of it is the disc radius, 20 for a
  // width of 40.
  paint.setStrokeWidth(40);
  paint.setColor(0);
  paint.setStyle(SkPaint::kFill_Style);
  // The paint takes references of its own; the creators' are given back.
  SkXfermode* mode = SkXfermode::Create(SkXfermode::kSrc_Mode);
  // Source mode replaces the pixels under a disc with the paint's colour, so colour 0 leaves them
  // transparent; source-over with a transparent colour would leave them unchanged.
  paint.setXfermode(mode);
  mode->unref();
  SkMaskFilter* blur = SkBlurMaskFilter::Create(kNormal_SkBlurStyle, 0.3f, SkBlurMaskFilter::kHighQuality_BlurFlag);
  paint.setMaskFilter(blur);
  blur->unref();
}

SEraser::~SEraser() { pthread_mutex_destroy(&canvasLock); }

EraserSkia::EraserSkia() = default;

// The lock must be released before the record is deleted, because the record's destructor destroys
// the mutex.
EraserSkia::~EraserSkia() {
  if (m == nullptr) return;
  pthread_mutex_lock(&m->canvasLock);
  delete m->canvas;
  m->canvas = nullptr;
  pthread_mutex_unlock(&m->canvasLock);
  delete m->target;
  delete m;
}

// A second call returns false and keeps the existing record with its settings and bitmap.
bool EraserSkia::Construct() {
  if (m != nullptr) return false;
  m = new (std::nothrow) SEraser();
  return m != nullptr;
}

// A negative size is stored as 0, which still erases: discRadius gives such a stroke discs of
// radius 1.
bool EraserSkia::SetSize(float size) {
  SKIA_NEED_RECORD(false);
  m->paint.setStrokeWidth(std::max(size, 0.0f));
  return true;
}

float EraserSkia::GetSize() {
  SKIA_NEED_RECORD(-1.0f);
  return m->paint.getStrokeWidth();
}

bool EraserSkia::SetColor(int color) {
  SKIA_NEED_RECORD(false);
  m->paint.setColor(static_cast<SkColor>(color));
  // Multiplying by 0 and adding the pen colour makes the filter output the pen's own red, green
  // and blue. The colour is read back from the paint, so it has to be set there first.
  SkColorFilter* filter = SkColorFilter::CreateLightingFilter(0, static_cast<SkColor>(GetColor()));
  m->paint.setColorFilter(filter);
  filter->unref();
  return true;
}

int EraserSkia::GetColor() {
  SKIA_NEED_RECORD(0);
  return static_cast<int>(m->paint.getColor());
}

const String* EraserSkia::GetAdvancedSetting() {
  SKIA_NEED_RECORD(nullptr);
  return &m->advanced;
}

const void* EraserSkia::GetBitmap() {
  SKIA_NEED_RECORD(nullptr);
  return m->target;
}

bool EraserSkia::GetPenAttribute(PenAttribute attribute) {
  SKIA_NEED_RECORD(false);
  const int a = static_cast<int>(attribute);
  return a == 0 || a == 1;
}

// Returns the box around the points, grown by the full size rather than half of it and not clamped
// to the bitmap. The unnamed parameters have no influence, and null or no points give an all-zero
// rect.
RectF EraserSkia::GetStrokeRect(PointF* points, float*, int32_t*, int count, float size, bool, String*) {
  RectF rect = {0, 0, 0, 0};
  SKIA_NEED_RECORD(rect);
  if (points == nullptr || count <= 0) return rect;
  MakeRect(&rect, points[0].x, points[0].y);
  for (int i = 1; i < count; ++i) JoinRect(&rect, points[i].x, points[i].y);
  IncreaseRect(&rect, size);
  return rect;
}

bool EraserSkia::SetBitmap(const Bitmap* bitmap) {
  SKIA_NEED_RECORD(false);
  // The old target goes first, so after a null bitmap or a failure m->target is null and ready
  // refuses to draw, even though the earlier canvas still exists.
  delete m->target;
  m->target = nullptr;
  if (bitmap == nullptr) return true;
  auto* target = new (std::nothrow) Bitmap();
  if (target == nullptr) {
    Error::SetError(2);
    return false;
  }
  // The wrapper and the Skia bitmap use the caller's pixels, which stay where they are while the pen
  // holds them.
  if (!target->Construct(bitmap->GetBuffer(), bitmap->GetWidth(), bitmap->GetHeight(), bitmap->GetRowBytes(), 1,
                         false, false)) {
    delete target;
    Error::SetError(7);
    return false;
  }
  m->target = target;
  m->bitmap.setConfig(SkBitmap::kARGB_8888_Config, bitmap->GetWidth(), bitmap->GetHeight(),
                      static_cast<size_t>(bitmap->GetRowBytes()), kPremul_SkAlphaType);
  m->bitmap.setPixels(bitmap->GetBuffer(), nullptr);
  pthread_mutex_lock(&m->canvasLock);
  delete m->canvas;
  m->canvas = new SkCanvas(m->bitmap);
  pthread_mutex_unlock(&m->canvasLock);
  // These bounds clamp the area MovePen reports and tell discsAlongSegment which discs are out of
  // reach, so they must follow the bitmap.
  m->bitmap.getBounds(&m->bounds);
  return true;
}

int EraserSkia::getRepeat(float length, float size) { return EraserRepeat(length, size); }

namespace {

// At least radius 1; a size that is not a number (SetSize stores it) erases as its fallback, size 0.
float discRadius(float radius) { return std::fmax(radius, 1.0f); }

// Lets StampReach query a Skia measure through an untyped pointer; measure must therefore point to
// an SkPathMeasure. On failure *at is left as it was.
bool lookUpMeasure(const void* measure, float s, ZqPoint* at) {
  SkPoint p;
  if (!static_cast<const SkPathMeasure*>(measure)->getPosTan(s, &p, nullptr)) return false;
  *at = {p.fX, p.fY};
  return true;
}

}  // namespace

// Only collects the disc; painting waits for drawPath. All discs turn the same way, so where they
// overlap the path stays filled and they merge into one shape.
void EraserSkia::drawPoint(const SkPoint* position, float radius) {
  m->discs.addCircle(position->fX, position->fY, discRadius(radius), SkPath::kCCW_Direction);
}

void EraserSkia::flush() {
  // In a replay the discs stay collected until RedrawPen paints them in one drawPath. Painted
  // piece by piece in source-over mode, overlapping segments would blend twice.
  if (m->redrawMode) return;
  m->canvas->drawPath(m->discs, m->paint);
  m->discs.rewind();
}

// Adds discs at i * length / n, leaving the segment's end to the next segment's first disc. A
// length of 60 at width 10 gives 60 / 3 + 1 = 21 discs, about 2.9 pixels apart.
void EraserSkia::discsAlongSegment() {
  m->measure.setPath(&m->segmentPath, false);
  const float length = m->measure.getLength();
  const int n = getRepeat(length, m->paint.getStrokeWidth());
  // A disc paints within its radius and the blur's few tenths of a pixel. Discs wider than the widest
  // GL stamp (an eraser sized far beyond any setting, up to infinity) reach as far as that stamp: within
  // that reach of the bitmap they still erase all they cover; only their stamps further out are left out.
  const RectF target = {m->bounds.fLeft, m->bounds.fTop, m->bounds.fRight, m->bounds.fBottom};
  const float r = std::fmin(discRadius(m->paint.getStrokeWidth() * 0.5f), kMaxSpriteHalfSize) + 4.0f;
  const StampReach reach(&m->measure, &lookUpMeasure, length, target, r, r, r, r);
  SkPoint position;
  for (int i = 0; i < n && m->measure.getPosTan(static_cast<float>(i) * length / static_cast<float>(n), &position, nullptr); ++i) {
    const float s = static_cast<float>(i) * length / static_cast<float>(n);
    const float next = reach.Next(s, {position.fX, position.fY});
    if (next == StampReach::kNever) break;
    if (next > s) {
      // One less than the wanted index, since continue runs ++i before the next test.
      i = FirstStampFrom(next, i, n, length) - 1;  // the discs out of reach are left out
      continue;
    }
    drawPoint(&position, m->paint.getStrokeWidth() * 0.5f);
  }
}

void EraserSkia::drawLine(float x, float y) {
  // The test is per axis: a step of (1.4, 1.4) is dropped although it is almost 2 pixels long.
  // lastPoint is not moved, so small steps add up.
  if (std::fabs(x - m->lastPoint.fX) < 1.5f && std::fabs(y - m->lastPoint.fY) < 1.5f) return;
  const double d = std::hypot(static_cast<double>(x) - m->lastPoint.fX, static_cast<double>(y) - m->lastPoint.fY);
  // A long step is accepted and also sets the toggle, so a close sample right after it is skipped.
  // With minStep 50, steps of 60, 20, 20 are accepted, skipped, accepted.
  m->acceptToggle = d < m->minStep ? !m->acceptToggle : true;
  if (m->acceptToggle) {
    if (m->noSegmentYet) {
      m->noSegmentYet = false;
    } else {
      m->segmentPath.rewind();
      m->segmentPath.moveTo(m->segmentStart.fX, m->segmentStart.fY);
      // Must come after moveTo, which needs the old start; the new midpoint both ends this curve
      // and starts the next, so the curves join without a gap.
      m->segmentStart = {(x + m->lastPoint.fX) / 2, (y + m->lastPoint.fY) / 2};
      m->segmentPath.quadTo(m->lastPoint.fX, m->lastPoint.fY, m->segmentStart.fX, m->segmentStart.fY);
      discsAlongSegment();
      flush();
    }
  }
  m->lastPoint = {x, y};
}

// Shared entry check of the event methods. The signature is passed in so that the log names the
// caller. Error 6 stands for a missing record, target or canvas, error 7 for a null event or rect.
bool EraserSkia::ready(const PenEvent* event, const RectF* rect, const char* signature) {
  if (m == nullptr) return missingRecord(signature);
  if (event == nullptr || rect == nullptr) {
    Error::SetError(7);
    return false;
  }
  if (m->target == nullptr || m->canvas == nullptr) {
    Error::SetError(6);
    return false;
  }
  return true;
}

// Paints nothing and leaves *rect untouched; a tap gets its disc in EndPen.
bool EraserSkia::StartPen(const PenEvent* event, RectF* rect) {
  if (!ready(event, rect, __PRETTY_FUNCTION__)) return false;
  m->minStep = EraserMinStep(event->getToolType(), event->getSource());
  m->lastPoint = m->segmentStart = {event->getX(), event->getY()};
  m->noSegmentYet = true;
  m->acceptToggle = false;
  m->redrawMode = false;
  // RedrawPen leaves the paint in source-over mode and redrawMode on, so a live stroke has to put
  // both back.
  SkXfermode* mode = SkXfermode::Create(SkXfermode::kSrc_Mode);
  m->paint.setXfermode(mode);
  mode->unref();
  m->discs.rewind();
  return true;
}

bool EraserSkia::MovePen(const PenEvent* event, RectF* rect) {
  if (!ready(event, rect, __PRETTY_FUNCTION__)) return false;
  MakeRect(rect, m->segmentStart.fX, m->segmentStart.fY);
  JoinRect(rect, m->lastPoint.fX, m->lastPoint.fY);
  for (int i = 0; i < event->getHistorySize(); ++i) {
    drawLine(event->getHistoricalX(i), event->getHistoricalY(i));
    JoinRect(rect, event->getHistoricalX(i), event->getHistoricalY(i));
  }
  drawLine(event->getX(), event->getY());
  JoinRect(rect, event->getX(), event->getY());
  // Half the width covers the disc and 4 more pixels its soft edge: a width of 40 gives 24. This
  // precedes the clamping, which keeps the result within the bitmap.
  IncreaseRect(rect, 4 + m->paint.getStrokeWidth() * 0.5f);
  rect->left = std::max(rect->left, m->bounds.fLeft);
  rect->top = std::max(rect->top, m->bounds.fTop);
  rect->right = std::min(rect->right, m->bounds.fRight);
  rect->bottom = std::min(rect->bottom, m->bounds.fBottom);
  return true;
}

bool EraserSkia::EndPen(const PenEvent* event, RectF* rect) {
  if (!ready(event, rect, __PRETTY_FUNCTION__)) return false;
  const float x = event->getX(), y = event->getY();
  MakeRect(rect, m->segmentStart.fX, m->segmentStart.fY);
  JoinRect(rect, m->lastPoint.fX, m->lastPoint.fY);
  JoinRect(rect, x, y);
  IncreaseRect(rect, 4 + m->paint.getStrokeWidth() * 0.5f);
  // One accepted sample is enough to leave the tap case. The tail then runs to the lift point
  // itself, not to a midpoint, with lastPoint as control.
  if (m->noSegmentYet) {
    drawPoint(&m->lastPoint, m->paint.getStrokeWidth() * 0.5f);  // a tap
  } else {
    m->segmentPath.rewind();
    m->segmentPath.moveTo(m->segmentStart.fX, m->segmentStart.fY);
    m->segmentPath.quadTo(m->lastPoint.fX, m->lastPoint.fY, x, y);
    discsAlongSegment();
  }
  flush();
  return true;
}

bool EraserSkia::Draw(const PenEvent* event, RectF* rect) {
  if (!ready(event, rect, __PRETTY_FUNCTION__)) return false;
  const int action = event->getAction();
  if (action == PenEvent::ACTION_DOWN) {
    m->lastAction = 0;
    return StartPen(event, rect);
  }
  // A move or up counts only after a down or a move, so whatever follows an up is ignored until
  // the next down.
  if ((action == PenEvent::ACTION_UP || action == PenEvent::ACTION_MOVE) && (m->lastAction == 0 || m->lastAction == 2)) {
    m->lastAction = action;
    return action == PenEvent::ACTION_UP ? EndPen(event, rect) : MovePen(event, rect);
  }
  return true;  // ignored
}

bool EraserSkia::RedrawPen(const PenEvent* event, RectF* rect) {
  if (!ready(event, rect, __PRETTY_FUNCTION__)) return false;
  const int n = event->getHistorySize();
  if (n <= 0) {
    Error::SetError(7);
    return false;
  }
  m->minStep = EraserMinStep(event->getToolType(), event->getSource());
  m->lastPoint = m->segmentStart = {event->getHistoricalX(0), event->getHistoricalY(0)};
  m->noSegmentYet = true;
  m->acceptToggle = false;
  m->redrawMode = true;
  SkXfermode* mode = SkXfermode::Create(SkXfermode::kSrcOver_Mode);
  m->paint.setXfermode(mode);
  mode->unref();
  m->discs.rewind();
  RectF area;
  MakeRect(&area, m->lastPoint.fX, m->lastPoint.fY);
  // Starts at 1 because sample 0 is already the start point and in the area.
  for (int i = 1; i < n; ++i) {
    drawLine(event->getHistoricalX(i), event->getHistoricalY(i));
    JoinRect(&area, event->getHistoricalX(i), event->getHistoricalY(i));
  }
  const PenEvent up = ReplayUpEvent(*event, event->getPressure());
  RectF scratch = {0, 0, 0, 0};
  EndPen(&up, &scratch);
  m->canvas->drawPath(m->discs, m->paint);
  m->discs.rewind();
  // The caller learns the whole area the replay may have changed.
  IncreaseRect(&area, 4 + m->paint.getStrokeWidth() * 0.5f);
  // scratch was already grown by EndPen, so it joins after area has had its own margin.
  JoinRect(&area, scratch);
  *rect = area;
  return true;
}

#undef SKIA_NEED_RECORD

}  // namespace Quill
