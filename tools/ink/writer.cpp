// Writers of the two ranges and the test of which range a writer belongs to.
#include "tools/ink/writer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "tools/ink/handwriting_fonts.h"
#include "tools/ink/rng.h"

namespace ink {
namespace {

// The grid of the four range traits. A bin is [low + k step, low + (k + 1) step); the outer bins of
// slant and width are the held-out range's shell.
struct Axis {
  float low, step;
  int bins;
  bool shell;  // its first and last bins are held-out only
};
constexpr Axis kSlant{-0.35f, 0.12f, 7, true};       // train -0.23 to 0.37 (about -13 to 20 degrees)
constexpr Axis kWidth{0.65f, 0.10f, 8, true};        // train 0.75 to 1.35
constexpr Axis kLoopiness{0.0f, 0.25f, 4, false};
constexpr Axis kRate{60.0f, 30.0f, 6, false};        // Hz

int binOf(const Axis& a, float v) {
  return std::clamp(static_cast<int>(std::floor((v - a.low) / a.step)), 0, a.bins - 1);
}
bool inShell(const Axis& a, int bin) { return a.shell && (bin == 0 || bin == a.bins - 1); }
// A value well inside the bin, so that binOf gives the bin back whatever the rounding.
float inBin(const Axis& a, int bin, Rng& r) { return a.low + a.step * (static_cast<float>(bin) + r.uniform(0.02f, 0.98f)); }

// A range [lo, hi] for train writers, widened by a quarter on each side (not below floor) for
// held-out ones.
float trait(Rng& r, bool heldOut, float lo, float hi, float floor = 0.0f) {
  if (heldOut) {
    const float w = 0.25f * (hi - lo);
    lo = std::max(floor, lo - w);
    hi += w;
  }
  return r.uniform(lo, hi);
}

}  // namespace

const char* styleName(Style style) {
  switch (style) {
    case Style::Train: return "train";
    case Style::HeldOut: return "held-out";
    case Style::WriterTrain: return "writer-train";
    case Style::WriterHeldOut: return "writer-held-out";
    case Style::FontTrain: return "font-train";
    case Style::FontValidation: return "font-validation";
  }
  return "?";
}

bool parseStyle(const std::string& name, Style* style) {
  for (Style s : {Style::Train, Style::HeldOut, Style::WriterTrain, Style::WriterHeldOut, Style::FontTrain, Style::FontValidation})
    if (name == styleName(s)) {
      *style = s;
      return true;
    }
  return false;
}

bool styleReady(Style style, std::string* error) {
  if (!byFonts(style)) return true;
  return handwritingFontsReady(style == Style::FontValidation ? FontSplit::Validation : FontSplit::Train, error);
}

float drawnHeight(uint16_t c) {
  static const std::string kShort = "acemnorsuvwxz";
  if (c < 0x80 && kShort.find(static_cast<char>(c)) != std::string::npos) return 0.6f;
  switch (c) {
    case 0x3B1: case 0x3B5: case 0x3B7: case 0x3BC: case 0x3BD: case 0x3C0: case 0x3C1: case 0x3C3:
    case 0x3C4: case 0x3C7: case 0x3C9: return 0.6f;
    default: break;
  }
  return c >= 0x4E01 && c <= 0x4F27 ? 0.8f : 1.0f;
}

OrderHabits orderHabits(const Writer& w) {
  auto unit = [&](uint64_t salt) { return static_cast<float>(mix64(w.habits ^ salt) >> 40) / 16777216.0f; };
  OrderHabits o{};
  const float bar = unit(0xBA5);  // about a quarter of writers draw the bar first, a fifth last
  o.barFirst = bar < 0.25f ? 0.8f : 0.08f;
  o.barLast = bar >= 0.25f && bar < 0.45f ? 0.8f : 0.08f;
  o.degreeFirst = 0.2f + 0.5f * unit(0xDE6);
  o.fencesFirst = 0.15f + 0.4f * unit(0xFE4);
  o.lateDot = 0.05f + 0.25f * unit(0xD07);
  return o;
}

WriterRange writerRange(const Writer& w) {
  const int s = binOf(kSlant, w.slant), x = binOf(kWidth, w.width);
  const int l = binOf(kLoopiness, w.loopiness), r = binOf(kRate, w.sampleRate);
  if (inShell(kSlant, s) || inShell(kWidth, x)) return WriterRange::HeldOut;
  return (s + x + l + r) % 2 == 0 ? WriterRange::Train : WriterRange::HeldOut;
}

Writer drawWriter(Style style, uint64_t seed) {
  if (byFonts(style)) {
    // The font from a stream of its own: the writer is the writer style's for the same seed.
    Writer w = drawWriter(style == Style::FontValidation ? Style::WriterHeldOut : Style::WriterTrain, seed);
    const std::vector<int> fonts = fontsOf(style == Style::FontValidation ? FontSplit::Validation : FontSplit::Train);
    w.font = static_cast<int16_t>(fonts[mix64(seed ^ 0xF0A75ull) % fonts.size()]);
    return w;
  }
  Rng r(mix64(seed ^ 0x5752495445524Bull));
  const bool held = style == Style::WriterHeldOut;
  Writer w{};
  w.habits = r.next();
  w.heldOut = held;
  // The range cell first: slant, width and rate bins, then the loopiness bin that gives the cell
  // the range's parity (any bin in the held-out shell).
  int s = 1 + static_cast<int>(r.below(5)), x = 1 + static_cast<int>(r.below(6));
  const int rate = static_cast<int>(r.below(6));
  if (held && r.chance(0.2f)) {
    if (r.chance(0.5f))
      s = r.chance(0.5f) ? 0 : kSlant.bins - 1;
    else
      x = r.chance(0.5f) ? 0 : kWidth.bins - 1;
  }
  int loop = static_cast<int>(r.below(4));
  if (!inShell(kSlant, s) && !inShell(kWidth, x)) {
    const int wanted = held ? 1 : 0;
    if ((s + x + loop + rate) % 2 != wanted) loop = loop ^ 1;  // the neighbouring bin of the other parity
  }
  w.slant = inBin(kSlant, s, r);
  w.width = inBin(kWidth, x, r);
  w.loopiness = inBin(kLoopiness, loop, r);
  w.sampleRate = inBin(kRate, rate, r);

  w.rotation = (r.unit() < 0.5 ? -1.0f : 1.0f) * trait(r, held, 0.0f, 0.05f);
  w.loopSize = trait(r, held, 0.05f, 0.11f, 0.03f);
  w.leadIn = trait(r, held, 0.0f, 0.35f);
  w.leadOut = trait(r, held, 0.0f, 0.35f);
  w.endHook = trait(r, held, 0.0f, 0.2f);
  w.hookSize = trait(r, held, 0.04f, 0.10f, 0.02f);
  w.cornerOvershoot = trait(r, held, 0.0f, 0.35f);
  w.endOvershoot = trait(r, held, 0.01f, 0.04f, 0.005f);
  w.joinTouching = std::min(0.95f, trait(r, held, 0.1f, 0.8f, 0.05f));
  w.joinApart = trait(r, held, 0.0f, 0.25f);
  w.split = trait(r, held, 0.0f, 0.06f);
  w.reorder = trait(r, held, 0.0f, 0.3f);
  w.reverse = trait(r, held, 0.0f, 0.08f);
  // About one writer in seven draws bars from the right, as many left-handers do.
  w.reverseBars = r.chance(0.15f) ? r.uniform(0.5f, 0.9f) : r.uniform(0.0f, 0.05f);
  w.consistency = std::min(0.98f, trait(r, held, 0.75f, 0.97f, 0.6f));
  w.speed = trait(r, held, 4.0f, 10.0f, 2.5f);
  w.speedPeak = trait(r, held, 0.6f, 1.8f, 0.4f);
  w.cornerSlow = trait(r, held, 0.08f, 0.3f, 0.04f);
  w.tremor = trait(r, held, 0.001f, 0.004f, 0.0005f);
  w.warp = trait(r, held, 0.01f, 0.03f, 0.005f);
  w.vary = trait(r, held, 0.6f, 1.3f, 0.4f);

  LayoutHabits& l = w.layout;
  l.scriptRaise = r.uniform(0.25f, 0.6f);
  l.scriptDrop = r.uniform(0.1f, 0.4f);
  l.scriptSize = r.uniform(0.5f, 0.9f);
  l.drift = trait(r, held, 0.0f, 0.04f);
  l.wave = trait(r, held, 0.0f, 0.1f);
  l.gap = trait(r, held, 0.0f, 0.25f);
  l.unevenGaps = trait(r, held, 0.03f, 0.15f, 0.01f);
  l.barReach = trait(r, held, 0.8f, 1.3f, 0.6f);
  l.radicalReach = trait(r, held, 0.75f, 1.2f, 0.6f);
  l.limitsBeside = trait(r, held, 0.0f, 0.5f);
  return w;
}

}  // namespace ink
