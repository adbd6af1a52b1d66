// The trained layout model: the export from torch's weights against torch's own equations, the
// committed stream and its golden pages, and a smoke run over composed pages through the library.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "document/core/feature_matrix.h"
#include "document/core/features.h"
#include "document/core/geometry.h"
#include "document/dla/dla_classifier.h"
#include "document/model/layout_export.h"
#include "document/model/layout_pages.h"

namespace {

using snet::common::Matrix;

// Held-out pages of the smoke run, with floors a few points under what the committed model gives on
// them: text strokes labelled text, drawing strokes labelled not text, ground-truth groups found exactly.
struct PageCase {
  // Goes into SCOPED_TRACE and the printed report, so a missed floor names its page family.
  const char* name;
  ink::Style style;
  bool neat;            // notes pages without the marks, markers, crossings and hurried hands
  const char* layouts;  // laid-out formulas of the ink tools
  // Lowest accepted shares, from 0 to 1, pooled over all pages of the case and not checked page by
  // page.
  double text, drawing, group;
};
constexpr PageCase kPageCases[] = {
    {"text-first pages", ink::Style::HeldOut, true, "held-out-layouts.txt", 0.99, 0.95, 0.82},
    {"notes pages", ink::Style::WriterHeldOut, true, "school-layouts.txt", 0.99, 0.96, 0.88},
    {"marked-up notes pages", ink::Style::WriterHeldOut, false, "school-layouts.txt", 0.99, 0.95, 0.83},
};

// Binary mode keeps the model's bytes unchanged on platforms that translate line ends. A path that
// can't be opened gives an empty string and no error here.
std::string readFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A weights file as train_layout.py writes it, with torch's layout of a GRU.
struct TorchGru {
  // Matrices are stored row by row, and the 3H rows are three blocks of H in gate order. With H =
  // 5, rows 0-4 are r, 5-9 are z and 10-14 are n, so row 12 is the candidate of unit 2.
  std::vector<float> wih, whh, bih, bhh, h0;  // 3H x D, 3H x H, 3H, 3H, H; gates r, z, n
};
struct TorchNet {
  // One hidden width serves all layers and both directions. The directions are added and not
  // joined, so a later layer takes h inputs, not 2h.
  unsigned h = 0;
  // Sixteen values each, one per feature column. The input becomes (x - offset) * scale, so scale
  // is a factor and not a divisor.
  std::vector<float> offset, scale;
  std::vector<std::vector<TorchGru>> layers;  // per layer: forward, backward
  std::vector<float> dw, db;                  // 2 x H, 2
};

std::vector<float> random(std::mt19937& rng, size_t n) {
  std::uniform_real_distribution<float> v(-0.8f, 0.8f);
  std::vector<float> out(n);
  for (float& x : out) x = v(rng);
  return out;
}

// Takes every value from the caller's generator in a fixed order, so a seed fixes the whole
// network. Adding or moving a draw changes all the values after it.
TorchNet randomNet(std::mt19937& rng, unsigned h, unsigned layers) {
  TorchNet net;
  net.h = h;
  net.offset = random(rng, 16);
  net.scale = random(rng, 16);
  for (unsigned l = 0; l < layers; ++l) {
    const unsigned d = l == 0 ? 16 : h;
    net.layers.emplace_back();
    for (int dir = 0; dir < 2; ++dir) {
      // Braces evaluate their initialisers from left to right, which keeps the order of the draws
      // the same with every compiler; the arguments of an ordinary call would not promise that.
      TorchGru g{random(rng, 3 * h * d), random(rng, 3 * h * h), random(rng, 3 * h), random(rng, 3 * h), random(rng, h)};
      // The exporter refuses a network whose recurrent candidate bias is not 0, as the refusal
      // test below checks. For h = 5 this clears entries 10 to 14, after they were drawn like the
      // rest.
      for (unsigned i = 2 * h; i < 3 * h; ++i) g.bhh[i] = 0.0f;  // held at 0 in training
      net.layers.back().push_back(g);
    }
  }
  net.dw = random(rng, 2 * h);
  net.db = random(rng, 2);
  return net;
}

// Appends the four bytes in the machine's own order.
void putU32(std::string& out, uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); }
// The shape goes before the raw floats. The caller must pass rows * columns values, since nothing
// here compares the two.
void putArray(std::string& out, uint32_t rows, uint32_t columns, const std::vector<float>& values) {
  putU32(out, rows);
  putU32(out, columns);
  out.append(reinterpret_cast<const char*>(values.data()), values.size() * 4);
}

// Serialises the text network first and the grouping network second; readBack returns them in that
// order, and the comparison test relies on it. Each network carries its own layer count and width,
// followed by its arrays in a fixed order with the forward direction before the backward one.
std::string weightsFile(const TorchNet& a, const TorchNet& b) {
  std::string out = "LWT1";
  // The number of networks, which must agree with the loop below.
  putU32(out, 2);
  for (const TorchNet* net : {&a, &b}) {
    const unsigned h = net->h;
    putU32(out, static_cast<uint32_t>(net->layers.size()));
    putU32(out, h);
    putArray(out, 16, 1, net->offset);
    putArray(out, 16, 1, net->scale);
    for (size_t l = 0; l < net->layers.size(); ++l)
      for (const TorchGru& g : net->layers[l]) {
        putArray(out, 3 * h, l == 0 ? 16 : h, g.wih);
        putArray(out, 3 * h, h, g.whh);
        putArray(out, 3 * h, 1, g.bih);
        putArray(out, 3 * h, 1, g.bhh);
        putArray(out, h, 1, g.h0);
      }
    putArray(out, 2, h, net->dw);
    putArray(out, 2, 1, net->db);
  }
  return out;
}

using Rows = std::vector<std::vector<double>>;

double sigmoid(double v) { return 1.0 / (1.0 + std::exp(-v)); }

// torch's GRU in double precision: h' = (1 - z) n + z h, n = tanh(W_in x + b_in + r (W_hn h + b_hn)).
Rows torchDirection(const TorchGru& g, unsigned h, const Rows& x, bool forward) {
  // Reads the width from the first row, so x must have at least one row.
  const size_t d = x[0].size(), t = x.size();
  Rows out(t);
  // The recurrence starts from the stored h0 and not from zeros, in the backward direction too.
  std::vector<double> state(g.h0.begin(), g.h0.end());
  for (size_t step = 0; step < t; ++step) {
    // The backward direction starts at the last row. With t = 7 its first step handles k = 6, and
    // its result is stored at out[6], so row k of both directions describes the same stroke.
    const size_t k = forward ? step : t - 1 - step;
    // Computes one row of the stacked 3H weights before the activation. It captures state by
    // reference, so all three gates must be evaluated before state is replaced.
    auto gate = [&](unsigned row, bool recurrentInside, const std::vector<double>* r) {
      double in = g.bih[row], rec = g.bhh[row];
      for (size_t j = 0; j < d; ++j) in += double(g.wih[row * d + j]) * x[k][j];
      for (unsigned j = 0; j < h; ++j) rec += double(g.whh[row * h + j]) * state[j];
      // The reset gate multiplies the finished recurrent sum, bias included, and not the state
      // before the matrix product. The two forms give different results. Row 2h + i uses r[i].
      return recurrentInside ? in + (*r)[row - 2 * h] * rec : in + rec;
    };
    std::vector<double> r(h), z(h), next(h);
    for (unsigned i = 0; i < h; ++i) r[i] = sigmoid(gate(i, false, nullptr));
    for (unsigned i = 0; i < h; ++i) z[i] = sigmoid(gate(h + i, false, nullptr));
    for (unsigned i = 0; i < h; ++i) {
      const double n = std::tanh(gate(2 * h + i, true, &r));
      next[i] = (1 - z[i]) * n + z[i] * state[i];
    }
    // Replaced only once all units are done; writing into state unit by unit would let later units
    // see new values.
    state = next;
    out[k] = state;
  }
  return out;
}

// Takes x by value because each layer overwrites it with its output.
Rows torchNet(const TorchNet& net, Rows x) {
  for (auto& row : x)
    for (size_t j = 0; j < 16; ++j) row[j] = (row[j] - net.offset[j]) * net.scale[j];
  for (const auto& layer : net.layers) {
    // Both directions read the same layer input, so both must finish before x is overwritten
    // below.
    const Rows f = torchDirection(layer[0], net.h, x, true), b = torchDirection(layer[1], net.h, x, false);
    for (size_t k = 0; k < x.size(); ++k) {
      // Also changes the row's length, from 16 to h after the first layer.
      x[k].assign(net.h, 0.0);
      for (unsigned i = 0; i < net.h; ++i) x[k][i] = f[k][i] + b[k][i];  // the directions are added
    }
  }
  Rows out(x.size(), std::vector<double>(2));
  for (size_t k = 0; k < x.size(); ++k)
    for (unsigned c = 0; c < 2; ++c) {
      out[k][c] = net.db[c];
      for (unsigned i = 0; i < net.h; ++i) out[k][c] += double(net.dw[c * net.h + i]) * x[k][i];
    }
  return out;
}

// The point count comes from x, so y must be at least as long.
DLA::Stroke stroke(std::vector<float> x, std::vector<float> y) {
  DLA::Stroke s;
  s.addXY(x.data(), y.data(), static_cast<unsigned>(x.size()));
  return s;
}

// The rows training sees are the rows analysis computes: ids in order, no row for a stroke without
// points, the first stroke with points paired with itself, the rest with the one with points before.
TEST(FeatureRows, PairEachSimplifiedStrokeWithTheOneBefore) {
  Core::StrokeStorage storage;
  const DLA::Stroke a = stroke({0, 1, 2, 3, 10}, {0, 0.1f, 0, 5, 5});
  const DLA::Stroke b = stroke({20, 30, 40}, {7, 9, 2});
  storage.addStroke(stroke({}, {}));
  storage.addStroke(a);
  storage.addStroke(stroke({}, {}));
  storage.addStroke(stroke({1, 1}, {1, 1}));
  storage.addStroke(b);
  // Removes the stroke with id 3. The others keep their ids, so ids jumps from 2 to 4 while rowOf
  // still goes by position in ids.
  storage.deleteStroke(3);
  Core::OfflineFeatureExtractor extractor;
  Core::FeatureRows rows;
  ASSERT_TRUE(Core::buildFeatureRows(storage, extractor, rows));
  EXPECT_EQ(rows.ids, (std::vector<int>{0, 1, 2, 4}));
  EXPECT_EQ(rows.rowOf, (std::vector<int>{-1, 0, -1, 1}));
  ASSERT_EQ(rows.features.rows(), 2u);
  ASSERT_EQ(rows.features.columns(), 16u);
  // 0.5 is the tolerance buildFeatureRows has to match. In a, the point (1, 0.1) lies 0.1 off the
  // line from (0, 0) to (2, 0) and is dropped, leaving four of five.
  const DLA::Stroke sa = Common::reduceRDP(a, 0.5), sb = Common::reduceRDP(b, 0.5);
  ASSERT_EQ(sa.count(), 4u) << "the simplification drops the point that stays within 0.5";
  std::vector<double> first, second;
  Features::strokePairFeatures(sa, sa, first);
  Features::strokePairFeatures(sa, sb, second);
  for (unsigned j = 0; j < 16; ++j) {
    // The features are computed in double and stored as float, so the expected value is narrowed
    // the same way and can be compared exactly.
    EXPECT_EQ(rows.features.at(0, j), static_cast<float>(first[j])) << j;
    EXPECT_EQ(rows.features.at(1, j), static_cast<float>(second[j])) << j;
  }

  // A page whose only stroke has no points is a success with zero rows, not a failure.
  Core::StrokeStorage none;
  none.addStroke(stroke({}, {}));
  ASSERT_TRUE(Core::buildFeatureRows(none, extractor, rows));
  EXPECT_EQ(rows.rowOf, std::vector<int>{-1});
  EXPECT_EQ(rows.features.rows(), 0u);
}

// Ground-truth groups: a drawing stroke or a stroke of another line ends a group.
TEST(LayoutTruth, GroupsAreRunsOfOneLineBetweenOtherStrokes) {
  ink::Page page{};
  page.symbols.push_back({0x4E00, ink::PageItem::Han, 0, 0, 1});
  page.symbols.push_back({0, ink::PageItem::Shape, -1, 0, 1});
  const struct { bool text; int line; } strokes[] = {{true, 0}, {true, 0}, {false, -1}, {true, 0},
                                                     {true, 1}, {true, 1}, {true, 0}};
  // The last value indexes page.symbols: 0 is the Han symbol and 1 the shape.
  for (const auto& s : strokes) page.strokes.push_back({{{10, 10}}, 0, 10.0f, s.text, s.line, s.text ? 0 : 1});
  const layout_pages::Truth truth = layout_pages::truth(page);
  EXPECT_EQ(truth.continues, (std::vector<bool>{false, true, false, false, false, true, false}));
  EXPECT_EQ(layout_pages::truthGroups(truth), (std::vector<std::vector<int>>{{0, 1}, {3}, {4, 5}, {6}}));
  EXPECT_EQ(truth.item[2], ink::PageItem::Shape);
}

TEST(LayoutExport, StreamComputesWhatTorchComputes) {
  std::mt19937 rng(86);
  // With two layers the second one takes 5 inputs instead of 16, which covers both input widths.
  for (unsigned layers : {1u, 2u}) {
    // Two different networks, so that returning them in the wrong order would show.
    const TorchNet text = randomNet(rng, 5, layers), grouping = randomNet(rng, 5, layers);
    std::istringstream weights(weightsFile(text, grouping));
    std::string stream, error;
    ASSERT_TRUE(layout_export::exportModel(weights, &stream, &error)) << error;
    std::shared_ptr<snet::layer::Layer> networks[2];
    ASSERT_TRUE(layout_export::readBack(stream, networks, &error)) << error;

    Rows x(7, std::vector<double>(16));
    Matrix input(7, 16);
    std::normal_distribution<float> value(0.0f, 1.0f);
    for (unsigned k = 0; k < 7; ++k)
      for (unsigned j = 0; j < 16; ++j) x[k][j] = input.at(k, j) = value(rng);
    for (int n = 0; n < 2; ++n) {
      const Rows want = torchNet(n == 0 ? text : grouping, x);
      Matrix got;
      ASSERT_TRUE(networks[n]->feedForward(input, got));
      ASSERT_EQ(got.rows(), 7u);
      ASSERT_EQ(got.columns(), 2u);
      // The reference runs in double and the library in single precision, so the results agree
      // only within a tolerance.
      for (unsigned k = 0; k < 7; ++k)
        for (unsigned c = 0; c < 2; ++c)
          EXPECT_NEAR(got.at(k, c), want[k][c], 1e-4) << layers << " layers, network " << n << " row " << k;
    }
  }
}

TEST(LayoutExport, RefusesWhatTheStreamCannotHold) {
  std::mt19937 rng(7);
  const TorchNet good = randomNet(rng, 3, 1);
  TorchNet candidateBias = good;
  // With h = 3 the candidate block starts at index 6. Only the second network's backward direction
  // is altered, so the check has to reach every direction of both networks.
  candidateBias.layers[0][1].bhh[2 * 3] = 0.25f;  // a recurrent candidate bias
  const std::string full = weightsFile(good, good);
  // Cutting three bytes leaves the last float incomplete, and the bare tag ends before the network
  // count.
  const std::string cases[] = {weightsFile(good, candidateBias), full.substr(0, full.size() - 3), "LWT1",
                               "XWT1" + full.substr(4)};
  for (const std::string& bytes : cases) {
    std::istringstream in(bytes);
    // Fresh strings for each case, so a message left by an earlier one cannot satisfy the check
    // below.
    std::string stream, error;
    EXPECT_FALSE(layout_export::exportModel(in, &stream, &error)) << bytes.size();
    EXPECT_FALSE(error.empty());
  }
}

TEST(TrainedLayoutModel, StreamHoldsTwoNetworksThatReproduceTheGoldens) {
  const std::string model = readFile(INKDOC_LAYOUT_MODEL);
  std::shared_ptr<snet::layer::Layer> networks[2];
  std::string error;
  ASSERT_TRUE(layout_export::readBack(model, networks, &error)) << error;

  std::ifstream in(INKDOC_LAYOUT_GOLDENS, std::ios::binary);
  std::vector<layout_export::GoldenPage> pages;
  ASSERT_TRUE(layout_export::readGoldens(in, &pages));
  ASSERT_EQ(pages.size(), 3u);
  for (const auto& page : pages) {
    for (int n = 0; n < 2; ++n) {
      const Matrix& want = n == 0 ? page.text : page.grouping;
      Matrix got;
      ASSERT_TRUE(networks[n]->feedForward(page.features, got));
      ASSERT_EQ(got.rows(), want.rows());
      double worst = 0;
      for (unsigned k = 0; k < want.rows(); ++k)
        for (unsigned c = 0; c < 2; ++c) worst = std::max(worst, double(std::fabs(got.at(k, c) - want.at(k, c))));
      // One check on the largest difference gives a single message per network and page instead of
      // one per value.
      EXPECT_LE(worst, 1e-4) << "network " << n << ", page of " << want.rows() << " strokes";
    }
  }
}

// Held-out pages made now from fixed seeds, classified through the library as a caller would.
TEST(TrainedLayoutModel, ComposedPagesAreClassifiedAboveTheFloor) {
  std::unique_ptr<DLA::DLAClassifier> classifier(DLA::DLAClassifier::init(INKDOC_LAYOUT_MODEL));
  ASSERT_TRUE(classifier);
  for (const PageCase& c : kPageCases) {
    SCOPED_TRACE(c.name);
    std::string error;
    const auto sources = layout_pages::loadSources(INK_HANZI_DIR, std::string(INK_FORMULA_DIR "/") + c.layouts, &error);
    ASSERT_TRUE(sources) << error;
    layout_pages::Figures figures;
    // The seed is fixed and k picks the page, so each run composes the same 16 pages.
    for (uint64_t k = 0; k < 16; ++k) {
      const ink::Page page = layout_pages::page(*sources, c.style, 0x5eed, k, c.neat);
      layout_pages::Result result;
      ASSERT_TRUE(layout_pages::analyse(*classifier, page, &result)) << "page " << k;
      // Counts add up over the pages, so a weak page can be offset by better ones.
      figures.add(layout_pages::truth(page), result);
    }
    long text = 0, textErrors = 0, drawings = 0, drawingErrors = 0;
    for (int kind = 0; kind < ink::kPageItemCount; ++kind) {
      const bool isText = ink::isTextItem(static_cast<ink::PageItem>(kind));
      (isText ? text : drawings) += figures.kindStrokes[kind];
      (isText ? textErrors : drawingErrors) += figures.kindErrors[kind];
    }
    // Printed before the checks, so the figures appear even when a floor is missed.
    std::printf("%s: %s", c.name, figures.report().c_str());
    // Without strokes of both sorts the shares below would divide by zero.
    ASSERT_GT(text, 0);
    ASSERT_GT(drawings, 0);
    // For example, 12 errors in 2000 text strokes give 0.994, which passes a floor of 0.99; 30
    // errors give 0.985 and fail.
    EXPECT_GE(1.0 - double(textErrors) / double(text), c.text);
    EXPECT_GE(1.0 - double(drawingErrors) / double(drawings), c.drawing);
    EXPECT_GE(figures.groupRecall(), c.group);
  }
}

}  // namespace
