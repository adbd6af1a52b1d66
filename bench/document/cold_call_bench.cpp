// The analysis call of libinkdoc, first call in a fresh process against the warm ones (see
// cold_call.h): a classifier made from the shipped model file and a page of strokes added, then per
// call what a caller does to analyse the page again (reset of the result, analyze, the result tree
// walked).
//   taskset -c 7 build/release/bench/inkdoc_cold_call_bench
//   build/release/bench/inkdoc_cold_call_bench --digests   # 90 pages, to compare builds
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "cold_call.h"
#include "dla/dla_classifier.h"

namespace {

// Wavy strokes of 12 to 40 points along lines of a page, like written words, with a drawing (long
// strokes across the lines) every so often.
std::vector<DLA::Stroke> MakePage(unsigned strokes, std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> points(12, 40), drawing(0, 9);
  std::uniform_real_distribution<float> jitter(-3.0f, 3.0f);
  std::vector<DLA::Stroke> page;
  for (unsigned s = 0; s < strokes; ++s) {
    const float x0 = float(s % 25) * 40, y0 = float(s / 25) * 60;
    const bool wide = drawing(rng) == 0;
    const int n = wide ? 120 : points(rng);
    std::vector<float> x, y;
    for (int i = 0; i < n; ++i) {
      x.push_back(x0 + (wide ? 6.0f : 1.0f) * float(i) + jitter(rng));
      y.push_back(y0 + (wide ? 80.0f : 10.0f) * std::sin(float(i) * 0.7f) + jitter(rng));
    }
    DLA::Stroke stroke;
    stroke.addXY(x.data(), y.data(), unsigned(n));
    page.push_back(stroke);
  }
  return page;
}

std::uint64_t DigestGroup(const DLA::Group* g, std::uint64_t d) {
  const int head[2] = {g->getLabel(), g->getStrokeCount()};
  d = cold_call::Digest(head, sizeof head, d);
  for (int i = 0; i < head[1]; ++i) {
    const int id = g->getStroke(i);
    d = cold_call::Digest(&id, sizeof id, d);
  }
  for (int i = 0; i < g->getChildCount(); ++i) d = DigestGroup(g->getChild(i), d);
  return d;
}

struct Classifier {
  std::unique_ptr<DLA::DLAClassifier> classifier{DLA::DLAClassifier::init(std::string(INKDOC_LAYOUT_MODEL))};
  Classifier(unsigned strokes, std::uint32_t seed) {
    if (!classifier) std::abort();
    for (const DLA::Stroke& s : MakePage(strokes, seed)) classifier->addStroke(s);
  }
  std::uint64_t analyze() {
    classifier->reset(false);
    const int code = classifier->analyze(false);
    return DigestGroup(classifier->getResult(), cold_call::Digest(&code, sizeof code));
  }
};

cold_call::Case OnePage(const std::string& name, unsigned strokes) {
  return {name, [strokes] {
            auto c = std::make_shared<Classifier>(strokes, 5);
            return [c](int) { return c->analyze(); };
          }};
}

std::vector<cold_call::Case> Cases() {
  return {
      OnePage("page/100-strokes", 100),
      OnePage("page/500-strokes", 500),
      OnePage("page/2000-strokes", 2000),
      {"mixed/largest-first",
       [] {
         auto pages = std::make_shared<std::vector<std::unique_ptr<Classifier>>>();
         pages->push_back(std::make_unique<Classifier>(2000, 6));
         pages->push_back(std::make_unique<Classifier>(100, 7));
         pages->push_back(std::make_unique<Classifier>(500, 8));
         return [pages](int k) { return (*pages)[std::size_t(k) % pages->size()]->analyze(); };
       },
       false},
  };
}

void Digests(const std::function<void(const cold_call::DigestEntry&)>& report) {
  for (std::uint32_t seed = 1; seed <= 30; ++seed)
    for (unsigned strokes : {1u, 40u, 700u}) {
      Classifier c(strokes, seed);
      report({"page/" + std::to_string(seed) + "/" + std::to_string(strokes), c.analyze()});
    }
}

}  // namespace

int main(int argc, char** argv) { return cold_call::Main(argc, argv, Cases(), Digests); }
