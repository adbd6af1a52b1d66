// Character samples drawn from the glyph library.
#include "math/model/char_samples.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "math/model/dense_pen.h"
#include "tools/ink/handwriting_fonts.h"
#include "tools/ink/rng.h"

namespace mhw_model {
namespace {

struct CodeStrokeRow {
  uint16_t code, counts[6];
};
#include "math/core/hmc_code_stroke.inc"
constexpr CodeStrokeRow kRows[] = {HMC_CODE_STROKE_ROWS};

// Each split draws from its own seed stream so that no two splits share a sample.
uint64_t splitStream(Split split) {
  switch (split) {
    case Split::Train: return 0x7261696Eull;
    case Split::Validation: return 0x76616C69ull;
    case Split::HeldOut: return 0x68656C64ull;
    case Split::WriterTrain: return 0x77747261ull;
    case Split::WriterValidation: return 0x7776616Cull;
    case Split::WriterHeldOut: return 0x7768656Cull;
    case Split::FontTrain: return 0x66747261ull;
    case Split::FontValidation: return 0x6676616Cull;
    case Split::RealTrain: return 0x72747261ull;
    case Split::RealValidation: return 0x7276616Cull;
    case Split::FontTrainMore: return 0x66746D6Full;
  }
  return 0;
}

// The handwriting fonts a font split draws its classes in (a split of another kind draws none).
ink::FontSplit fontSplitOf(Split split) {
  if (split == Split::FontValidation) return ink::FontSplit::Validation;
  return split == Split::FontTrainMore ? ink::FontSplit::TrainMore : ink::FontSplit::Train;
}

constexpr uint16_t kRadical = 0x221A;
// A radical's bar covers what it holds: written over a formula it is up to this many times as long
// as the fonts draw it alone. Radical samples take a stretch between 1 and this, evenly spread on a
// log scale, so that the classifiers learn the long signs that formulas hold.
constexpr float kLongestBar = 6.0f;

// Stretches what lies right of the bar's left end (the leftmost point within the top fifth of the
// ink) by the factor, leaving the tick as it is.
void stretchBar(ink::Ink* drawn, float factor) {
  int top = 0xFFFF, bottom = 0;
  for (const auto& stroke : drawn->strokes)
    for (const ink::InkPoint& p : stroke) {
      top = std::min<int>(top, p.y);
      bottom = std::max<int>(bottom, p.y);
    }
  int start = 0xFFFF;
  for (const auto& stroke : drawn->strokes)
    for (const ink::InkPoint& p : stroke)
      if (5 * (p.y - top) <= bottom - top) start = std::min<int>(start, p.x);
  for (auto& stroke : drawn->strokes)
    for (ink::InkPoint& p : stroke)
      if (p.x > start) p.x = static_cast<uint16_t>(std::min(60000.0f, start + (p.x - start) * factor));
}

}  // namespace

bool parseSplit(const std::string& name, Split* split) {
  static const std::pair<const char*, Split> kNames[] = {
      {"train", Split::Train},
      {"validation", Split::Validation},
      {"held-out", Split::HeldOut},
      {"writer-train", Split::WriterTrain},
      {"writer-validation", Split::WriterValidation},
      {"writer-held-out", Split::WriterHeldOut},
      {"font-train", Split::FontTrain},
      {"font-validation", Split::FontValidation},
      {"real-train", Split::RealTrain},
      {"real-validation", Split::RealValidation},
      {"font-train-more", Split::FontTrainMore},
  };
  for (const auto& [n, s] : kNames)
    if (name == n) {
      *split = s;
      return true;
    }
  return false;
}

const std::vector<uint16_t>& recognizerCodes() {
  static const std::vector<uint16_t> codes = [] {
    std::vector<uint16_t> c;
    for (const CodeStrokeRow& row : kRows) c.push_back(row.code);
    return c;
  }();
  return codes;
}

bool CharSampler::load(std::string* error) {
  library_ = ink::GlyphLibrary::load(ink::defaultFontPaths(), error);
  if (!library_) return false;
  classes_.clear();
  for (uint16_t code : recognizerCodes()) {
    const ink::GlyphClass* c = library_->find(code);
    if (c == nullptr) {
      *error = "the glyph library has no class " + std::to_string(code);
      return false;
    }
    classes_.push_back(c);
  }
  return true;
}

bool CharSampler::loadReal(Split split, const std::string& dir, std::string* error) {
  if (!library_ && !load(error)) return false;
  real_ = ink::readRealChars(dir, split == Split::RealTrain ? ink::RealSplit::Train : ink::RealSplit::Validation, error);
  if (!real_) return false;
  realOfClass_.assign(classes_.size(), {});
  boxes_.clear();
  const std::vector<uint16_t>& codes = recognizerCodes();
  for (size_t c = 0; c < codes.size(); ++c) boxes_.push_back(ink::classBox(*library_, codes[c]));
  for (uint32_t i = 0; i < real_->chars.size(); ++i) {
    const auto at = std::lower_bound(codes.begin(), codes.end(), real_->chars[i].code);
    if (at != codes.end() && *at == real_->chars[i].code) realOfClass_[static_cast<size_t>(at - codes.begin())].push_back(i);
  }
  return true;
}

size_t CharSampler::realCount(size_t classIndex) const {
  return classIndex < realOfClass_.size() ? realOfClass_[classIndex].size() : 0;
}

ink::RealCategory CharSampler::realCategory(size_t classIndex, uint32_t index) const {
  const auto& members = realOfClass_[classIndex];
  return real_->chars[members[index % members.size()]].category;
}

std::vector<MHW_INK_POINT> CharSampler::ink(size_t classIndex, Split split, uint32_t index, uint64_t seed,
                                            int* strokeCount) const {
  const uint64_t sampleSeed =
      ink::sampleSeed(seed ^ splitStream(split), (static_cast<uint64_t>(classIndex) << 32) | index);
  ink::Rng rng(sampleSeed);
  ink::Placement where;
  where.height = rng.uniform(128.0f, 511.0f);
  where.x0 = rng.uniform(50.0f, 400.0f);
  where.y0 = rng.uniform(50.0f, 400.0f);
  ink::Ink drawn;
  if (isReal(split)) {
    // The person's own shape; the pen (sampling, speed, tremor) a train writer's, as every sample's.
    const auto& members = realOfClass_.at(classIndex);
    if (members.empty()) {
      if (strokeCount != nullptr) *strokeCount = 0;
      return {{0xFFFF, 0xFFFF}};
    }
    const ink::RealChar& real = real_->chars[members.at(index % members.size())];
    const ink::Writer pen = ink::drawWriter(ink::Style::WriterTrain, rng.next());
    drawn = ink::retime(ink::realGlyph(real, boxes_[classIndex]), pen, where, ink::mix64(sampleSeed));
  } else if (split == Split::FontTrain || split == Split::FontValidation || split == Split::FontTrainMore) {
    const bool validation = split == Split::FontValidation;
    ink::Writer writer = ink::drawWriter(validation ? ink::Style::FontValidation : ink::Style::FontTrain, rng.next());
    // A character sample is of a font that has the class: the split's fonts that have it, one by the seed.
    const uint16_t code = recognizerCodes()[classIndex];
    std::vector<int> having;
    for (int f : ink::fontsOf(fontSplitOf(split)))
      if (ink::handwritingFontGlyph(f, code)) having.push_back(f);
    if (!having.empty()) writer.font = static_cast<int16_t>(having[rng.below(static_cast<uint32_t>(having.size()))]);
    else if (split == Split::FontTrainMore) writer.font = -1;  // not the font-train font the writer came with
    drawn = library_->sample(*classes_[classIndex], writer, where, ink::mix64(sampleSeed));
  } else if (split == Split::WriterTrain || split == Split::WriterValidation || split == Split::WriterHeldOut) {
    const ink::Writer writer =
        ink::drawWriter(split == Split::WriterHeldOut ? ink::Style::WriterHeldOut : ink::Style::WriterTrain, rng.next());
    drawn = library_->sample(*classes_[classIndex], writer, where, ink::mix64(sampleSeed));
  } else {
    const ink::Style style = split == Split::HeldOut ? ink::Style::HeldOut : ink::Style::Train;
    drawn = library_->sample(*classes_[classIndex], style, where, ink::mix64(sampleSeed));
  }
  if (recognizerCodes()[classIndex] == kRadical) stretchBar(&drawn, std::exp(rng.uniform(0.0f, std::log(kLongestBar))));
  if (denseShare_ > 0) {
    // A stream of its own, so that the samples left as drawn stay the same ink whatever the share.
    ink::Rng dense(ink::mix64(sampleSeed ^ 0x73686172ull));
    if (dense.uniform(0.0f, 1.0f) < denseShare_) {
      std::vector<std::vector<std::pair<int, int>>> paths;
      for (const auto& stroke : drawn.strokes) {
        paths.emplace_back();
        for (const ink::InkPoint& p : stroke) paths.back().push_back({p.x, p.y});
      }
      dense_pen::readAgain(&paths, sampleSeed, where.height);
      for (size_t s = 0; s < paths.size(); ++s) {
        drawn.strokes[s].clear();
        for (const auto& [x, y] : paths[s]) drawn.strokes[s].push_back({static_cast<uint16_t>(x), static_cast<uint16_t>(y)});
      }
    }
  }
  std::vector<MHW_INK_POINT> out;
  for (const auto& stroke : drawn.strokes) {
    for (const ink::InkPoint& p : stroke) out.push_back({p.x, p.y});
    out.push_back({0xFFFF, 0});
  }
  out.push_back({0xFFFF, 0xFFFF});
  if (strokeCount != nullptr) *strokeCount = static_cast<int>(drawn.strokes.size());
  return out;
}

bool fontsInstalled(bool train) {
  std::string error;
  if (ink::styleReady(train ? ink::Style::FontTrain : ink::Style::FontValidation, &error)) return true;
  std::fprintf(stderr, "%s\n", error.c_str());
  return false;
}

bool fontsInstalledFor(Split split) {
  if (split != Split::FontTrain && split != Split::FontValidation && split != Split::FontTrainMore) return true;
  std::string error;
  if (ink::handwritingFontsReady(fontSplitOf(split), &error)) return true;
  std::fprintf(stderr, "%s\n", error.c_str());
  return false;
}

std::vector<std::pair<size_t, uint32_t>> sampleOrder(const CharSampler& sampler, Split split, uint32_t perClass) {
  std::vector<std::pair<size_t, uint32_t>> order;
  for (size_t c = 0; c < recognizerCodes().size(); ++c) {
    const size_t real = sampler.realCount(c);
    const size_t n = !isReal(split) ? perClass : real == 0 ? 0 : perClass > 0 ? perClass : real;
    for (uint32_t k = 0; k < n; ++k) order.push_back({c, k});
  }
  return order;
}

}  // namespace mhw_model
