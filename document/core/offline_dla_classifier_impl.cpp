// Reading the two networks and grouping a page's strokes with them.
#include "core/offline_dla_classifier_impl.h"

#include <string>
#include <vector>

#include "core/features.h"
#include "core/geometry.h"
#include "snet/format/sbf_reader.h"

namespace Core {
namespace {

// Simplification tolerance, in the strokes' own coordinate units.
constexpr double kSimplifyEpsilon = 0.5;

std::shared_ptr<snet::Classifier> readClassifier(std::istream& in, unsigned targetClass) {
  std::string name;  // read and not needed
  std::shared_ptr<snet::layer::Layer> network;
  snet::format::SbfReader::ErrorCode error;
  if (!snet::format::SbfReader::read(in, name, network, error)) return nullptr;
  return std::make_shared<snet::Classifier>(network, targetClass);
}

}  // namespace

OfflineDLAClassifierImpl* OfflineDLAClassifierImpl::init(std::istream& in) {
  auto text = readClassifier(in, 0);
  auto grouping = readClassifier(in, 1);  // read even when the first failed
  if (!text || !grouping) return nullptr;
  return new OfflineDLAClassifierImpl(std::make_shared<OfflineFeatureExtractor>(), text, grouping);
}

int OfflineDLAClassifierImpl::analyze(bool) {
  if (storage_.size() == 0) return EC_SUCCESS;

  // Rows only for strokes with points: the features read first and last points.
  std::vector<int> ids;
  std::vector<bool> hasPoints;
  for (const auto& entry : storage_) {
    ids.push_back(entry.first);
    hasPoints.push_back(entry.second.count() > 0);
  }
  std::vector<DLA::Stroke> simplified;
  for (const auto& entry : storage_)
    if (entry.second.count() > 0) simplified.push_back(Common::reduceRDP(entry.second, kSimplifyEpsilon));

  std::vector<bool> text, continues;
  if (!simplified.empty()) {
    // Priming with the first stroke pairs it with itself; every later one pairs with the one before.
    extractor_->clear();
    extractor_->addStroke(simplified.front());
    snet::common::Matrix features(static_cast<unsigned>(simplified.size()), Features::kFeatureCount);
    std::vector<double> row;
    for (unsigned i = 0; i < simplified.size(); ++i) {
      extractor_->addStroke(simplified[i]);
      if (!extractor_->calculate(row) || row.size() != Features::kFeatureCount) return EC_FAIL;
      for (unsigned j = 0; j < Features::kFeatureCount; ++j) features.at(i, j) = static_cast<float>(row[j]);
    }
    text = textClassifier_->isTargetClass(features);
    continues = groupingClassifier_->isTargetClass(features);
    // A network that cannot take rows of 16 features gives no decisions at all.
    if (text.size() != simplified.size() || continues.size() != simplified.size()) return EC_FAIL;
  }

  auto nonText = std::make_shared<GroupImpl>();
  nonText->setLabel(DLA::Group::GT_NON_TEXT);
  root_.addChild(nonText);
  std::shared_ptr<GroupImpl> current;
  bool newGroup = true;
  std::size_t row = 0;
  for (std::size_t k = 0; k < ids.size(); ++k) {
    if (!hasPoints[k]) {
      nonText->addStrokeId(ids[k]);
      continue;
    }
    const std::size_t i = row++;
    if (!text[i]) {
      nonText->addStrokeId(ids[k]);
      newGroup = true;
      continue;
    }
    if (newGroup || !current || !continues[i]) {
      root_.addChild(current);
      current = std::make_shared<GroupImpl>();
      current->setLabel(DLA::Group::GT_TEXT);
    }
    current->addStrokeId(ids[k]);
    newGroup = false;
  }
  root_.addChild(current);
  return EC_SUCCESS;
}

}  // namespace Core
