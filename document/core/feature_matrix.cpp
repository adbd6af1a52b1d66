#include "document/core/feature_matrix.h"

#include "document/core/features.h"
#include "document/core/geometry.h"

namespace Core {
namespace {

// Simplification tolerance, in the strokes' own coordinate units.
constexpr double kSimplifyEpsilon = 0.5;

}  // namespace

bool buildFeatureRows(const StrokeStorage& storage, FeatureExtractor& extractor, FeatureRows& out) {
  out.ids.clear();
  out.rowOf.clear();
  // Rows only for strokes with points: the features read first and last points.
  std::vector<DLA::Stroke> simplified;
  for (const auto& entry : storage) {
    out.ids.push_back(entry.first);
    if (entry.second.count() == 0) {
      out.rowOf.push_back(-1);
      continue;
    }
    out.rowOf.push_back(static_cast<int>(simplified.size()));
    simplified.push_back(Common::reduceRDP(entry.second, kSimplifyEpsilon));
  }
  out.features = snet::common::Matrix();
  if (simplified.empty()) return true;

  // Priming with the first stroke pairs it with itself; every later one pairs with the one before.
  extractor.clear();
  extractor.addStroke(simplified.front());
  snet::common::Matrix features(static_cast<unsigned>(simplified.size()), Features::kFeatureCount);
  std::vector<double> row;
  for (unsigned i = 0; i < simplified.size(); ++i) {
    extractor.addStroke(simplified[i]);
    if (!extractor.calculate(row) || row.size() != Features::kFeatureCount) return false;
    for (unsigned j = 0; j < Features::kFeatureCount; ++j) features.at(i, j) = static_cast<float>(row[j]);
  }
  out.features = features;
  return true;
}

}  // namespace Core
