// The model vectors, the placeholder and the C++ table writer.
#include "symbol_model_data.h"

#include <string>

namespace symbol_model {

using HWR::SymbolModel;

const std::uint16_t kClassCodes[SymbolModel::kClasses] = {0x002A, 0x003F, 0x0040, 0x006F,
                                                          0x233E, 0x2606, 0x263A, 0x2661};
const std::int32_t kShippedMaxDistance[SymbolModel::kClasses] = {6638, 3801, 0, 0, 9130, 7100, 8353, 4805};

HWR::SymbolModel SymbolModelData::view() const {
  return {classCodes.data(), protoClass.data(), prototypes.data(), matrix.data(),
          bias.data(),       maxDistance.data(), weights.data()};
}

SymbolModelData placeholder() {
  SymbolModelData m;
  m.classCodes.assign(kClassCodes, kClassCodes + SymbolModel::kClasses);
  // Header words: feature size, reduced size, prototype block size, prototype count.
  const std::uint16_t header[SymbolModel::kHeaderWords] = {SymbolModel::kFeatures, SymbolModel::kReduced, 10504,
                                                           SymbolModel::kPrototypes};
  m.classCodes.insert(m.classCodes.end(), header, header + SymbolModel::kHeaderWords);
  for (int p = 0; p < SymbolModel::kPrototypes; ++p)
    m.protoClass.push_back(static_cast<std::uint16_t>(p / (SymbolModel::kPrototypes / SymbolModel::kClasses)));
  m.prototypes.assign(SymbolModel::kPrototypes * SymbolModel::kReduced, 0);
  m.matrix.assign(SymbolModel::kReduced * SymbolModel::kFeatures, 0);
  m.bias.assign(SymbolModel::kClasses, 0);
  m.maxDistance.assign(kShippedMaxDistance, kShippedMaxDistance + SymbolModel::kClasses);
  m.weights.assign(SymbolModel::kClasses * SymbolModel::kFeatures, 0);
  return m;
}

namespace {

template <typename T>
void table(std::ostream& out, const char* type, const char* name, const std::vector<T>& values) {
  out << "alignas(4) const " << type << " " << name << "[" << values.size() << "] = {";
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i % 16 == 0) out << "\n   ";
    out << " " << static_cast<long long>(values[i]) << ",";
  }
  out << "\n};\n\n";
}

}  // namespace

void writeSource(const SymbolModelData& m, bool isPlaceholder, std::ostream& out) {
  out << "// The symbol classifier's model tables, written by write_symbol_model. Do not edit.\n";
  if (isPlaceholder)
    out << "// PLACEHOLDER: untrained tables of the right layout; this model finds no symbol.\n";
  out << "#include \"hwr/symbol_model.h\"\n\nnamespace HWR {\nnamespace {\n\n";
  table(out, "std::uint16_t", "kCodes", m.classCodes);
  table(out, "std::uint16_t", "kProtoClass", m.protoClass);
  table(out, "std::int8_t", "kPrototypes", m.prototypes);
  table(out, "std::int16_t", "kMatrix", m.matrix);
  table(out, "std::int32_t", "kBias", m.bias);
  table(out, "std::int32_t", "kMaxDistance", m.maxDistance);
  table(out, "std::int32_t", "kWeights", m.weights);
  out << "const SymbolModel kModel = {kCodes, kProtoClass, kPrototypes, kMatrix, kBias, kMaxDistance, kWeights};\n\n"
      << "}  // namespace\n\n"
      << "const SymbolModel& EmbeddedSymbolModel() { return kModel; }\n"
      << "bool EmbeddedSymbolModelIsPlaceholder() { return " << (isPlaceholder ? "true" : "false") << "; }\n\n"
      << "}  // namespace HWR\n";
}

}  // namespace symbol_model
