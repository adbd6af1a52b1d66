// Character samples for training and evaluating the single-character classifiers: one class of the
// recognizer's 247 codes drawn by the ink synthesizer at the size segmentation hands to the engine,
// and its 784 features as both classifiers compute them.
#ifndef MATH_MODEL_CHAR_SAMPLES_H
#define MATH_MODEL_CHAR_SAMPLES_H

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "charengine/mhw_records.h"
#include "tools/ink/glyph_library.h"
#include "tools/ink/real_chars.h"

namespace mhw_model {

// The splits of the range styles (the ink the committed blocks learnt) and of the writer styles:
// every writer sample is drawn by its own writer of the train range (train, validation) or of the
// held-out range, with that writer's allographs and habits. The font splits draw a class a handwriting
// font has in one of the split's fonts that has it (font-train: a training font by a train writer;
// font-validation: a validation font by a held-out writer), the other classes in the writer's forms.
// The real splits are characters written by people on tablets (tools/ink/real_chars.h): those of the
// training sites and those of the validation sites, each drawn again by a train writer's pen.
// font-train-more is font-train with the further training fonts (FontSplit::TrainMore), which only
// these dumps draw; a class none of them has is drawn in the train writer's library forms.
enum class Split {
  Train, Validation, HeldOut, WriterTrain, WriterValidation, WriterHeldOut, FontTrain, FontValidation, RealTrain,
  RealValidation, FontTrainMore
};

// "train", "validation", "held-out", "writer-train", "writer-validation", "writer-held-out",
// "font-train", "font-validation", "real-train", "real-validation" or "font-train-more"; false for
// anything else.
bool parseSplit(const std::string& name, Split* split);
inline bool isReal(Split split) { return split == Split::RealTrain || split == Split::RealValidation; }

// The recognizer's class codes in ascending order (the rows of the stroke-count table).
const std::vector<uint16_t>& recognizerCodes();

// The glyphs of the recognizer's classes, in the order of recognizerCodes().
class CharSampler {
 public:
  // False (with the reason) when the fonts the glyph library reads are missing.
  bool load(std::string* error);
  // The real writers' characters of a real split, read from the collection's folder. False, with the
  // reason, when they cannot be read.
  bool loadReal(Split split, const std::string& dir, std::string* error);

  // How many real characters of the class the loaded real split holds (0 before loadReal).
  size_t realCount(size_t classIndex) const;
  // The category of real character `index` of the class (index below realCount).
  ink::RealCategory realCategory(size_t classIndex, uint32_t index) const;

  // Sample `index` of class `classIndex` in a split: the same ink for the same arguments on any
  // machine. Strokes are separated by (0xFFFF, 0) and closed by (0xFFFF, 0xFFFF); the glyph is
  // 128 to 511 units tall, the height segmentation scales characters to. In a real split sample
  // `index` is the class's real character index % realCount, each pass over them with other pens
  // (the class must have one).
  std::vector<MHW_INK_POINT> ink(size_t classIndex, Split split, uint32_t index, uint64_t seed,
                                 int* strokeCount = nullptr) const;

  // The share of samples (0 to 1) whose strokes are read again by a pen that samples the same path
  // densely, as a slow hand on a fast digitizer writes it or as a device that hands over many points a
  // stroke does (dense_pen::drawReading: one density for the character, 10 to 400 points a glyph
  // height, or one count a stroke, 40 to 300). Only the points change, never the path; the other
  // samples are the ink they were, seed for seed. 0 (none) unless set.
  void setDenseShare(double share) { denseShare_ = share; }

 private:
  std::optional<ink::GlyphLibrary> library_;
  std::vector<const ink::GlyphClass*> classes_;
  std::optional<ink::RealCharSet> real_;
  std::vector<std::vector<uint32_t>> realOfClass_;  // by class index
  std::vector<ink::ClassBox> boxes_;                // by class index
  double denseShare_ = 0;
};

// Whether the handwriting fonts of one side are installed: the training fonts (train) or the validation
// fonts. When they are not, says which is missing on standard error: a tool stops rather than quietly
// draw the library's forms under a font style's name.
bool fontsInstalled(bool train);
// True when the fonts a split draws are installed (always, for a split that draws none); else says why.
bool fontsInstalledFor(Split split);

// The samples a tool takes of a split, as (class index, sample index) in the order it reports them:
// every class perClass times; in a real split only the classes the collection has, perClass times
// each, or each of their characters once when perClass is 0.
std::vector<std::pair<size_t, uint32_t>> sampleOrder(const CharSampler& sampler, Split split, uint32_t perClass);

}  // namespace mhw_model

#endif  // MATH_MODEL_CHAR_SAMPLES_H
