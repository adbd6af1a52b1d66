// The shape recognizer on strokes decoded from any bytes: a ppi, then strokes of points, where the
// point values may be anything a float can hold (NaN, infinities, huge and tiny values).
//   bytes 0-3: ppi (float); then per stroke: one byte n (points), then n pairs of floats.
// The decoding is bounded to 64 strokes of 255 points, the size of a drawing on one page.
#include <cstdint>
#include <cstring>

#include "shape/geometry/recognition_context.h"
#include "shape/recognition/shape_recognizer.h"

using NRR::PointF;
using NRR::PointFVector;
using NRR::VectorPointFVectors;
using NRR::Recognition::RecognitionContext;
using NRR::Recognition::ShapeRecognizerV2;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  size_t at = 0;
  auto takeFloat = [&](float& value) {
    if (size - at < 4) return false;
    std::memcpy(&value, data + at, 4);
    at += 4;
    return true;
  };
  float ppi = 160.0f;
  if (!takeFloat(ppi)) return 0;
  VectorPointFVectors strokes;
  while (at < size && strokes.size() < 64) {
    const unsigned n = data[at++];
    PointFVector stroke;
    for (unsigned i = 0; i < n; ++i) {
      float x, y;
      if (!takeFloat(x) || !takeFloat(y)) break;
      stroke.push_back(PointF(x, y));
    }
    strokes.push_back(stroke);
  }
  const ShapeRecognizerV2 recognizer;
  recognizer.recognize(strokes, RecognitionContext(ppi));
  return 0;
}
