// An eight-class symbol model held in vectors, for tests and training: its classifier view, the
// untrained placeholder, and a writer that emits it as the C++ tables the library compiles in.
#ifndef SYMBOL_MODEL_SYMBOL_MODEL_DATA_H
#define SYMBOL_MODEL_SYMBOL_MODEL_DATA_H

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "symbol/hwr/symbol_model.h"

namespace symbol_model {

struct SymbolModelData {
  static constexpr int kCodeWords = HWR::SymbolModel::kClasses + HWR::SymbolModel::kHeaderWords;
  std::vector<std::uint16_t> classCodes;  // 8 codes and 12 header words
  std::vector<std::uint16_t> protoClass;  // 128
  std::vector<std::int8_t> prototypes;    // 128 x 80
  std::vector<std::int16_t> matrix;       // 80 x 784
  std::vector<std::int32_t> bias;         // 8
  std::vector<std::int32_t> maxDistance;  // 8
  std::vector<std::int32_t> weights;      // 8 x 784

  // Points into the vectors, which must outlive it and keep their sizes.
  HWR::SymbolModel view() const;
};

// The codes of the eight classes in model order, and the shipped largest accepted distances.
extern const std::uint16_t kClassCodes[HWR::SymbolModel::kClasses];
extern const std::int32_t kShippedMaxDistance[HWR::SymbolModel::kClasses];

// The layout with untrained values: 16 prototypes per class, all tables zero except the codes, the
// header words (784, 80, 10504, 128, then 0) and the shipped accepted distances. Every class is then
// equally near and no verification passes, so it finds nothing.
SymbolModelData placeholder();

// C++ source defining HWR::EmbeddedSymbolModel() over the model's tables, in the classifier's layout
// (codes with header words, class indexes, prototypes, matrix, bias, accepted distances, weights).
void writeSource(const SymbolModelData& model, bool isPlaceholder, std::ostream& out);

// The tables file: the seven tables in the order above, little-endian, nothing else (161,128 bytes).
constexpr std::size_t kTablesFileBytes = 2 * (SymbolModelData::kCodeWords + HWR::SymbolModel::kPrototypes) +
                                         HWR::SymbolModel::kPrototypes * HWR::SymbolModel::kReduced +
                                         2 * HWR::SymbolModel::kReduced * HWR::SymbolModel::kFeatures +
                                         4 * (2 * HWR::SymbolModel::kClasses +
                                              HWR::SymbolModel::kClasses * HWR::SymbolModel::kFeatures);
// False, with the reason, when the file cannot be read or is not exactly kTablesFileBytes long.
bool readTables(const std::string& path, SymbolModelData* out, std::string* error);
void writeTables(const SymbolModelData& model, std::ostream& out);

}  // namespace symbol_model

#endif  // SYMBOL_MODEL_SYMBOL_MODEL_DATA_H
