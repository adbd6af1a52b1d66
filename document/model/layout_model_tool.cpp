// inkdoc_layout_model export <weights.bin> <out.sbf>
//   writes the model stream from the weights train_layout.py saved and reads it back.
// inkdoc_layout_model compare <model.sbf> <features dump> <torch scores> <goldens out>
//   runs both networks over every page of a dump (inkdoc_layout_dump features), compares the scores
//   with torch's (train_layout.py logits) and saves the first three pages with torch's scores.
// inkdoc_layout_model figures <model.sbf> <pages> <seed> <train|held-out|writer-train|writer-validation|writer-held-out|font-train|font-validation|real-train|real-validation> [hanzi dir] [formula layouts] [--neat]
//   classifies composed pages through the library and reports accuracy, groups and errors by kind;
//   notes pages are marked up (layout_pages::page) unless --neat.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "document/dla/dla_classifier.h"
#include "document/model/layout_export.h"
#include "document/model/layout_pages.h"

namespace {

using snet::common::Matrix;

// Reads the file in binary mode so the byte count is the stored one; compareCommand derives row
// counts from it. When the file cannot be opened, *bytes keeps its old content.
bool readFile(const std::string& path, std::string* bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  *bytes = s.str();
  return true;
}

// The stream is built and both networks are read back from it in memory before the output is
// opened, so weights that do not convert leave an existing file at outPath as it was.
int exportCommand(const char* weightsPath, const char* outPath) {
  std::ifstream weights(weightsPath, std::ios::binary);
  std::string stream, error;
  std::shared_ptr<snet::layer::Layer> networks[2];
  if (!weights || !layout_export::exportModel(weights, &stream, &error) ||
      !layout_export::readBack(stream, networks, &error)) {
    std::fprintf(stderr, "%s: %s\n", weightsPath, error.c_str());
    return 1;
  }
  std::ofstream out(outPath, std::ios::binary);
  if (!out.write(stream.data(), static_cast<std::streamsize>(stream.size()))) {
    std::fprintf(stderr, "cannot write %s\n", outPath);
    return 1;
  }
  std::printf("%s: %zu bytes, two networks read back\n", outPath, stream.size());
  return 0;
}

// One row of the features dump, copied in bulk from the file's bytes, so the order and types of
// the fields are the file format.
struct DumpRow {
  float features[16];
  int32_t page, line, item, text;
};
// 16 floats and 4 integers of 4 bytes each make 64 + 16 = 80. Padding or another field would shift
// every row after the first in compareCommand's memcpy.
static_assert(sizeof(DumpRow) == 80, "dump rows are 80 bytes");

// Returns 1 when an input cannot be used, a network cannot run or the goldens cannot be written, 3
// when the scores are too far apart and 0 otherwise. The goldens are written before that verdict,
// so they exist after a 3 too.
int compareCommand(const char* modelPath, const char* dumpPath, const char* scoresPath, const char* goldensPath) {
  std::string model, dump, scores, error;
  std::shared_ptr<snet::layer::Layer> networks[2];
  if (!readFile(modelPath, &model) || !layout_export::readBack(model, networks, &error)) {
    std::fprintf(stderr, "%s: %s\n", modelPath, error.c_str());
    return 1;
  }
  // Each row has two scores from each of two networks, 16 bytes in all: a dump of 10 rows takes
  // 800 bytes and needs a score file of exactly 160.
  if (!readFile(dumpPath, &dump) || !readFile(scoresPath, &scores) || dump.size() % sizeof(DumpRow) != 0 ||
      scores.size() != dump.size() / sizeof(DumpRow) * 2 * 2 * sizeof(float)) {
    std::fprintf(stderr, "the dump and the scores do not fit each other\n");
    return 1;
  }
  const size_t rows = dump.size() / sizeof(DumpRow);
  std::vector<DumpRow> all(rows);
  std::memcpy(all.data(), dump.data(), dump.size());
  std::vector<float> torch(rows * 4);
  std::memcpy(torch.data(), scores.data(), scores.size());

  double maxDiff[2] = {0, 0};
  long same[2] = {0, 0};
  std::vector<layout_export::GoldenPage> goldens;
  // A page is a run of neighbouring rows with the same page number, and each run is one call of
  // each network. A number that comes back after another page starts a new run. end moves at least
  // one row, because the row at start matches itself.
  for (size_t start = 0; start < rows;) {
    size_t end = start;
    while (end < rows && all[end].page == all[start].page) ++end;
    const unsigned n = static_cast<unsigned>(end - start);
    Matrix input(n, 16);
    for (unsigned i = 0; i < n; ++i) std::copy(all[start + i].features, all[start + i].features + 16, &input.at(i, 0));
    layout_export::GoldenPage golden;
    golden.features = input;
    for (int k = 0; k < 2; ++k) {
      Matrix output, reference(n, 2);
      // The shape is checked as well as the return value, since the loop below reads two scores
      // from each of n rows.
      if (!networks[k]->feedForward(input, output) || output.rows() != n || output.columns() != 2) {
        std::fprintf(stderr, "network %d cannot run\n", k + 1);
        return 1;
      }
      for (unsigned i = 0; i < n; ++i) {
        // The score file holds all rows of the first network, then all rows of the second. With
        // 100 rows, row 5 of the second network starts at 1 * 100 * 2 + 5 * 2 = 210.
        const float* t = &torch[static_cast<size_t>(k) * rows * 2 + (start + i) * 2];
        reference.at(i, 0) = t[0];
        reference.at(i, 1) = t[1];
        for (int c = 0; c < 2; ++c) maxDiff[k] = std::max(maxDiff[k], double(std::fabs(output.at(i, c) - t[c])));
        // Equal scores count as class 0 on both sides, because both comparisons are strict.
        same[k] += (output.at(i, 1) > output.at(i, 0)) == (t[1] > t[0]);
      }
      (k == 0 ? golden.text : golden.grouping) = reference;
    }
    if (goldens.size() < 3) goldens.push_back(golden);
    start = end;
  }
  std::ofstream out(goldensPath, std::ios::binary);
  layout_export::writeGoldens(out, goldens);
  // Flushing first brings out errors of writes that were still buffered.
  if (!out.flush()) {
    std::fprintf(stderr, "cannot write %s\n", goldensPath);
    return 1;
  }
  for (int k = 0; k < 2; ++k)
    std::printf("network %d: %zu rows, largest difference from torch %.3g, same arg-max %.5f\n", k + 1, rows,
                maxDiff[k], double(same[k]) / double(rows));
  return maxDiff[0] <= 1e-4 && maxDiff[1] <= 1e-4 ? 0 : 3;
}

int figuresCommand(int argc, char** argv) {
  // The flag is taken before the other arguments are read, because those are told apart by
  // position and argc alone.
  const bool neat = ink::takeFlag(argc, argv, "--neat");
  const int pages = std::atoi(argv[3]);
  // Base 0 accepts decimal, 0x and leading-zero octal seeds: 0x10 is 16 and 010 is 8.
  uint64_t seed = std::strtoull(argv[4], nullptr, 0), stream = 0;
  ink::Style style = ink::Style::Train;
  if (!layout_pages::parsePageStyle(argv[5], &style, &stream)) {
    std::fprintf(stderr, "the style is train, held-out, writer-train, writer-validation, writer-held-out, real-train or real-validation (notes pages)\n");
    return 2;
  }
  // Gives a style that shares its drawing rules with another one pages of its own; a stream of 0
  // leaves the seed as typed.
  seed ^= stream;
  std::string error;
  const auto sources = layout_pages::loadSources(argc > 6 ? argv[6] : "tools/ink/data/hanzi", argc > 7 ? argv[7] : "", &error);
  std::unique_ptr<DLA::DLAClassifier> classifier(DLA::DLAClassifier::init(argv[2]));
  // addRealHands comes last because it dereferences sources, which the first test has shown to be
  // non-null.
  if (!sources || !classifier || !layout_pages::addRealHands(argv[5], sources.get(), &error)) {
    // init fills no error text, so a missing classifier gets its own message; the other failures
    // report through error.
    std::fprintf(stderr, "%s\n", sources && !classifier ? "the model does not load" : error.c_str());
    return 1;
  }
  layout_pages::Figures figures;
  for (int k = 0; k < pages; ++k) {
    const ink::Page page = layout_pages::page(*sources, style, seed, static_cast<uint64_t>(k), neat);
    layout_pages::Result result;
    // One failed page ends the run without a report, so printed figures cover all the pages asked
    // for.
    if (!layout_pages::analyse(*classifier, page, &result)) {
      std::fprintf(stderr, "page %d: analysis failed\n", k);
      return 1;
    }
    figures.add(layout_pages::truth(page), result);
  }
  std::printf("%d pages\n%s", pages, figures.report().c_str());
  return 0;
}

}  // namespace

// argc counts the program name, so export takes exactly two arguments after its command and
// compare exactly four. Other calls print the usage and return 2.
int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "export") == 0) return exportCommand(argv[2], argv[3]);
  if (argc == 6 && std::strcmp(argv[1], "compare") == 0) return compareCommand(argv[2], argv[3], argv[4], argv[5]);
  if (argc >= 6 && std::strcmp(argv[1], "figures") == 0) return figuresCommand(argc, argv);
  std::fprintf(stderr,
               "usage: inkdoc_layout_model export <weights> <out.sbf>\n"
               "       inkdoc_layout_model compare <model.sbf> <features dump> <torch scores> <goldens out>\n"
               "       inkdoc_layout_model figures <model.sbf> <pages> <seed> <train|held-out|writer-train|writer-validation|writer-held-out|font-train|font-validation|real-train|real-validation> [hanzi dir] [formula layouts] [--neat]\n");
  return 2;
}
