// The "sbf" model reader. Model files come from outside the library, so no count or shape in them is
// trusted: sizes are checked against the bytes the stream still holds before anything is allocated,
// and layers whose weights do not fit together are rejected here rather than left to evaluation.
#include "document/snet/format/sbf_reader.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "document/snet/common/gru.h"
#include "document/snet/common/vector_function.h"
#include "document/snet/format/sbf_format.h"
#include "document/snet/layer/composite_layer.h"
#include "document/snet/layer/copying_layer.h"
#include "document/snet/layer/dense_layer.h"
#include "document/snet/layer/recurrent_layer.h"

// Values are read straight into element storage, which ties the reader to little-endian floats.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the sbf reader needs a little-endian host");
// readValues copies stream bytes over float objects without converting them, and its size
// arithmetic counts four bytes per value.
static_assert(sizeof(float) == 4 && std::numeric_limits<float>::is_iec559, "the sbf reader needs IEEE floats");

namespace snet {
namespace format {

const std::string kSbfTag = "sbf";

namespace {

using ErrorCode = SbfReader::ErrorCode;
using common::Matrix;
using common::Vector;

// Marks a stream whose remaining length cannot be found, which sends readValues down its chunked
// path.
constexpr std::uint64_t kUnknown = std::numeric_limits<std::uint64_t>::max();
// Values per step when a stream cannot tell how much it holds: memory grows only with what arrives.
constexpr std::uint64_t kChunkValues = 1u << 16;

// Succeeds only when exactly n bytes arrived, and leaves error alone on success, so callers set
// EC_OK beforehand. Zero bytes count as a success.
bool readBytes(std::istream& in, char* buffer, std::uint64_t n, ErrorCode& error) {
  in.read(buffer, static_cast<std::streamsize>(n));
  if (static_cast<std::uint64_t>(in.gcount()) != n) {
    error = SbfReader::EC_SHORT_READ;
    return false;
  }
  return true;
}

bool readU32(std::istream& in, std::uint32_t& value, ErrorCode& error) {
  unsigned char b[4];
  if (!readBytes(in, reinterpret_cast<char*>(b), 4, error)) return false;
  // The first byte is the lowest: 01 02 00 00 gives 513. Each byte is widened before its shift,
  // since an int could not hold a top byte of 0x80 or more shifted by 24.
  value = std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24;
  return true;
}

// A fixed-width string with its trailing NUL bytes dropped.
bool readString(std::istream& in, std::string& target, unsigned width, ErrorCode& error) {
  error = SbfReader::EC_OK;
  std::vector<char> buffer(width, '\0');
  if (!readBytes(in, buffer.data(), width, error)) return false;
  // Only the tail is trimmed, so a NUL between other characters stays part of the string.
  std::size_t n = width;
  while (n > 0 && buffer[n - 1] == '\0') --n;
  target.assign(buffer.data(), n);
  return true;
}

// The bytes between the read position and the end, or kUnknown for a stream that cannot seek.
std::uint64_t bytesLeft(std::istream& in) {
  std::streambuf* buffer = in.rdbuf();
  if (buffer == nullptr) return kUnknown;
  // Asking the buffer rather than the stream leaves the stream's state flags alone, so a source
  // that cannot seek can still be read afterwards.
  const std::streampos here = buffer->pubseekoff(0, std::ios::cur, std::ios::in);
  if (here == std::streampos(-1)) return kUnknown;
  const std::streampos end = buffer->pubseekoff(0, std::ios::end, std::ios::in);
  // The probe moved the read position to the end; without going back, the next read would find
  // nothing.
  buffer->pubseekpos(here, std::ios::in);
  if (end == std::streampos(-1) || end < here) return kUnknown;
  return static_cast<std::uint64_t>(end - here);
}

// Reads n floats into storage that set(n) provides, allocating only once the values are known to be
// there (or, for a stream that cannot tell, as they arrive).
template <typename Resize>
bool readValues(std::istream& in, std::uint64_t n, Resize resize, ErrorCode& error) {
  const std::uint64_t left = bytesLeft(in);
  if (left != kUnknown) {
    // The division rounds down: 10 bytes left hold 2 values, so n = 3 fails here, before resize()
    // has allocated anything.
    if (n > left / 4) {
      error = SbfReader::EC_SHORT_READ;
      return false;
    }
    return readBytes(in, reinterpret_cast<char*>(resize()), n * 4, error);
  }
  std::vector<float> values;
  // With n = 70000 this reads 65536 values and then 4464. A huge count on a short stream fails at
  // the first incomplete chunk instead of reserving everything up front.
  while (values.size() < n) {
    const std::uint64_t step = std::min<std::uint64_t>(kChunkValues, n - values.size());
    const std::size_t at = values.size();
    values.resize(at + step);
    if (!readBytes(in, reinterpret_cast<char*>(values.data() + at), step * 4, error)) return false;
  }
  // The target is resized only now, so a short stream leaves it unchanged on this path.
  std::copy(values.begin(), values.end(), resize());
  return true;
}

// The working state of one read: the layers made so far, the recurrent cells not yet made into a
// layer, and the width of the rows that the next layer receives (unknown before the first layer that
// fixes it, since the input width is the caller's).
struct Builder {
  std::vector<std::shared_ptr<layer::Layer>> layers;
  // Cells wait here because a bidirectional layer arrives as two records, and only what follows
  // shows whether a second one is coming.
  std::vector<std::pair<std::uint32_t, std::shared_ptr<common::GRU>>> pending;
  long width = -1;

  bool takesWidth(unsigned inputWidth) const { return width < 0 || unsigned(width) == inputWidth; }

  // An activation has to hang on a layer, so one that comes before any layer gets a copying layer
  // to carry it.
  void ensureLayer() {
    if (layers.empty()) layers.push_back(std::make_shared<layer::CopyingLayer>());
  }

  bool buildRecurrentLayer(ErrorCode& error) {
    // Having nothing pending is a success, which lets the record cases and read() call this
    // unconditionally.
    if (pending.empty()) return true;
    std::shared_ptr<common::GRU> forward;
    std::shared_ptr<common::GRU> backward;
    if (pending.size() == 1) {
      (pending[0].first == kRecordGruForward ? forward : backward) = pending[0].second;
    } else if (pending.size() == 2 && pending[0].first != pending[1].first) {
      // The two directions may arrive in either order: with backward first, index 1 is the forward
      // cell. Two cells of one direction, or more than two cells, end in EC_BAD_STRUCTURE.
      const bool firstIsForward = pending[0].first == kRecordGruForward;
      forward = pending[firstIsForward ? 0 : 1].second;
      backward = pending[firstIsForward ? 1 : 0].second;
    } else {
      error = SbfReader::EC_BAD_STRUCTURE;
      return false;
    }
    // The two directions are added row by row, so they need one state size and one input width.
    const common::GRU& any = forward ? *forward : *backward;
    if (forward && backward &&
        (forward->stateSize() != backward->stateSize() ||
         forward->inputWeights().columns() != backward->inputWeights().columns())) {
      error = SbfReader::EC_BAD_SHAPE;
      return false;
    }
    // The cells are compared with the preceding layer here rather than when they are read, because
    // both directions take the same rows and width still describes that layer's output.
    if (!takesWidth(any.inputWeights().columns())) {
      error = SbfReader::EC_BAD_SHAPE;
      return false;
    }
    if (forward && backward)
      layers.push_back(std::make_shared<layer::RecurrentLayer>(forward, backward));
    else
      layers.push_back(std::make_shared<layer::RecurrentLayer>(forward ? forward : backward, bool(forward)));
    // Adding the directions keeps the row at one state size: two cells of 64 give 64 columns, not
    // 128.
    width = any.stateSize();
    // Without this the same cells would be built into another layer at the next flush.
    pending.clear();
    return true;
  }

  // Reads one gate in stream order: input weights, recurrent weights, bias. The shapes are not
  // compared here; the cell's stateSize() judges all three gates together.
  bool readGate(std::istream& in, common::GRU::Gate& gate, std::shared_ptr<common::VectorFunction> f,
                ErrorCode& error) {
    gate.activation = std::move(f);
    return SbfReader::readMatrix(in, gate.inputWeights, error) &&
           SbfReader::readMatrix(in, gate.recurrentWeights, error) && SbfReader::readVector(in, gate.bias, error);
  }

  bool readRecurrentFunction(std::istream& in, std::uint32_t direction, ErrorCode& error) {
    error = SbfReader::EC_OK;
    std::uint32_t reserved;
    common::GRU::Gate update, reset, candidate;
    Vector initial;
    std::shared_ptr<common::VectorFunction> logistic(common::VectorFunction::logictic());
    std::shared_ptr<common::VectorFunction> tanh(common::VectorFunction::tanh(1.0f, 1.0f));
    // The stream holds update before reset, while the constructor takes reset first. Both gates
    // have the same shapes, so mixing them up would pass the shape check and only give wrong
    // results.
    if (!readU32(in, reserved, error) || !readGate(in, update, logistic, error) ||
        !readGate(in, reset, logistic, error) || !readGate(in, candidate, tanh, error) ||
        !SbfReader::readVector(in, initial, error))
      return false;
    auto gru = std::make_shared<common::GRU>(reset, update, candidate, initial);
    if (gru->stateSize() < 0) {
      error = SbfReader::EC_BAD_SHAPE;
      return false;
    }
    pending.emplace_back(direction, std::move(gru));
    return true;
  }

  // Attaches f to the newest layer. Pending cells must be built first, or f would land on the
  // layer before them. The result is constantly true so that record cases can return it directly.
  bool addActivation(std::shared_ptr<common::VectorFunction> f) {
    ensureLayer();
    layers.back()->addActivation(f);
    return true;
  }

  bool readRecord(std::istream& in, std::uint32_t code, ErrorCode& error) {
    std::uint32_t word;
    switch (code) {
      case kRecordEmpty:
        // An empty record has no payload and does not flush the pending cells, so it may stand
        // between the two directions of one layer.
        return true;
      case kRecordGruForward:
      case kRecordGruBackward:
        return readRecurrentFunction(in, code, error);
      case kRecordDense: {
        Matrix w;
        Vector b;
        // Pending cells are built first because that sets the width the weights are checked
        // against. The word read next is reserved and ignored.
        if (!buildRecurrentLayer(error) || !readU32(in, word, error) || !SbfReader::readMatrix(in, w, error) ||
            !SbfReader::readVector(in, b, error))
          return false;
        // Weights of 128 x 64 need 128 bias values and take rows of 64; width then becomes 128 for
        // the next layer.
        if (w.rows() != b.size() || !takesWidth(w.columns())) {
          error = SbfReader::EC_BAD_SHAPE;
          return false;
        }
        layers.push_back(std::make_shared<layer::DenseLayer>(w, b));
        width = b.size();
        return true;
      }
      case kRecordRescale: {
        Vector offset, scale;
        if (!buildRecurrentLayer(error) || !readU32(in, word, error) || !SbfReader::readVector(in, offset, error) ||
            !SbfReader::readVector(in, scale, error))
          return false;
        // Vectors longer than the row are accepted, shorter ones are not: at width 64, 80 offsets
        // pass and 40 fail. While the width is unknown only the two lengths are compared, and
        // width stays unknown.
        if (offset.size() != scale.size() || (width >= 0 && offset.size() < unsigned(width))) {
          error = SbfReader::EC_BAD_SHAPE;
          return false;
        }
        return addActivation(std::shared_ptr<common::VectorFunction>(common::VectorFunction::rescale(offset, scale)));
      }
      case kRecordSkipList: {
        std::uint32_t n;
        if (!buildRecurrentLayer(error) || !readU32(in, n, error)) return false;
        // The values are read and dropped one at a time, so a large count costs no memory and ends
        // at the first short read.
        for (std::uint32_t i = 0; i < n; ++i)
          if (!readU32(in, word, error)) return false;
        return true;
      }
      case kRecordLogistic:
      case kRecordTanh:
      case kRecordSoftmax: {
        if (!buildRecurrentLayer(error) || !readU32(in, word, error)) return false;
        common::VectorFunction* f = code == kRecordLogistic ? common::VectorFunction::logictic()
                                    : code == kRecordTanh   ? common::VectorFunction::tanh(1.0f, 1.0f)
                                                            : common::VectorFunction::softmax();
        return addActivation(std::shared_ptr<common::VectorFunction>(f));
      }
      default:
        // Records carry no length, so an unknown code cannot be skipped and ends the read.
        error = SbfReader::EC_BAD_RECORD;
        return false;
    }
  }
};

}  // namespace

bool SbfReader::readMatrix(std::istream& in, Matrix& m, ErrorCode& error) {
  error = EC_OK;
  std::uint32_t rows, columns;
  if (!readU32(in, rows, error) || !readU32(in, columns, error)) return false;
  // Widening first keeps the product exact: 65536 x 65536 is 2^32, which 32 bits would wrap to 0,
  // and the next test rejects it.
  const std::uint64_t n = std::uint64_t(rows) * columns;
  if (n > std::numeric_limits<std::uint32_t>::max()) {
    error = EC_BAD_SHAPE;
    return false;
  }
  // Resizing through a callback lets readValues check the stream before m is touched.
  return readValues(in, n, [&] { return m.resize(rows, columns).data(); }, error);
}

bool SbfReader::readVector(std::istream& in, Vector& v, ErrorCode& error) {
  error = EC_OK;
  std::uint32_t n;
  if (!readU32(in, n, error)) return false;
  // The count is a single 32-bit word, so unlike a matrix it needs no product check.
  return readValues(in, n, [&] { return v.resize(n).data(); }, error);
}

// Reads tag, version, name and record count, then the records in order. On failure network is left
// as it was, but name may already have been overwritten, and error tells the cause.
bool SbfReader::read(std::istream& in, std::string& name, std::shared_ptr<layer::Layer>& network,
                     ErrorCode& error) {
  if (!in.good()) {
    error = EC_STREAM_NOT_GOOD;
    return false;
  }
  std::string tag;
  if (!readString(in, tag, static_cast<unsigned>(kSbfTag.size()), error)) return false;
  if (tag.size() != kSbfTag.size() || tag != kSbfTag) {
    error = EC_BAD_STRUCTURE;
    return false;
  }
  std::uint32_t version;
  if (!readU32(in, version, error)) return false;
  if (version != kSbfVersion) {
    error = EC_BAD_VERSION;
    return false;
  }
  if (!readString(in, name, kSbfNameWidth, error)) return false;
  std::uint32_t records;
  if (!readU32(in, records, error)) return false;

  Builder builder;
  for (std::uint32_t i = 0; i < records; ++i) {
    error = EC_OK;
    std::uint32_t code;
    if (!readU32(in, code, error) || !builder.readRecord(in, code, error)) return false;
  }
  // Cells in the last records have no later record to flush them and would otherwise be lost.
  if (!builder.buildRecurrentLayer(error)) return false;
  // Empty records and skip lists make no layer, so a stream can be well formed and still get here
  // with nothing to run.
  if (builder.layers.empty()) {
    error = EC_NO_LAYERS;
    return false;
  }
  auto composite = std::make_shared<layer::CompositeLayer>();
  for (const auto& layer : builder.layers) composite->add(layer);
  network = composite;
  error = EC_OK;
  return true;
}

}  // namespace format
}  // namespace snet
