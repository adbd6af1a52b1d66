// The network input of a page: one row of the 16 stroke features per stroke that has points, in
// ascending id order. Analysis and the training-data tool both build it here, so a trained network
// sees exactly the rows the classifier will give it.
#ifndef DOCUMENT_CORE_FEATURE_MATRIX_H
#define DOCUMENT_CORE_FEATURE_MATRIX_H

#include <vector>

#include "document/core/feature_extractor.h"
#include "document/core/stroke_storage.h"
#include "document/snet/common/matrix.h"

namespace Core {

struct FeatureRows {
  std::vector<int> ids;      // every stored stroke's id, ascending
  std::vector<int> rowOf;    // per stroke: its row in features, or -1 for a stroke without points
  snet::common::Matrix features;  // one row per stroke with points; no rows when there is none
};

// Simplifies every stroke with points and pairs it with the one with points before it (the first
// with itself). False when the extractor refuses a row or gives a row that is not 16 values long.
bool buildFeatureRows(const StrokeStorage& storage, FeatureExtractor& extractor, FeatureRows& out);

}  // namespace Core

#endif  // DOCUMENT_CORE_FEATURE_MATRIX_H
