// The "sbf" model reader: the layers that records make, every error code, streams cut at every byte,
// and models whose counts or shapes cannot be right.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>

#include "document/tests/network_fixtures.h"
#include "document/snet/format/sbf_format.h"
#include "document/snet/format/sbf_reader.h"
#include "document/snet/layer/composite_layer.h"
#include "document/snet/layer/copying_layer.h"
#include "document/snet/layer/dense_layer.h"
#include "document/snet/layer/recurrent_layer.h"

namespace snet {
namespace format {
namespace {

using common::Matrix;
using common::Vector;
using Error = SbfReader::ErrorCode;

// A stream buffer that cannot seek, like a pipe: the reader cannot ask it how much is left.
class OneWayBuffer : public std::streambuf {
 public:
  // The whole string is the get area and underflow is not overridden, so the standard default
  // reports the end of the stream once the bytes are used up. Seeking is not overridden either,
  // and the default fails.
  explicit OneWayBuffer(std::string bytes) : bytes_(std::move(bytes)) {
    // The pointers must go into the member, not the parameter, which has been moved from. For an
    // empty string they all point at its terminating NUL, an empty range; the cut at byte 0
    // depends on this.
    setg(&bytes_[0], &bytes_[0], &bytes_[0] + bytes_.size());
  }

 private:
  // Backs the get area for the life of the buffer; changing or reallocating it after construction
  // would leave the stream's pointers dangling.
  std::string bytes_;
};

// The return value of one read next to its outputs. readFrom fills in markers first, so a test can
// tell an output that was assigned from one left alone.
struct Result {
  bool ok;
  Error error;
  std::shared_ptr<layer::Layer> network;
  std::string name;
};

// Marks a network pointer that the reader did not assign. Tests compare it by identity, so it has
// to be this one shared object and not an equal layer made anew.
const std::shared_ptr<layer::Layer> kUntouched = std::make_shared<layer::CopyingLayer>();

Result readFrom(std::istream& in) {
  // The name "unset" and kUntouched survive only if the read does not assign those outputs, which
  // the failure tests check.
  Result r{false, Error(-1), kUntouched, "unset"};
  r.ok = SbfReader::read(in, r.name, r.network, r.error);
  return r;
}

// Reads one network from the bytes, either through a string stream, which can tell how much is
// left, or through OneWayBuffer, where a lack of data shows only when the bytes run out.
Result readBytes(const std::string& bytes, bool seekable = true) {
  if (seekable) {
    std::istringstream in(bytes);
    return readFrom(in);
  }
  // Declared before the stream, which keeps a pointer to it, so that the stream is destroyed
  // first.
  OneWayBuffer buffer(bytes);
  std::istream in(&buffer);
  return readFrom(in);
}

// Returns an empty list if the network is not a composite, so the size assertion in the caller
// stops the test before it indexes a layer.
std::vector<std::shared_ptr<layer::Layer>> layersOf(const Result& r) {
  auto composite = std::dynamic_pointer_cast<layer::CompositeLayer>(r.network);
  EXPECT_TRUE(composite);
  return composite ? composite->layers() : std::vector<std::shared_ptr<layer::Layer>>{};
}

// Encodes a count or code with the writer's own routine, for patching fields and building payloads
// that the writer would not produce from matching weights.
std::string u32(std::uint32_t v) {
  std::string s;
  SbfWriter::putU32(s, v);
  return s;
}

// A GRU payload (without its type code) with the given sizes per part, all weights 0.
std::string gruPayload(unsigned h, unsigned d, unsigned recurrentColumns, unsigned initial) {
  // The reserved word that opens the payload, as it follows the type code in the 49-byte network
  // below.
  std::string p = u32(0);
  for (int gate = 0; gate < 3; ++gate) {
    SbfWriter::putMatrix(p, Matrix(h, d).assign(Vector(d, 0.0f)));
    // recurrentColumns is separate from h so that a test can ask for a matrix that is not square:
    // gruPayload(2, 3, 3, 2) writes 2 x 3 here where the state size needs 2 x 2.
    SbfWriter::putMatrix(p, Matrix(h, recurrentColumns).assign(Vector(recurrentColumns, 0.0f)));
    SbfWriter::putVector(p, Vector(h, 0.0f));
  }
  // The initial state has its own length for the same reason; a valid payload has initial equal to
  // h.
  SbfWriter::putVector(p, Vector(initial, 0.0f));
  return p;
}

// The same sizes and seed give the same weights again, while different seeds let a test recognise
// which record a GRU came from.
SbfGruWeights gru(unsigned h, unsigned d, unsigned seed) {
  std::mt19937 rng(seed);
  return testing::randomGru(rng, h, d);
}

TEST(SbfReaderTest, SmallestNetworkIsASoftmaxOverTheInput) {
  // Tag, version 256, 30 NUL bytes of name, one record: type 258 (softmax) and its reserved word.
  std::string bytes = "sbf";
  // The numbers are stored low byte first, so 00 01 00 00 is 256. The explicit length 4 is needed
  // because a string built from the literal alone would stop at its first NUL.
  bytes += std::string("\x00\x01\x00\x00", 4);  // version 256
  bytes += std::string(30, '\0');                 // empty name
  bytes += std::string("\x01\x00\x00\x00", 4);  // one record
  bytes += std::string("\x02\x01\x00\x00", 4);  // type 258, softmax
  bytes += std::string("\x00\x00\x00\x00", 4);  // reserved
  // 3 tag bytes, 4 of version, 30 of name, 4 for the record count and 4 + 4 for the record make
  // 49. The stream is spelled out by hand so that an error shared by writer and reader cannot
  // hide.
  ASSERT_EQ(bytes.size(), 49u);
  std::istringstream in(bytes);
  const Result r = readFrom(in);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.error, SbfReader::EC_OK);
  EXPECT_EQ(r.name, "");
  // The reader must stop right behind the last record and not read ahead, since another network
  // may follow in the same stream.
  EXPECT_EQ(in.tellg(), 49);
  const auto layers = layersOf(r);
  ASSERT_EQ(layers.size(), 1u);
  EXPECT_TRUE(std::dynamic_pointer_cast<layer::CopyingLayer>(layers[0]));
  // A softmax has no weights that fix a width, so this network takes a row of three values; the
  // last becomes e^3 / (e + e^2 + e^3), about 0.665.
  Matrix out;
  ASSERT_TRUE(r.network->feedForward(Matrix{{1, 2, 3}}, out));
  const double s = std::exp(1.0) + std::exp(2.0) + std::exp(3.0);
  EXPECT_NEAR(out.at(0, 2), std::exp(3.0) / s, 1e-6);
}

TEST(SbfReaderTest, NetworksBackToBackThenTheEnd) {
  const std::string first = SbfWriter("first").dense(Matrix{{2}}, Vector{1}).network();
  const std::string second = SbfWriter("second").softmax().network();
  std::istringstream in(first + second);
  const Result a = readFrom(in);
  ASSERT_TRUE(a.ok);
  EXPECT_EQ(a.name, "first");
  EXPECT_EQ(in.tellg(), std::streampos(first.size()));
  const Result b = readFrom(in);
  ASSERT_TRUE(b.ok);
  EXPECT_EQ(b.name, "second");
  // Nothing is left: the tag cannot be read. After that the stream is at its end: nothing is read.
  const Result c = readFrom(in);
  EXPECT_FALSE(c.ok);
  // The stream was still good when this read began, so the failure counts as a short read. Running
  // into the end sets the stream's fail state, which is what the next read finds before it reads
  // anything.
  EXPECT_EQ(c.error, SbfReader::EC_SHORT_READ);
  EXPECT_EQ(c.network, kUntouched);
  const Result d = readFrom(in);
  EXPECT_EQ(d.error, SbfReader::EC_STREAM_NOT_GOOD);
  EXPECT_EQ(d.name, "unset");

  // All the bytes of a valid network are there, but the fail bit is already set: the state of the
  // stream decides, not its content.
  std::istringstream failed(first);
  failed.setstate(std::ios::failbit);
  EXPECT_EQ(readFrom(failed).error, SbfReader::EC_STREAM_NOT_GOOD);
}

TEST(SbfReaderTest, Names) {
  struct Row {
    const char* label;
    std::string field;  // the 30 bytes as stored
    std::string name;
  };
  const Row rows[] = {
      {"three letters", std::string("abc") + std::string(27, '\0'), "abc"},
      {"all NUL", std::string(30, '\0'), ""},
      {"NUL inside stays", std::string("a\0b", 3) + std::string(27, '\0'), std::string("a\0b", 3)},
      {"full width", std::string(30, 'n'), std::string(30, 'n')},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    std::string bytes = SbfWriter().softmax().network();
    // The name field starts at byte 7, after 3 bytes of tag and 4 of version. Replacing exactly 30
    // bytes keeps the records behind it in place.
    bytes.replace(7, 30, row.field);
    const Result r = readBytes(bytes);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.name, row.name);
  }
}

TEST(SbfReaderTest, RecordsBuildLayers) {
  // Different seeds give the two GRUs different initial states, so the checks below can tell which
  // record ended up in which direction.
  const auto f = gru(2, 3, 1), b = gru(2, 3, 2);
  struct Row {
    const char* name;
    SbfWriter writer;
    std::vector<const char*> kinds;  // expected layer kinds in order
  };
  // The rows pin down three rules: an activation or rescale with no layer before it gets a copying
  // layer, two recurrent records of opposite directions join into one layer in either order, and
  // empty records or skip lists between records do not separate them. In the skip list row the
  // logistic attaches to the dense layer, so one layer is expected.
  const Row rows[] = {
      {"activation first acts on the input", SbfWriter().softmax().dense(Matrix{{1}}, Vector{0}), {"copy", "dense"}},
      {"pair around an empty record", SbfWriter().gru(true, f).empty().gru(false, b), {"both"}},
      {"backward record first", SbfWriter().gru(false, b).gru(true, f), {"both"}},
      {"forward alone", SbfWriter().gru(true, f), {"forward"}},
      {"backward alone", SbfWriter().gru(false, b).softmax(), {"backward"}},
      {"skip lists split nothing and read their values",
       SbfWriter().skipList({}).dense(Matrix{{1, 1, 1}}, Vector{0}).skipList({7, 8, 9}).logistic(),
       {"dense"}},
      {"rescale then a recurrent pair", SbfWriter().rescale(Vector{0, 0, 0}, Vector{1, 1, 1}).gru(true, f).gru(false, b),
       {"copy", "both"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string bytes = row.writer.network();
    std::istringstream in(bytes);
    const Result r = readFrom(in);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(in.tellg(), std::streampos(bytes.size())) << "every byte of the records is consumed";
    const auto layers = layersOf(r);
    ASSERT_EQ(layers.size(), row.kinds.size());
    for (std::size_t i = 0; i < layers.size(); ++i) {
      const std::string kind = row.kinds[i];
      // The cast gives null for any other kind of layer, which is why it is asserted only in the
      // recurrent branch.
      auto recurrent = std::dynamic_pointer_cast<layer::RecurrentLayer>(layers[i]);
      if (kind == "copy") {
        EXPECT_TRUE(std::dynamic_pointer_cast<layer::CopyingLayer>(layers[i]));
      }
      if (kind == "dense") {
        EXPECT_TRUE(std::dynamic_pointer_cast<layer::DenseLayer>(layers[i]));
      }
      if (kind == "both" || kind == "forward" || kind == "backward") {
        ASSERT_TRUE(recurrent);
        // A lone record must leave the other direction unset: "forward" expects no backward
        // function and "backward" no forward one, while "both" expects the two.
        EXPECT_EQ(bool(recurrent->forwardFunction()), kind != "backward");
        EXPECT_EQ(bool(recurrent->backwardFunction()), kind != "forward");
        // The forward function is always the one of the forward record.
        if (recurrent->forwardFunction()) {
          // One value is enough to identify the record, as the two initial states were drawn from
          // different seeds.
          EXPECT_EQ(recurrent->forwardFunction()->initialState()[0], f.initialState[0]);
        }
        if (recurrent->backwardFunction()) {
          EXPECT_EQ(recurrent->backwardFunction()->initialState()[0], b.initialState[0]);
        }
      }
    }
  }
}

TEST(SbfReaderTest, ActivationsAttachToTheLastLayerInRecordOrder) {
  // The input 1 becomes (1, 2), then about (0.731, 0.881) after the logistic, and the softmax
  // makes the first value about 0.463. Applied in the opposite order the result would be about
  // 0.567.
  const Result r = readBytes(SbfWriter().dense(Matrix{{1}, {2}}, Vector{0, 0}).logistic().softmax().network());
  ASSERT_TRUE(r.ok);
  Matrix out;
  ASSERT_TRUE(r.network->feedForward(Matrix{{1}}, out));
  const double a = 1 / (1 + std::exp(-1.0)), b = 1 / (1 + std::exp(-2.0));
  EXPECT_NEAR(out.at(0, 0), std::exp(a) / (std::exp(a) + std::exp(b)), 1e-6);
}

TEST(SbfReaderTest, MalformedNetworksAreRejected) {
  const auto g = gru(2, 3, 1);
  std::string badTag = SbfWriter().softmax().network();
  badTag[2] = 'g';
  std::string shortTag = badTag;
  shortTag[2] = '\0';  // "sb" and a NUL: trailing NULs are dropped, so the tag is too short
  auto version = [](std::uint32_t v) {
    // Overwrites the four version bytes behind the three-byte tag and leaves the rest of a valid
    // network as it is, so the version is the only possible cause of the error.
    std::string s = SbfWriter().softmax().network();
    return s.replace(3, 4, u32(v));
  };
  auto withRecord = [](std::uint32_t code, const std::string& payload) {
    // The softmax in front gives the network a layer, so the error has to come from the appended
    // record and cannot be EC_NO_LAYERS.
    return SbfWriter().softmax().record(code, payload).network();
  };
  std::string huge = u32(0);
  // One million rows of 1000 floats at 4 bytes each, with only 64 bytes behind the counts.
  huge += u32(1000000) + u32(1000) + std::string(64, '\0');  // announces 4 GB of weights
  std::string overflow = u32(0);
  // In 32 bits the product would wrap to 0, and a count of 0 would pass a check against the bytes
  // left. The overflow therefore has its own error, EC_BAD_SHAPE, where a count that is merely too
  // large gives EC_SHORT_READ.
  overflow += u32(0x10000) + u32(0x10000);  // 2^32 values do not fit a 32-bit count
  std::string longVector = u32(0);
  // A valid 1 x 1 matrix comes first so that the reader gets as far as the vector's count, which
  // announces 4294967295 values with none behind it.
  SbfWriter::putMatrix(longVector, Matrix{{1}});
  longVector += u32(0xffffffffu);

  struct Row {
    const char* name;
    std::string bytes;
    Error error;
  };
  const Row rows[] = {
      {"third tag byte not f", badTag, SbfReader::EC_BAD_STRUCTURE},
      {"tag sb and a NUL", shortTag, SbfReader::EC_BAD_STRUCTURE},
      {"version 255", version(255), SbfReader::EC_BAD_VERSION},
      {"version 257", version(257), SbfReader::EC_BAD_VERSION},
      {"record type 2", withRecord(2, u32(0)), SbfReader::EC_BAD_RECORD},
      {"record type 17", withRecord(17, ""), SbfReader::EC_BAD_RECORD},
      {"record type 65539", withRecord(65539, ""), SbfReader::EC_BAD_RECORD},
      {"two forward records", SbfWriter().gru(true, g).gru(true, g).softmax().network(), SbfReader::EC_BAD_STRUCTURE},
      {"two forward records at the end", SbfWriter().gru(true, g).gru(true, g).network(), SbfReader::EC_BAD_STRUCTURE},
      {"three recurrent records", SbfWriter().gru(true, g).gru(false, g).gru(true, g).network(),
       SbfReader::EC_BAD_STRUCTURE},
      // Changed from accepting it: a network without layers cannot be evaluated, so it is refused
      // when read rather than left to fail later.
      {"no records", SbfWriter().network(), SbfReader::EC_NO_LAYERS},
      {"only empty records", SbfWriter().empty().skipList({1}).network(), SbfReader::EC_NO_LAYERS},
      // Counts that the rest of the stream cannot hold are refused before anything is allocated.
      {"matrix larger than the stream", withRecord(kRecordDense, huge), SbfReader::EC_SHORT_READ},
      {"vector larger than the stream", withRecord(kRecordDense, longVector), SbfReader::EC_SHORT_READ},
      {"rows times columns overflow", withRecord(kRecordDense, overflow), SbfReader::EC_BAD_SHAPE},
      // Shapes that do not fit.
      {"dense W and b disagree", SbfWriter().dense(Matrix{{1, 2}, {3, 4}}, Vector{0}).network(), SbfReader::EC_BAD_SHAPE},
      {"dense after a layer of another width",
       SbfWriter().dense(Matrix{{1}, {1}}, Vector{0, 0}).dense(Matrix{{1, 1, 1}}, Vector{0}).network(),
       SbfReader::EC_BAD_SHAPE},
      {"rescale lengths disagree", SbfWriter().rescale(Vector{0, 0}, Vector{1}).network(), SbfReader::EC_BAD_SHAPE},
      {"rescale shorter than the rows",
       SbfWriter().dense(Matrix{{1}, {1}, {1}}, Vector{0, 0, 0}).rescale(Vector{0}, Vector{1}).network(),
       SbfReader::EC_BAD_SHAPE},
      {"recurrent weights not square", withRecord(kRecordGruForward, gruPayload(2, 3, 3, 2)), SbfReader::EC_BAD_SHAPE},
      {"initial state of another size", withRecord(kRecordGruForward, gruPayload(2, 3, 2, 3)), SbfReader::EC_BAD_SHAPE},
      {"directions of different state sizes", SbfWriter().gru(true, g).gru(false, gru(3, 3, 4)).network(),
       SbfReader::EC_BAD_SHAPE},
      {"directions of different input widths", SbfWriter().gru(true, g).gru(false, gru(2, 4, 4)).network(),
       SbfReader::EC_BAD_SHAPE},
      {"recurrent layer after a layer of another width",
       SbfWriter().dense(Matrix{{1}, {1}}, Vector{0, 0}).gru(true, g).network(), SbfReader::EC_BAD_SHAPE},
  };
  for (const Row& row : rows) {
    // Both kinds of stream must give the same error code, although the announced sizes can be
    // checked against the remaining length only where the stream can seek.
    for (bool seekable : {true, false}) {
      SCOPED_TRACE(std::string(row.name) + (seekable ? "" : ", unseekable stream"));
      const Result r = readBytes(row.bytes, seekable);
      EXPECT_FALSE(r.ok);
      EXPECT_EQ(r.error, row.error);
      EXPECT_EQ(r.network, kUntouched) << "a failed read leaves the network pointer as it was";
    }
  }
}

TEST(SbfReaderTest, StreamCutAtEveryByte) {
  // Every kind of record and payload, so every read step meets the end of the stream somewhere.
  const std::string bytes = SbfWriter("cut")
                                .rescale(Vector{0, 0, 0}, Vector{1, 1, 1})
                                .skipList({5, 6})
                                .gru(true, gru(2, 3, 1))
                                .empty()
                                .gru(false, gru(2, 3, 2))
                                .dense(Matrix{{1, 2}, {3, 4}}, Vector{0, 1})
                                .logistic()
                                .tanh()
                                .softmax()
                                .network();
  for (bool seekable : {true, false}) {
    SCOPED_TRACE(seekable ? "seekable" : "unseekable");
    // The uncut stream has to load first; otherwise the failures below could come from the model
    // itself and not from the cuts.
    ASSERT_TRUE(readBytes(bytes, seekable).ok);
    // Runs from the empty stream to one missing just its last byte. A cut exactly between two
    // records is also too short, because the record count in the header still promises the rest.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
      const Result r = readBytes(bytes.substr(0, cut), seekable);
      ASSERT_FALSE(r.ok) << "cut at " << cut;
      // Demands the same code at each position: a partly read record must not surface as a bad
      // shape or structure. The empty stream counts too, since it is still good until the first
      // read.
      ASSERT_EQ(r.error, SbfReader::EC_SHORT_READ) << "cut at " << cut;
      ASSERT_EQ(r.network, kUntouched) << "cut at " << cut;
      // The name is assigned once its 30 bytes are in, whatever fails later.
      ASSERT_EQ(r.name, cut >= 37 ? "cut" : "unset") << "cut at " << cut;
    }
  }
}

TEST(SbfReaderTest, DamagedModelsAreRefusedOrEvaluateWithinBounds) {
  // Random byte damage to a valid model, as a corrupted file would have: every read either fails or
  // gives a network that refuses inputs it cannot take and otherwise keeps one output row per input
  // row. Run under the sanitizers, this also shows nothing is read or written out of bounds.
  const std::string model = SbfWriter()
                                .rescale(Vector{0, 0, 0}, Vector{1, 1, 1})
                                .gru(true, gru(2, 3, 1))
                                .gru(false, gru(2, 3, 2))
                                .skipList({1})
                                .dense(Matrix{{1, 2}, {3, 4}, {5, 6}}, Vector{0, 1, 2})
                                .softmax()
                                .network();
  // The fixed seed repeats the same damage on each run with the same standard library, so the
  // trial number in a failure message leads back to the damaged model.
  std::mt19937 rng(99);
  // The distribution includes both bounds, hence size() - 1; model.size() itself would index past
  // the last byte.
  std::uniform_int_distribution<std::size_t> position(0, model.size() - 1);
  std::uniform_int_distribution<int> byte(0, 255), flips(1, 3);
  int accepted = 0;
  for (int trial = 0; trial < 3000; ++trial) {
    std::string damaged = model;
    // Positions may repeat and the new value may equal the old one, so a trial changes between
    // zero and three bytes.
    for (int f = flips(rng); f > 0; --f) damaged[position(rng)] = static_cast<char>(byte(rng));
    const Result r = readBytes(damaged);
    if (!r.ok) continue;
    ++accepted;
    // The undamaged model takes rows of 3 values; 1 and 4 are too narrow and too wide for it.
    // Damage can alter the layers, so refusing a width is accepted as an answer too.
    for (unsigned width : {1u, 3u, 4u}) {
      Matrix in(4, width), out;
      in.assign(Vector(width, 0.5f));
      // Only the number of rows is checked, since damaged weights can turn the values into
      // anything, including NaN or infinity.
      if (r.network->feedForward(in, out)) {
        ASSERT_EQ(out.rows(), 4u) << "trial " << trial;
      }
    }
  }
  // Without this the loop would also pass if each trial were rejected on reading and no network
  // were ever evaluated.
  EXPECT_GT(accepted, 0) << "some damage (to weights) leaves a readable model";
}

TEST(SbfReaderTest, MatrixAndVectorReadersResize) {
  std::string bytes;
  SbfWriter::putMatrix(bytes, Matrix{{1, 2, 3}, {4, 5, 6}});
  SbfWriter::putVector(bytes, Vector{7, 8});
  std::istringstream in(bytes);
  // Both targets start with another size, the matrix too large and the vector too small, so the
  // readers have to shrink one and grow the other.
  Matrix m(5, 5);
  Vector v(1, 0.0f);
  Error error;
  ASSERT_TRUE(SbfReader::readMatrix(in, m, error));
  // Reads on from where readMatrix stopped; a matrix reader that took one byte too many or too few
  // would spoil the vector's count.
  ASSERT_TRUE(SbfReader::readVector(in, v, error));
  // The variable was declared without a value, so a successful read has to set EC_OK itself.
  EXPECT_EQ(error, SbfReader::EC_OK);
  EXPECT_EQ(m.rows(), 2u);
  EXPECT_EQ(m.columns(), 3u);
  // The last value stored lands in the last row and column, which shows that the six values are
  // read row by row into the new 2 x 3 shape.
  EXPECT_EQ(m.at(1, 2), 6.0f);
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[1], 8.0f);
  // Both objects have been consumed, so this read fails at the vector's count, before any values.
  EXPECT_FALSE(SbfReader::readVector(in, v, error));
  EXPECT_EQ(error, SbfReader::EC_SHORT_READ);
}

}  // namespace
}  // namespace format
}  // namespace snet
