// The classifier from model bytes and files: stroke ids, the group tree that the hand-built models
// produce for known pages, and models that cannot be used.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "dla/dla_classifier.h"
#include "layout_models.h"
#include "snet/common/matrix.h"
#include "snet/format/sbf_writer.h"

namespace {

using Tree = std::vector<std::pair<int, std::vector<int>>>;  // (label, stroke ids) per child of the root

DLA::Stroke stroke(std::vector<float> x, std::vector<float> y) {
  DLA::Stroke s;
  s.addXY(x.data(), y.data(), static_cast<unsigned>(x.size()));
  return s;
}

// Strokes the hand-built text network calls text (horizontal) and not text (vertical).
DLA::Stroke horizontal(float x, float y) { return stroke({x, x + 5, x + 10}, {y, y, y}); }
DLA::Stroke vertical(float x, float y) { return stroke({x, x, x}, {y, y + 12, y + 25}); }

std::unique_ptr<DLA::DLAClassifier> fromBytes(const std::string& model) {
  return std::unique_ptr<DLA::DLAClassifier>(
      DLA::DLAClassifier::init(reinterpret_cast<const signed char*>(model.data()), static_cast<unsigned>(model.size())));
}

Tree treeOf(const DLA::Group* root) {
  Tree tree;
  EXPECT_EQ(root->getStrokeCount(), 0) << "the root holds no strokes";
  for (int i = 0; i < root->getChildCount(); ++i) {
    const DLA::Group* child = root->getChild(i);
    EXPECT_EQ(child->getChildCount(), 0) << "the tree has two levels";
    std::vector<int> ids;
    for (int k = 0; k < child->getStrokeCount(); ++k) ids.push_back(child->getStroke(k));
    tree.emplace_back(child->getLabel(), ids);
  }
  return tree;
}

constexpr int kText = DLA::Group::GT_TEXT, kOther = DLA::Group::GT_NON_TEXT;

class LayoutAnalysisTest : public ::testing::Test {
 protected:
  LayoutAnalysisTest() : classifier_(fromBytes(layout_models::model())) {}
  int add(const DLA::Stroke& s) { return classifier_->addStroke(s); }
  Tree analyzed() {
    EXPECT_EQ(classifier_->analyze(false), DLA::DLAClassifier::EC_SUCCESS);
    return treeOf(classifier_->getResult());
  }
  std::unique_ptr<DLA::DLAClassifier> classifier_;
};

TEST_F(LayoutAnalysisTest, PageOfTextDrawingAndText) {
  ASSERT_TRUE(classifier_);
  EXPECT_EQ(add(horizontal(0, 0)), 0);
  EXPECT_EQ(add(horizontal(12, 0)), 1);    // a gap of 2 after stroke 0: continues its group
  EXPECT_EQ(add(vertical(50, -5)), 2);     // a drawing stroke
  EXPECT_EQ(add(horizontal(60, 0)), 3);    // text after a drawing always starts a group
  EXPECT_EQ(add(horizontal(200, 100)), 4); // far from stroke 3: a new group
  EXPECT_EQ(add(DLA::Stroke()), 5);        // no points: not analysed, listed with the non-text strokes
  EXPECT_EQ(add(horizontal(212, 100)), 6); // close to stroke 4, the last stroke with points
  const Tree expected = {{kOther, {2, 5}}, {kText, {0, 1}}, {kText, {3}}, {kText, {4, 6}}};
  EXPECT_EQ(analyzed(), expected);
}

TEST_F(LayoutAnalysisTest, SmallPages) {
  struct Row {
    const char* name;
    std::vector<DLA::Stroke> strokes;
    Tree tree;
  };
  const Row rows[] = {
      {"no strokes: nothing appended", {}, {}},
      {"one text stroke: an empty non-text group first", {horizontal(0, 0)}, {{kOther, {}}, {kText, {0}}}},
      {"all drawing", {vertical(0, 0), vertical(30, 0), vertical(60, 0)}, {{kOther, {0, 1, 2}}}},
      {"only strokes without points", {DLA::Stroke(), DLA::Stroke()}, {{kOther, {0, 1}}}},
      {"text, drawing, text: two groups even when close",
       {horizontal(0, 0), vertical(11, -10), horizontal(12, 0)},
       {{kOther, {1}}, {kText, {0}}, {kText, {2}}}},
      {"a far second stroke opens a group", {horizontal(0, 0), horizontal(0, 300)},
       {{kOther, {}}, {kText, {0}}, {kText, {1}}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    classifier_->reset(true);
    for (const DLA::Stroke& s : row.strokes) add(s);
    EXPECT_EQ(analyzed(), row.tree);
  }
}

TEST_F(LayoutAnalysisTest, IdsAndRepeatedAnalyses) {
  add(horizontal(0, 0));
  add(horizontal(12, 0));
  add(horizontal(24, 0));
  EXPECT_EQ(classifier_->removeStroke(1), 0);
  EXPECT_EQ(classifier_->removeStroke(42), 0) << "an unknown id is not an error";
  EXPECT_EQ(add(horizontal(36, 0)), 3) << "ids are not reused";
  // Ids in groups are the storage ids: 2 is too far from 0 to continue its group, 3 is close to 2.
  const Tree once = {{kOther, {}}, {kText, {0}}, {kText, {2, 3}}};
  EXPECT_EQ(analyzed(), once);
  Tree twice = once;
  twice.insert(twice.end(), once.begin(), once.end());
  EXPECT_EQ(analyzed(), twice) << "a second analysis appends after the first";

  const DLA::Group* root = classifier_->getResult();
  EXPECT_EQ(root->getChild(-1), nullptr);
  EXPECT_EQ(root->getChild(root->getChildCount()), nullptr);
  EXPECT_EQ(root->getChild(2)->getStroke(2), -1);
  EXPECT_EQ(root->getChild(1)->getStroke(-1), -1);

  classifier_->reset(false);
  EXPECT_EQ(classifier_->getResult(), root) << "the root view outlives resets";
  EXPECT_EQ(root->getChildCount(), 0);
  EXPECT_EQ(add(horizontal(0, 50)), 4) << "a partial reset keeps strokes and ids";
  classifier_->reset(true);
  EXPECT_EQ(add(horizontal(0, 50)), 0);
}

TEST(LayoutModelTest, UnusableModelsGiveNoClassifier) {
  const std::string model = layout_models::model();
  const std::string text = layout_models::textNetwork();
  std::string damaged = model;
  damaged[text.size() + 1] = 'x';  // the second network's tag
  struct Row {
    const char* name;
    std::string bytes;
  };
  const Row rows[] = {
      {"one network only", text},
      {"damaged second network", damaged},
      {"second network cut short", model.substr(0, model.size() - 3)},
      {"not a model", "hello"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(fromBytes(row.bytes), nullptr);
  }
  EXPECT_EQ(DLA::DLAClassifier::init(nullptr, 10), nullptr);
  const signed char byte = 's';
  EXPECT_EQ(DLA::DLAClassifier::init(&byte, 0), nullptr);
  EXPECT_NE(fromBytes(model + "trailing bytes are not read"), nullptr);
}

TEST(LayoutModelTest, FromFile) {
  // The file is read in blocks, and the reader seeks to check announced sizes against what is left:
  // the realistic model spans many blocks, so a misplaced block or seek shows as a short read or as
  // other weights than the same bytes give from memory.
  const std::string small = layout_models::model();
  const std::string realistic = layout_models::realisticModel();
  struct Row {
    const char* name;
    std::string bytes;
    bool loads;
  };
  const Row rows[] = {
      {"small model", small, true},
      {"model of many blocks", realistic, true},
      {"model of many blocks cut short", realistic.substr(0, realistic.size() - 1), false},
      {"empty file", "", false},
  };
  const std::string path = ::testing::TempDir() + "inkdoc_layout_model.sbf";
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    {
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out.write(row.bytes.data(), static_cast<std::streamsize>(row.bytes.size()));
    }
    std::unique_ptr<DLA::DLAClassifier> classifier(DLA::DLAClassifier::init(path));
    ASSERT_EQ(classifier != nullptr, row.loads);
    if (!row.loads) continue;
    std::unique_ptr<DLA::DLAClassifier> reference = fromBytes(row.bytes);
    for (DLA::DLAClassifier* c : {classifier.get(), reference.get()}) {
      for (float x : {0.0f, 12.0f, 30.0f, 44.0f}) c->addStroke(horizontal(x, 0));
      c->addStroke(vertical(60, -5));
      EXPECT_EQ(c->analyze(true), DLA::DLAClassifier::EC_SUCCESS);
    }
    EXPECT_EQ(treeOf(classifier->getResult()), treeOf(reference->getResult()));
  }
  std::remove(path.c_str());
  EXPECT_EQ(DLA::DLAClassifier::init(path), nullptr) << "a path that does not exist";
}

TEST(LayoutModelTest, AnswersDoNotDependOnThePagesAnalysedBefore) {
  // The networks' rows of a page stay in the classifier's work memory for the next analysis (the
  // realistic networks' rows of these pages are tens of kilobytes and more): a page analysed after a
  // larger or a smaller one must get the answer a fresh classifier gives it.
  const std::string model = layout_models::realisticModel();
  const auto page = [](int strokes, float shift) {
    std::vector<DLA::Stroke> p;
    for (int i = 0; i < strokes; ++i) {
      const float x = float(i % 20) * 14 + shift, y = float(i / 20) * 30;
      p.push_back(i % 7 == 3 ? vertical(x, y) : horizontal(x, y));
    }
    return p;
  };
  const std::vector<DLA::Stroke> large = page(600, 0), small = page(90, 3);
  const auto fresh = [&](const std::vector<DLA::Stroke>& strokes) {
    std::unique_ptr<DLA::DLAClassifier> c = fromBytes(model);
    for (const DLA::Stroke& s : strokes) c->addStroke(s);
    EXPECT_EQ(c->analyze(false), DLA::DLAClassifier::EC_SUCCESS);
    return treeOf(c->getResult());
  };
  const Tree largeAlone = fresh(large), smallAlone = fresh(small);
  std::unique_ptr<DLA::DLAClassifier> c = fromBytes(model);
  for (const auto* strokes : {&large, &small, &large, &small}) {
    c->reset(true);
    for (const DLA::Stroke& s : *strokes) c->addStroke(s);
    EXPECT_EQ(c->analyze(false), DLA::DLAClassifier::EC_SUCCESS);
    EXPECT_EQ(treeOf(c->getResult()), strokes == &large ? largeAlone : smallAlone) << strokes->size();
  }
}

TEST(LayoutModelTest, NetworksThatCannotTakeTheFeaturesFailTheAnalysis) {
  // Networks read fine on their own but expect rows of 3 values, not 16: the analysis fails and the
  // result is left as it was, instead of reading past the feature rows.
  snet::common::Matrix w(2, 3);
  w.assign(snet::common::Vector(3, 0.0f));
  const std::string narrow = snet::format::SbfWriter().dense(w, snet::common::Vector{0, 0}).network();
  auto classifier = fromBytes(narrow + narrow);
  ASSERT_NE(classifier, nullptr);
  classifier->addStroke(horizontal(0, 0));
  EXPECT_EQ(classifier->analyze(false), DLA::DLAClassifier::EC_FAIL);
  EXPECT_EQ(classifier->getResult()->getChildCount(), 0);
}

TEST(StrokeTest, AddXYStartsAFreshStroke) {
  DLA::Stroke s = stroke({1, 2}, {3, 4});
  const float pressure[] = {0.1f, 0.2f};
  const std::int64_t times[] = {100, 200};
  s.addPressuare(pressure);
  s.addTimeStamp(times);
  EXPECT_EQ(s.p().size(), 2u);
  EXPECT_EQ(s.tStamp()[1], 200);
  const float x[] = {5, 6, 7}, y[] = {8, 9, 10};
  s.addXY(x, y, 3);
  EXPECT_EQ(s.count(), 3u);
  EXPECT_TRUE(s.p().empty()) << "new points drop the old pressure";
  EXPECT_TRUE(s.tStamp().empty());
  s.clear();
  EXPECT_EQ(s.count(), 0u);
}

}  // namespace
