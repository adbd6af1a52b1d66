// The document classifier's model reader on any bytes (two "sbf" networks in one stream), and on a
// model it accepted, a short page analysed, so that the weights it let through are used.
#include <cstdint>
#include <memory>

#include "document/core/stroke.h"
#include "document/dla/dla_classifier.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::unique_ptr<DLA::DLAClassifier> classifier(
      DLA::DLAClassifier::init(reinterpret_cast<const signed char*>(data), static_cast<unsigned>(size)));
  if (classifier == nullptr) return 0;
  // Two written words and a long line under them.
  const float strokes[][4] = {{10, 10, 40, 30}, {50, 12, 80, 28}, {5, 60, 300, 62}};
  for (const auto& s : strokes) {
    float x[8], y[8];
    int64_t t[8];
    for (int i = 0; i < 8; ++i) {
      x[i] = s[0] + (s[2] - s[0]) * static_cast<float>(i) / 7;
      y[i] = s[1] + (s[3] - s[1]) * static_cast<float>(i) / 7 + static_cast<float>(i % 2);
      t[i] = 1000 + 10 * i;
    }
    DLA::Stroke stroke;
    stroke.addXY(x, y, 8);
    stroke.addTimeStamp(t);
    classifier->addStroke(stroke);
  }
  classifier->analyze(true);
  classifier->getResult();
  return 0;
}
