// Writes the test container as "hwr_equation.dat" into a directory, with "ink.txt": one line per
// sample, "<name> <expected candidate> <x y pairs as Java hands them, -1 ending a stroke>", and
// "formula.txt", a line of the same form with a handwritten "x^{2}+1" of the formula generator (glyph
// library, training allographs) for the tests on the assembled model container.
#include <cstdio>
#include <string>
#include <vector>

#include "math/core/testing/formula_generator.h"
#include "math/interface/testing/test_model.h"

namespace {

std::vector<uint16_t> joined(std::vector<std::vector<uint16_t>> parts) {
  std::vector<uint16_t> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  out.push_back(0xFFFF);
  out.push_back(0xFFFF);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <directory/>\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  if (!hmc::writeContainerFile(dir + "hwr_equation.dat", hmc_test::testContainerBlocks())) return 1;
  // The plus of "2+3" has its upright written last, as in the engine's report test.
  const std::vector<uint16_t> plus = hmc_test::glyphInk('+', 2, 300, 330, 90, false);
  size_t split = 0;
  while (plus[split] != 0xFFFF) split += 2;
  const std::vector<uint16_t> crossbar(plus.begin(), plus.begin() + static_cast<long>(split + 2));
  const std::vector<uint16_t> upright(plus.begin() + static_cast<long>(split + 2), plus.end());
  const struct {
    const char* name;
    const char* expected;
    std::vector<uint16_t> ink;
  } samples[] = {
      {"two", "2", hmc_test::glyphInk('2', 1, 400, 300, 150)},
      {"plus", "2+3",
       joined({hmc_test::glyphInk('2', 1, 100, 300, 150, false), crossbar,
               hmc_test::glyphInk('3', 1, 500, 300, 150, false), upright})},
  };
  std::FILE* f = std::fopen((dir + "ink.txt").c_str(), "w");
  if (f == nullptr) return 1;
  for (const auto& s : samples) {
    std::fprintf(f, "%s %s", s.name, s.expected);
    for (int32_t v : hmc_test::javaInk(s.ink)) std::fprintf(f, " %d", v);
    std::fprintf(f, "\n");
  }
  if (std::fclose(f) != 0) return 1;
  hmc_test::Row tree = {hmc_test::scripted('x', hmc_test::text("2"), {})};
  for (const hmc_test::Item& i : hmc_test::text("+1")) tree.push_back(i);
  hmc_test::DrawOptions o;
  o.seed = 1;
  o.glyphs = hmc_test::GlyphSource::kLibraryTrain;
  const hmc_test::Formula formula = hmc_test::drawFormula(tree, o);
  f = std::fopen((dir + "formula.txt").c_str(), "w");
  if (f == nullptr) return 1;
  std::fprintf(f, "square %s", formula.latex.c_str());
  for (int32_t v : hmc_test::javaInk(formula.ink())) std::fprintf(f, " %d", v);
  std::fprintf(f, "\n");
  return std::fclose(f) == 0 ? 0 : 1;
}
