// The recognizer with the committed models on generated ink: every answer's \left and \right pair up.
#include <gtest/gtest.h>

#include <string>

#include "recognition_checks.h"

namespace {

using hmc_checks::Recognizer;

Recognizer& recognizer() {
  static Recognizer r(HMC_MODEL_DIR "/hwr_equation.dat");
  return r;
}

TEST(FencesBalanced, TellsPairedFromUnpaired) {
  const struct {
    const char* latex;
    bool balanced;
  } cases[] = {
      {"\\left(x\\right)", true},
      {"\\left.x\\right)", true},
      {"\\left\\{x\\right\\}+\\{y\\}", true},
      {"\\left(\\begin{matrix} a & b \\end{matrix}\\right)", true},
      {"\\begin{equation}\\left\\{ x \\\\ \\right.\\end{equation}", true},
      {"\\leftarrow x\\rightarrow", true},
      {"x\\right)", false},
      {"\\left(x", false},
      {"\\frac{W+1\\right)}{2}", false},
      {"\\left(\\frac{x}{2\\right)}", false},  // paired across a group boundary
      {"\\sqrt{\\left(x}\\right)", false},
  };
  for (const auto& c : cases) EXPECT_EQ(hmc_checks::fencesBalanced(c.latex), c.balanced) << c.latex;
}

// 10,000 generated formulas of every family and style, in twenty shards of 500.
class FencesPaired : public testing::TestWithParam<int> {};

TEST_P(FencesPaired, InEveryAnswer) {
  Recognizer& r = recognizer();
  ASSERT_TRUE(r.ready());
  int answered = 0, fences = 0;
  for (int k = 0; k < 500; ++k) {
    const hmc_test::Formula f = hmc_checks::mixedFormula(static_cast<uint32_t>(GetParam() * 500 + k));
    if (f.strokes.empty() || f.strokes.size() >= HMC_MAX_STROKES) continue;
    const Recognizer::Answer a = r.recognize(f.ink());
    for (const std::u16string& c : a.candidates) {
      std::string bytes;
      for (char16_t u : c) bytes += u < 0x100 ? static_cast<char>(u) : '?';
      ++answered;
      fences += bytes.find("\\left") != std::string::npos ? 1 : 0;
      EXPECT_TRUE(hmc_checks::fencesBalanced(bytes)) << "formula " << GetParam() * 500 + k << ": " << f.latex
                                                      << " read as " << bytes;
    }
  }
  // Most formulas are answered, and fences occur among the answers.
  EXPECT_GT(answered, 450);
  EXPECT_GT(fences, 10);
}

INSTANTIATE_TEST_SUITE_P(Shards, FencesPaired, testing::Range(0, 20));

}  // namespace
