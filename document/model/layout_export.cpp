// The weights file: "LWT1", u32 network count (2); per network u32 layer count L, u32 state size H,
// then arrays, each u32 rows, u32 columns and rows x columns float32: input offsets and scales (16),
// per layer and per direction (forward, then backward) torch's weight_ih (3H x D, gates r, z, n),
// weight_hh (3H x H), bias_ih (3H), bias_hh (3H) and the initial state (H); then the dense weights
// (2 x H) and biases (2).
#include "document/model/layout_export.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "document/snet/format/sbf_reader.h"
#include "document/snet/format/sbf_writer.h"
#include <sstream>

namespace layout_export {
namespace {

using snet::common::Matrix;
using snet::common::Vector;

constexpr unsigned kFeatures = 16;

struct Array {
  uint32_t rows = 0, columns = 0;
  std::vector<float> values;
};

class Reader {
 public:
  Reader(std::istream& in, std::string* error) : in_(in), error_(error) {}

  bool u32(uint32_t* v) {
    if (in_.read(reinterpret_cast<char*>(v), 4)) return true;
    *error_ = "the weights file ends early";
    return false;
  }

  // An array of exactly the given shape.
  bool array(uint32_t rows, uint32_t columns, const char* what, Array* a) {
    if (!u32(&a->rows) || !u32(&a->columns)) return false;
    if (a->rows != rows || a->columns != columns) {
      *error_ = std::string(what) + ": shape " + std::to_string(a->rows) + " x " + std::to_string(a->columns) +
                ", expected " + std::to_string(rows) + " x " + std::to_string(columns);
      return false;
    }
    a->values.resize(static_cast<size_t>(rows) * columns);
    if (in_.read(reinterpret_cast<char*>(a->values.data()), static_cast<std::streamsize>(a->values.size() * 4)))
      return true;
    *error_ = "the weights file ends early";
    return false;
  }

 private:
  std::istream& in_;
  std::string* error_;
};

// Rows [first, first + count) of a, scaled by sign.
Matrix rowsOf(const Array& a, unsigned first, unsigned count, float sign) {
  Matrix m(count, a.columns);
  for (unsigned i = 0; i < count; ++i)
    for (unsigned j = 0; j < a.columns; ++j) m.at(i, j) = sign * a.values[(first + i) * a.columns + j];
  return m;
}

Vector vectorOf(const Array& a, unsigned first, unsigned count) {
  Vector v(count, 0.0f);
  for (unsigned i = 0; i < count; ++i) v[i] = a.values[first + i];
  return v;
}

// torch: r = s(W_ir x + b_ir + W_hr h + b_hr), z likewise, n = tanh(W_in x + b_in + r (W_hn h + b_hn)),
// h' = (1 - z) n + z h. The stream's update gate weighs the candidate instead, so z is negated
// (1 - s(a) = s(-a)), and it has one bias per gate and none inside the reset product, which
// training held at 0.
bool gruWeights(Reader& reader, unsigned h, unsigned d, snet::format::SbfGruWeights* w, std::string* error) {
  Array wih, whh, bih, bhh, h0;
  if (!reader.array(3 * h, d, "weight_ih", &wih) || !reader.array(3 * h, h, "weight_hh", &whh) ||
      !reader.array(3 * h, 1, "bias_ih", &bih) || !reader.array(3 * h, 1, "bias_hh", &bhh) ||
      !reader.array(h, 1, "initial state", &h0))
    return false;
  for (unsigned i = 0; i < h; ++i)
    if (bhh.values[2 * h + i] != 0.0f) {
      *error = "the recurrent candidate bias is not 0";
      return false;
    }
  w->reset = {rowsOf(wih, 0, h, 1.0f), rowsOf(whh, 0, h, 1.0f), Vector(h, 0.0f)};
  w->update = {rowsOf(wih, h, h, -1.0f), rowsOf(whh, h, h, -1.0f), Vector(h, 0.0f)};
  w->candidate = {rowsOf(wih, 2 * h, h, 1.0f), rowsOf(whh, 2 * h, h, 1.0f), vectorOf(bih, 2 * h, h)};
  for (unsigned i = 0; i < h; ++i) {
    w->reset.bias[i] = bih.values[i] + bhh.values[i];
    w->update.bias[i] = -(bih.values[h + i] + bhh.values[h + i]);
  }
  w->initialState = vectorOf(h0, 0, h);
  return true;
}

bool network(Reader& reader, const char* name, std::string* stream, std::string* error) {
  uint32_t layers = 0, h = 0;
  if (!reader.u32(&layers) || !reader.u32(&h)) return false;
  if (layers < 1 || layers > 4 || h < 1 || h > 1024) {
    *error = "implausible layer count or state size";
    return false;
  }
  Array offset, scale;
  if (!reader.array(kFeatures, 1, "offsets", &offset) || !reader.array(kFeatures, 1, "scales", &scale)) return false;
  snet::format::SbfWriter writer(name);
  writer.rescale(vectorOf(offset, 0, kFeatures), vectorOf(scale, 0, kFeatures));
  for (unsigned l = 0; l < layers; ++l) {
    // Each pair of directions is one layer; the empty skip list closes the pair before the next.
    if (l > 0) writer.skipList({});
    for (bool forward : {true, false}) {
      snet::format::SbfGruWeights w;
      if (!gruWeights(reader, h, l == 0 ? kFeatures : h, &w, error)) return false;
      writer.gru(forward, w);
    }
  }
  Array dw, db;
  if (!reader.array(2, h, "dense weights", &dw) || !reader.array(2, 1, "dense biases", &db)) return false;
  // No softmax record: the classes are the arg-max of the scores either way, and the stream's softmax
  // has no shift, so large scores would overflow it.
  writer.dense(rowsOf(dw, 0, 2, 1.0f), vectorOf(db, 0, 2));
  *stream += writer.network();
  return true;
}

}  // namespace

bool exportModel(std::istream& weights, std::string* stream, std::string* error) {
  Reader reader(weights, error);
  char magic[4];
  uint32_t count = 0;
  if (!weights.read(magic, 4) || std::string(magic, 4) != "LWT1" || !reader.u32(&count) || count != 2) {
    *error = "not a weights file of two networks";
    return false;
  }
  stream->clear();
  return network(reader, "text", stream, error) && network(reader, "grouping", stream, error);
}

bool readBack(const std::string& stream, std::shared_ptr<snet::layer::Layer> networks[2], std::string* error) {
  std::istringstream in(stream);
  for (int k = 0; k < 2; ++k) {
    std::string name;
    snet::format::SbfReader::ErrorCode code;
    if (!snet::format::SbfReader::read(in, name, networks[k], code)) {
      *error = "network " + std::to_string(k + 1) + " does not read back: error " + std::to_string(static_cast<int>(code));
      return false;
    }
    if (networks[k]->outputWidth(kFeatures) != 2) {
      *error = "network " + std::to_string(k + 1) + " does not map 16 features to 2 scores";
      return false;
    }
  }
  if (in.peek() != std::char_traits<char>::eof()) {
    *error = "bytes follow the second network";
    return false;
  }
  return true;
}

namespace {

void putMatrixValues(std::ostream& out, const Matrix& m) {
  out.write(reinterpret_cast<const char*>(m.data()), static_cast<std::streamsize>(size_t(m.rows()) * m.columns() * 4));
}

bool getMatrixValues(std::istream& in, Matrix& m, unsigned rows, unsigned columns) {
  m.resize(rows, columns);
  return static_cast<bool>(in.read(reinterpret_cast<char*>(m.data()), static_cast<std::streamsize>(size_t(rows) * columns * 4)));
}

}  // namespace

void writeGoldens(std::ostream& out, const std::vector<GoldenPage>& pages) {
  const uint32_t count = static_cast<uint32_t>(pages.size());
  out.write("LGD1", 4);
  out.write(reinterpret_cast<const char*>(&count), 4);
  for (const GoldenPage& p : pages) {
    const uint32_t rows = p.features.rows();
    out.write(reinterpret_cast<const char*>(&rows), 4);
    putMatrixValues(out, p.features);
    putMatrixValues(out, p.text);
    putMatrixValues(out, p.grouping);
  }
}

bool readGoldens(std::istream& in, std::vector<GoldenPage>* pages) {
  char magic[4];
  uint32_t count = 0;
  if (!in.read(magic, 4) || std::string(magic, 4) != "LGD1" || !in.read(reinterpret_cast<char*>(&count), 4) || count > 64)
    return false;
  pages->assign(count, GoldenPage());
  for (GoldenPage& p : *pages) {
    uint32_t rows = 0;
    if (!in.read(reinterpret_cast<char*>(&rows), 4) || rows == 0 || rows > 100000) return false;
    if (!getMatrixValues(in, p.features, rows, kFeatures) || !getMatrixValues(in, p.text, rows, 2) ||
        !getMatrixValues(in, p.grouping, rows, 2))
      return false;
  }
  return true;
}

}  // namespace layout_export
