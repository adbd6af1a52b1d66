// Serialisation of network records in the "sbf" format, byte by byte in little-endian order so the
// output is the same on any host.
#include "document/snet/format/sbf_writer.h"

#include <cstring>

#include "document/snet/format/sbf_format.h"

namespace snet {
namespace format {
namespace {

// Builds a model stream in memory. Each layer or activation method encodes its payload and passes
// it to record(), which appends code and payload to the body and counts the record. network() puts
// the header in front of that body without changing the writer, so it can be called again after
// more records. Floats go out as their raw bits through putU32 and so share its byte order. Shapes
// are written as given; mismatched ones are rejected by the reader.
void putFloat(std::string& out, float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  SbfWriter::putU32(out, bits);
}

}  // namespace

void SbfWriter::putU32(std::string& out, std::uint32_t value) {
  // Shifting the value, not copying its memory, fixes the order: 513 becomes 01 02 00 00.
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((value >> shift) & 0xff));
}

void SbfWriter::putMatrix(std::string& out, const common::Matrix& m) {
  putU32(out, m.rows());
  putU32(out, m.columns());
  // Values go out row by row, the layout that the reader copies straight into matrix storage.
  for (unsigned i = 0; i < m.rows(); ++i)
    for (unsigned j = 0; j < m.columns(); ++j) putFloat(out, m.at(i, j));
}

void SbfWriter::putVector(std::string& out, const common::Vector& v) {
  putU32(out, v.size());
  for (unsigned i = 0; i < v.size(); ++i) putFloat(out, v[i]);
}

// The payload must match what the reader expects for this code, since no length is stored with it.
SbfWriter& SbfWriter::record(std::uint32_t code, const std::string& payload) {
  putU32(body_, code);
  body_ += payload;
  ++records_;
  return *this;
}

SbfWriter& SbfWriter::empty() { return record(kRecordEmpty); }

SbfWriter& SbfWriter::dense(const common::Matrix& w, const common::Vector& b) {
  std::string payload;
  putU32(payload, 0);  // reserved
  putMatrix(payload, w);
  putVector(payload, b);
  return record(kRecordDense, payload);
}

SbfWriter& SbfWriter::rescale(const common::Vector& offset, const common::Vector& scale) {
  std::string payload;
  putU32(payload, 0);  // reserved
  putVector(payload, offset);
  putVector(payload, scale);
  return record(kRecordRescale, payload);
}

SbfWriter& SbfWriter::skipList(const std::vector<std::uint32_t>& values) {
  std::string payload;
  putU32(payload, static_cast<std::uint32_t>(values.size()));
  for (std::uint32_t v : values) putU32(payload, v);
  return record(kRecordSkipList, payload);
}

SbfWriter& SbfWriter::activation(std::uint32_t code) {
  std::string payload;
  putU32(payload, 0);  // reserved
  return record(code, payload);
}

SbfWriter& SbfWriter::logistic() { return activation(kRecordLogistic); }
SbfWriter& SbfWriter::tanh() { return activation(kRecordTanh); }
SbfWriter& SbfWriter::softmax() { return activation(kRecordSoftmax); }

SbfWriter& SbfWriter::gru(bool forward, const SbfGruWeights& weights) {
  std::string payload;
  putU32(payload, 0);  // reserved
  // This order, update then reset then candidate, is the one readRecurrentFunction relies on.
  for (const SbfGruWeights::Gate* g : {&weights.update, &weights.reset, &weights.candidate}) {
    putMatrix(payload, g->inputWeights);
    putMatrix(payload, g->recurrentWeights);
    putVector(payload, g->bias);
  }
  putVector(payload, weights.initialState);
  return record(forward ? kRecordGruForward : kRecordGruBackward, payload);
}

std::string SbfWriter::network() const {
  std::string out = kSbfTag;
  putU32(out, kSbfVersion);
  // The name field has a fixed width: longer names are cut and shorter ones padded with NUL bytes,
  // which the reader trims again. A name of full width has no terminator.
  std::string name = name_.substr(0, kSbfNameWidth);
  name.resize(kSbfNameWidth, '\0');
  out += name;
  // The reader loops exactly this many times, so the count must match the records in the body.
  putU32(out, records_);
  return out + body_;
}

}  // namespace format
}  // namespace snet
