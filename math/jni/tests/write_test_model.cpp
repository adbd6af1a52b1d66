// Writes the test container as "hwr_equation.dat" into a directory, with "ink.txt": one line per
// sample, "<name>\t<expected candidate>\t<x y pairs as Java hands them, -1 ending a stroke>" (tabs
// between the fields, as a LaTeX may hold spaces; spaces between the numbers), and
// "formula.txt", lines of the same form for the tests on the assembled model container: "square", a
// handwritten "x^{2}+1" of the formula generator (glyph library, training allographs), and
// "school<seed>", the school formulas of seeds 3000001-3000010 drawn by held-out writers, each with
// its own seed, as the model tools draw and measure that set. They are taken by seed, not by how well
// they read.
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

// One sample line: its name, the expected candidate and the ink as Java hands it.
void writeSample(std::FILE* f, const std::string& name, const std::string& expected, const std::vector<uint16_t>& ink) {
  std::fprintf(f, "%s\t%s\t", name.c_str(), expected.c_str());
  for (int32_t v : hmc_test::javaInk(ink)) std::fprintf(f, "%d ", v);
  std::fprintf(f, "\n");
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
  for (const auto& s : samples) writeSample(f, s.name, s.expected, s.ink);
  if (std::fclose(f) != 0) return 1;
  hmc_test::Row tree = {hmc_test::scripted('x', hmc_test::text("2"), {})};
  for (const hmc_test::Item& i : hmc_test::text("+1")) tree.push_back(i);
  hmc_test::DrawOptions o;
  o.seed = 1;
  o.glyphs = hmc_test::GlyphSource::kLibraryTrain;
  const hmc_test::Formula formula = hmc_test::drawFormula(tree, o);
  f = std::fopen((dir + "formula.txt").c_str(), "w");
  if (f == nullptr) return 1;
  const auto line = [f](const std::string& name, const hmc_test::Formula& drawn) {
    writeSample(f, name, drawn.latex, drawn.ink());
  };
  line("square", formula);
  for (uint32_t seed = 3000001; seed <= 3000040; ++seed) {
    hmc_test::DrawOptions school;
    school.seed = seed;
    school.glyphs = hmc_test::GlyphSource::kWritersHeldOut;
    const hmc_test::Formula drawn = hmc_test::drawFormula(hmc_test::grammarFormula(seed, ink::FormulaFamily::School), school);
    // The model tools leave out a formula of more strokes than the engine takes; these forty must be
    // the forty they read.
    if (drawn.strokes.size() >= HMC_MAX_STROKES) {
      std::fprintf(stderr, "school formula %u has too many strokes: %s\n", seed, drawn.latex.c_str());
      return 1;
    }
    line("school" + std::to_string(seed), drawn);
  }
  return std::fclose(f) == 0 ? 0 : 1;
}
