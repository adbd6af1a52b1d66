// Reading the two networks and grouping a page's strokes with them.
#include "core/offline_dla_classifier_impl.h"

#include <string>
#include <vector>

#include "core/feature_matrix.h"
#include "snet/format/sbf_reader.h"

namespace Core {
namespace {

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
  const workmem::ScopedArena scope(&arena_);
  // Declared before the rows: it runs once they are gone, and what this analysis used beyond the
  // kept limit goes back.
  struct TrimOnReturn {
    workmem::WorkArena& arena;
    ~TrimOnReturn() { arena.trim(); }
  } trimOnReturn{arena_};

  FeatureRows rows;
  if (!buildFeatureRows(storage_, *extractor_, rows)) return EC_FAIL;
  std::vector<bool> text, continues;
  if (rows.features.rows() > 0) {
    text = textClassifier_->isTargetClass(rows.features);
    continues = groupingClassifier_->isTargetClass(rows.features);
    // A network that cannot take rows of 16 features gives no decisions at all.
    if (text.size() != rows.features.rows() || continues.size() != rows.features.rows()) return EC_FAIL;
  }

  auto nonText = std::make_shared<GroupImpl>();
  nonText->setLabel(DLA::Group::GT_NON_TEXT);
  root_.addChild(nonText);
  std::shared_ptr<GroupImpl> current;
  bool newGroup = true;
  for (std::size_t k = 0; k < rows.ids.size(); ++k) {
    const int i = rows.rowOf[k];
    // A stroke without points is no text and does not end the text group around it.
    if (i < 0) {
      nonText->addStrokeId(rows.ids[k]);
      continue;
    }
    if (!text[i]) {
      nonText->addStrokeId(rows.ids[k]);
      newGroup = true;
      continue;
    }
    if (newGroup || !current || !continues[i]) {
      root_.addChild(current);
      current = std::make_shared<GroupImpl>();
      current->setLabel(DLA::Group::GT_TEXT);
    }
    current->addStrokeId(rows.ids[k]);
    newGroup = false;
  }
  root_.addChild(current);
  return EC_SUCCESS;
}

}  // namespace Core
