// The model vectors, the placeholder and the C++ table writer.
#include "symbol/model/symbol_model_data.h"

#include <fstream>
#include <iterator>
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

// Little-endian fields of the tables file, whatever the host.
template <typename T>
void readField(const unsigned char*& at, std::vector<T>& values, std::size_t count) {
  values.resize(count);
  for (T& v : values) {
    std::uint32_t u = 0;
    for (std::size_t b = 0; b < sizeof(T); ++b) u |= std::uint32_t(*at++) << (8 * b);
    v = static_cast<T>(u);
  }
}

template <typename T>
void writeField(std::ostream& out, const std::vector<T>& values) {
  for (T v : values) {
    const auto u = static_cast<std::uint32_t>(v);
    for (std::size_t b = 0; b < sizeof(T); ++b) out.put(static_cast<char>((u >> (8 * b)) & 0xFF));
  }
}

}  // namespace

bool readTables(const std::string& path, SymbolModelData* out, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.is_open() || bytes.size() != kTablesFileBytes) {
    if (error != nullptr)
      *error = path + ": not a symbol tables file (" + std::to_string(bytes.size()) + " bytes read, " +
               std::to_string(kTablesFileBytes) + " expected)";
    return false;
  }
  const unsigned char* at = bytes.data();
  readField(at, out->classCodes, SymbolModelData::kCodeWords);
  readField(at, out->protoClass, SymbolModel::kPrototypes);
  readField(at, out->prototypes, SymbolModel::kPrototypes * SymbolModel::kReduced);
  readField(at, out->matrix, SymbolModel::kReduced * SymbolModel::kFeatures);
  readField(at, out->bias, SymbolModel::kClasses);
  readField(at, out->maxDistance, SymbolModel::kClasses);
  readField(at, out->weights, SymbolModel::kClasses * SymbolModel::kFeatures);
  return true;
}

void writeTables(const SymbolModelData& m, std::ostream& out) {
  writeField(out, m.classCodes);
  writeField(out, m.protoClass);
  writeField(out, m.prototypes);
  writeField(out, m.matrix);
  writeField(out, m.bias);
  writeField(out, m.maxDistance);
  writeField(out, m.weights);
}

void writeSource(const SymbolModelData& m, bool isPlaceholder, std::ostream& out) {
  out << "// The symbol classifier's model tables, written by write_symbol_model. Do not edit.\n";
  if (isPlaceholder)
    out << "// PLACEHOLDER: untrained tables of the right layout; this model finds no symbol.\n";
  out << "#include \"symbol/hwr/symbol_model.h\"\n\nnamespace HWR {\nnamespace {\n\n";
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
