// The eight-class symbol model as the classifier reads it: constant tables used in place. The
// library compiles one in (EmbeddedSymbolModel); tests and training tools hand the classifier their
// own tables of the same layout.
#ifndef SYMBOL_HWR_SYMBOL_MODEL_H
#define SYMBOL_HWR_SYMBOL_MODEL_H

#include <cstdint>

namespace HWR {

struct SymbolModel {
  static constexpr int kClasses = 8;
  static constexpr int kHeaderWords = 12;  // after the codes; not read (they restate the sizes below)
  static constexpr int kFeatures = 784;
  static constexpr int kReduced = 80;
  static constexpr int kPrototypes = 128;

  const std::uint16_t* classCodes;   // kClasses codes, then kHeaderWords header words
  const std::uint16_t* protoClass;   // kPrototypes class indexes, each 0 or 1 above the one before
  const std::int8_t* prototypes;     // kPrototypes rows of kReduced values
  const std::int16_t* matrix;        // kReduced rows of kFeatures values (a multiple of 4)
  const std::int32_t* bias;          // kClasses verification biases
  const std::int32_t* maxDistance;   // kClasses largest accepted distances
  const std::int32_t* weights;       // kClasses rows of kFeatures verification weights
};

// The model compiled into the library, and whether it is still the untrained placeholder (which
// finds no symbol).
const SymbolModel& EmbeddedSymbolModel();
bool EmbeddedSymbolModelIsPlaceholder();

}  // namespace HWR

#endif  // SYMBOL_HWR_SYMBOL_MODEL_H
