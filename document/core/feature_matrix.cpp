#include "core/feature_matrix.h"

#include "core/features.h"
#include "core/geometry.h"

namespace Core {
namespace {

// Simplification tolerance, in the strokes' own coordinate units.
constexpr double kSimplifyEpsilon = 0.5;

}  // namespace

bool buildFeatureRows(const StrokeStorage& storage, FeatureExtractor& extractor, FeatureRows& out) {
  out.ids.clear();
  out.rowOf.clear();
  // Rows only for strokes with points: the features read first and last points.
  unsigned rows = 0;
  for (const auto& entry : storage) {
    out.ids.push_back(entry.first);
    out.rowOf.push_back(entry.second.count() == 0 ? -1 : static_cast<int>(rows++));
  }
  out.features = snet::common::Matrix();
  if (rows == 0) return true;

  // Priming with the first stroke pairs it with itself; every later one pairs with the one before.
  // The extractor keeps its own copies, so one simplified stroke at a time is enough: a page's worth
  // of them would be a few hundred kilobytes of small blocks made and freed on every analysis.
  extractor.clear();
  snet::common::Matrix features(rows, Features::kFeatureCount);
  std::vector<double> row;
  DLA::Stroke simplified;
  unsigned i = 0;
  for (const auto& entry : storage) {
    if (entry.second.count() == 0) continue;
    simplified = Common::reduceRDP(entry.second, kSimplifyEpsilon);
    if (i == 0) extractor.addStroke(simplified);
    extractor.addStroke(simplified);
    if (!extractor.calculate(row) || row.size() != Features::kFeatureCount) return false;
    for (unsigned j = 0; j < Features::kFeatureCount; ++j) features.at(i, j) = static_cast<float>(row[j]);
    ++i;
  }
  out.features = features;
  return true;
}

}  // namespace Core
