// Basic stroke kind of a fitted piece. Three rule sets: the brush styles tell curves from straight
// strokes, the print styles draw lines and arcs with direction bits, every other style uses the
// eight directions of the basic strokes.
#include <cmath>

#include "calligraphy/engine/engine_block.h"
#include "segmentation.h"

namespace {

constexpr double kTan15 = 0.26795;
constexpr double kTan30 = 0.57735;
constexpr double kTan75 = 3.73205;
constexpr double kVerticalSlope = 65537.0;  // slope taken for a chord with no width
constexpr double kVerticalDx = 0.01;
constexpr double kBrushCurveRatio = 0.3;    // handle off the chord by this share of it: a curve
constexpr double kPrintArcRatio = 0.15;
constexpr double kZero = 0.0001;

constexpr uint16_t kRunsDown = 0x10;
constexpr uint16_t kRunsUp = 0x20;
constexpr uint16_t kRunsRight = 0x40;
constexpr uint16_t kRunsLeft = 0x80;

bool isBrushStyle(int style) {
  return (style >= 17 && style <= 21) || style == 26 || style == 27 || style == 28;
}

bool isPrintStyle(int style) {
  return style == 22 || style == 23 || style == 24 || style == 29 || style == 30 || style == 33;
}

// dx > 0 (dy positive when the piece rises on the screen).
E_StrokeKind rightward(double h) {
  if (h > kTan30) return kStrokeTi;
  if (h >= -kTan15) return kStrokeHeng;
  if (h >= -kTan75) return kStrokeNa;
  return kStrokeShu;
}

void classifyPrint(stStrokeSegmentCbe* s, double dx, double dy) {
  const Point2us p0 = s->bezier.pt[0], p1 = s->bezier.pt[1], p2 = s->bezier.pt[2],
                 p3 = s->bezier.pt[3];
  s->kind = kStrokeUnclassified;
  const double m = std::sqrt(dx * dx + dy * dy);
  if (m < kZero) {
    s->kind = kStrokeDian;
  } else {
    auto side = [&](Point2us q) {
      return ((static_cast<double>(p0.y) - q.y) * dx +
              (static_cast<double>(q.x) - p0.x) * (static_cast<double>(p3.y) - p0.y)) / m;
    };
    const double t = side(p1), u = side(p2);
    if (std::fabs(t) >= kPrintArcRatio * m || std::fabs(u) >= kPrintArcRatio * m) {
      const bool oneSide = std::fabs(t) < kZero || std::fabs(u) < kZero || t * u > 0.0;
      s->kind = oneSide ? kStrokeArcC : kStrokeArcS;
    } else {
      s->kind = kStrokeLine;
    }
  }
  if (std::fabs(dx) >= kTan15 * std::fabs(dy)) s->flags |= dx > 0.0 ? kRunsRight : kRunsLeft;
  if (std::fabs(dy) >= kTan15 * std::fabs(dx)) s->flags |= dy > 0.0 ? kRunsUp : kRunsDown;
}

}  // namespace

void ClassifyStroke(stStrokeSegmentCbe* s) {
  const stGlobalRamCbe* block = GetGlobalRam();
  const int style = block != nullptr ? block->style.currentStyle : 0;
  const Point2us p0 = s->bezier.pt[0], p1 = s->bezier.pt[1], p3 = s->bezier.pt[3];
  const double dx = static_cast<double>(p3.x) - p0.x;
  const double dy = static_cast<double>(p0.y) - p3.y;
  const double h = dx == 0.0 ? kVerticalSlope : dy / dx;
  const bool vertical = std::fabs(dx) < kVerticalDx;

  if (isPrintStyle(style)) {
    classifyPrint(s, dx, dy);
    return;
  }
  if (isBrushStyle(style)) {
    const double offChord =
        std::fabs((static_cast<double>(p1.y) - p0.y) + h * (static_cast<double>(p1.x) - p0.x)) /
        std::sqrt(1.0 + h * h);
    if (offChord / std::sqrt(dx * dx + dy * dy) > kBrushCurveRatio) {
      s->kind = kStrokeHu;
      return;
    }
  }
  if (vertical) {
    s->kind = dy > 0.0 ? kStrokeTi : kStrokeShu;
  } else if (dx > 0.0) {
    s->kind = rightward(h);
  } else if (h < -kTan15) {
    s->kind = isBrushStyle(style) ? kStrokeHu : kStrokeGou;
  } else {
    s->kind = h <= kTan75 ? kStrokePie : kStrokeShu;
  }
}
