// Writes networks in the "sbf" model format: the tool with which tests build exact small models and
// training turns its weights into the model streams the classifier reads.
#ifndef DOCUMENT_SNET_FORMAT_SBF_WRITER_H
#define DOCUMENT_SNET_FORMAT_SBF_WRITER_H

#include <cstdint>
#include <string>
#include <vector>

#include "document/snet/common/matrix.h"
#include "document/snet/common/vector.h"

namespace snet {
namespace format {

// The weights of one GRU as a stream stores them: gates update, reset, candidate, each with input
// weights (H x D), recurrent weights (H x H) and bias (H), then the initial state (H).
struct SbfGruWeights {
  struct Gate {
    common::Matrix inputWeights;
    common::Matrix recurrentWeights;
    common::Vector bias;
  };
  Gate update;
  Gate reset;
  Gate candidate;
  common::Vector initialState;
};

// Collects the records of one network; network() gives the whole stream. Several networks back to
// back are the concatenation of their streams.
class SbfWriter {
 public:
  // The name is cut to 30 bytes and padded with NUL bytes.
  explicit SbfWriter(const std::string& name = std::string()) : name_(name) {}

  SbfWriter& empty();
  SbfWriter& dense(const common::Matrix& w, const common::Vector& b);
  SbfWriter& rescale(const common::Vector& offset, const common::Vector& scale);
  SbfWriter& skipList(const std::vector<std::uint32_t>& values);
  SbfWriter& logistic();
  SbfWriter& tanh();
  SbfWriter& softmax();
  SbfWriter& gru(bool forward, const SbfGruWeights& weights);
  // A record of any type code with a raw payload (for streams that other tools wrote).
  SbfWriter& record(std::uint32_t code, const std::string& payload = std::string());

  unsigned recordCount() const { return records_; }
  // The header with the record count so far, then the records.
  std::string network() const;

  static void putU32(std::string& out, std::uint32_t value);
  static void putMatrix(std::string& out, const common::Matrix& m);
  static void putVector(std::string& out, const common::Vector& v);

 private:
  SbfWriter& activation(std::uint32_t code);

  std::string name_;
  std::string body_;
  unsigned records_ = 0;
};

}  // namespace format
}  // namespace snet

#endif  // DOCUMENT_SNET_FORMAT_SBF_WRITER_H
