// The shape recognizer's recognize call, first call in a fresh process against the warm ones (see
// cold_call.h): scribble strokes and the 10-stroke drawing through one ShapeRecognizerV2 in C++, and
// the same scribbles through the natives from Java (a JVM per process, inkshapetest.ColdScribble:
// the stroke built through the natives and a recognizer made, untimed, then recognize timed).
//   taskset -c 6,7 build/release/bench/inkshape_cold_call_bench   # two cores: the JVM's compiler threads
//   build/release/bench/inkshape_cold_call_bench --digests   # the golden file's requests, to compare builds
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "cold_call.h"
#include "shape/geometry/recognition_context.h"
#include "shape/geometry/tests/scribble_strokes.h"
#include "shape/recognition/shape_recognizer.h"
#include "shape/recognition/tests/recognition_records.h"
#include "ten_stroke_drawing.h"

namespace {

using NRR::VectorPointFVectors;
using NRR::Recognition::RecognitionResult;

std::uint64_t DigestResults(const std::vector<RecognitionResult>& results, const VectorPointFVectors& strokes) {
  const std::string text = inkshape_test::writeResults(results, strokes);
  return cold_call::Digest(text.data(), text.size());
}

// The digest of a measured call's answer, taken after its timing (the text it writes is the
// benchmark's work, and at 10,000 points it runs to some 40 pages), and the answer then dropped as
// a caller drops it before the next stroke.
std::uint64_t DigestKept(std::vector<RecognitionResult>& kept, const VectorPointFVectors& strokes) {
  const std::uint64_t d = DigestResults(kept, strokes);
  kept = {};
  return d;
}

cold_call::Case Native(const std::string& name, std::function<VectorPointFVectors()> make) {
  return {name, [make] {
            auto strokes = std::make_shared<VectorPointFVectors>(make());
            auto recognizer = std::make_shared<NRR::Recognition::ShapeRecognizerV2>();
            auto kept = std::make_shared<std::vector<RecognitionResult>>();
            return cold_call::Call(
                [strokes, recognizer, kept](int) {
                  const NRR::Recognition::RecognitionContext context(160);
                  *kept = recognizer->recognize(*strokes, context);
                  return std::uint64_t(0);
                },
                [strokes, kept] { return DigestKept(*kept, *strokes); });
          }};
}

// The files the Java cases read, removed when the program ends.
std::vector<std::string>& TemporaryFiles() {
  static std::vector<std::string> files;
  return files;
}

// One stroke as little-endian float pairs in a temporary file; its path.
std::string WriteStroke(const NRR::PointFVector& stroke) {
  char path[] = "/tmp/inkshape-cold-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) std::abort();
  close(fd);
  std::ofstream out(path, std::ios::binary);
  for (const NRR::PointF& p : stroke) {
    out.write(reinterpret_cast<const char*>(&p.x), sizeof p.x);
    out.write(reinterpret_cast<const char*>(&p.y), sizeof p.y);
  }
  TemporaryFiles().push_back(path);
  return path;
}

cold_call::Case Java(const std::string& name, int points) {
  cold_call::Case c{name, nullptr};
  c.command = [points] {
    return std::vector<std::string>{JAVA_EXECUTABLE,
                                    "-Djava.library.path=" INKSHAPE_LIBRARY_DIR,
                                    "-cp",
                                    INKSHAPE_JAR,
                                    "inkshapetest.ColdScribble",
                                    WriteStroke(inkshape_test::randomPointScribble(1, points, 500)),
                                    std::to_string(cold_call::kCallsPerProcess)};
  };
  return c;
}

std::vector<cold_call::Case> Cases() {
  std::vector<cold_call::Case> cases;
  for (int n : {1000, 3000, 10000})
    cases.push_back(Native("scribble/" + std::to_string(n), [n] {
      return VectorPointFVectors{inkshape_test::randomPointScribble(1, n, 500)};
    }));
  cases.push_back(Native("zigzag/10000", [] {
    return VectorPointFVectors{inkshape_test::zigzagScribble(1, 10000, 600, 150, 4)};
  }));
  cases.push_back(Native("ten-stroke-drawing", [] { return inkshape_bench::tenStrokeDrawing(); }));
  cases.push_back({"mixed/largest-first",
                   [] {
                     auto inputs = std::make_shared<std::vector<VectorPointFVectors>>();
                     inputs->push_back({inkshape_test::randomPointScribble(1, 10000, 500)});
                     inputs->push_back(inkshape_bench::tenStrokeDrawing());
                     inputs->push_back({inkshape_test::zigzagScribble(1, 3000, 600, 150, 4)});
                     inputs->push_back({inkshape_test::randomPointScribble(2, 1000, 500)});
                     auto recognizer = std::make_shared<NRR::Recognition::ShapeRecognizerV2>();
                     auto kept = std::make_shared<std::vector<RecognitionResult>>();
                     auto last = std::make_shared<std::size_t>(0);
                     return cold_call::Call(
                         [inputs, recognizer, kept, last](int k) {
                           *last = std::size_t(k) % inputs->size();
                           const NRR::Recognition::RecognitionContext context(160);
                           *kept = recognizer->recognize((*inputs)[*last], context);
                           return std::uint64_t(0);
                         },
                         [inputs, kept, last] { return DigestKept(*kept, (*inputs)[*last]); });
                   },
                   false});
  for (int n : {1000, 3000, 10000}) cases.push_back(Java("java/scribble/" + std::to_string(n), n));
  return cases;
}

// Every request of the recognizer's golden file (the shape tests' drawings and 200 scribbles).
void Digests(const std::function<void(const cold_call::DigestEntry&)>& report) {
  std::ifstream in(INKSHAPE_RECOGNITION_GOLDEN);
  if (!in) std::abort();
  const NRR::Recognition::ShapeRecognizerV2 recognizer;
  inkshape_test::Drawing drawing;
  std::string header;
  for (int k = 0; inkshape_test::readRequest(in, drawing, header); ++k) {
    std::string answer;
    inkshape_test::readAnswer(in, answer);
    report({"request/" + std::to_string(k), DigestResults(recognizer.recognize(drawing.strokes, drawing.context()),
                                                          drawing.strokes)});
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int status = cold_call::Main(argc, argv, Cases(), Digests);
  for (const std::string& f : TemporaryFiles()) std::remove(f.c_str());
  return status;
}
