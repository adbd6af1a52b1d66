// Turns the weights torch saved for the two layout networks into the "sbf" model stream.
#ifndef DOCUMENT_MODEL_LAYOUT_EXPORT_H
#define DOCUMENT_MODEL_LAYOUT_EXPORT_H

#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "document/snet/common/matrix.h"
#include "document/snet/layer/layer.h"

namespace layout_export {

// Reads the weights file of train_layout.py ("weights" command) and returns both networks, text
// then grouping, back to back. False, with the reason, when the file is short or inconsistent.
bool exportModel(std::istream& weights, std::string* stream, std::string* error);

// Reads the two networks back from a stream as the classifier does. False, with the reason, unless
// both read, each maps rows of 16 features to 2 scores, and nothing follows the second.
bool readBack(const std::string& stream, std::shared_ptr<snet::layer::Layer> networks[2], std::string* error);

// A page's feature rows with reference scores of the text and the grouping network (rows x 2 each).
struct GoldenPage {
  snet::common::Matrix features, text, grouping;
};
// "LGD1", u32 page count; per page u32 rows, then the features, text and grouping scores (float32).
void writeGoldens(std::ostream& out, const std::vector<GoldenPage>& pages);
bool readGoldens(std::istream& in, std::vector<GoldenPage>* pages);

}  // namespace layout_export

#endif  // DOCUMENT_MODEL_LAYOUT_EXPORT_H
