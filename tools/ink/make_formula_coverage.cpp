// ink_formula_coverage [formulas] [seed]: how often each math class is drawn in that many formulas of
// each template family, the rarest classes, a few examples, and how many formula trees with their truth are made a
// second (no layout, no ink).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "formula_grammar.h"

int main(int argc, char** argv) {
  const long n = argc > 1 ? std::atol(argv[1]) : 50000;
  const uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 0) : 1;
  int status = 0;
  for (ink::FormulaFamily family : {ink::FormulaFamily::Train, ink::FormulaFamily::HeldOut}) {
    std::map<uint16_t, long> counts;
    for (uint16_t c : ink::mathClassCodes()) counts[c] = 0;
    long symbols = 0;
    size_t longest = 0;
    const auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < n; ++i) {
      const ink::GeneratedFormula f = ink::generateFormula(family, static_cast<uint64_t>(i) + seed * 1000003u);
      for (const ink::TruthSymbol& s : f.truth.symbols) ++counts[s.glyph];
      symbols += static_cast<long>(f.truth.symbols.size());
      longest = std::max(longest, f.truth.latex.size());
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::vector<std::pair<long, uint16_t>> order;
    for (auto [code, count] : counts) order.push_back({count, code});
    std::sort(order.begin(), order.end());
    std::printf("%s: %ld formulas, %ld symbols, longest LaTeX %zu characters, %.0f formulas/s\n",
                family == ink::FormulaFamily::Train ? "train" : "held-out", n, symbols, longest, n / seconds);
    std::printf("  rarest:");
    for (size_t k = 0; k < 8 && k < order.size(); ++k) std::printf(" U+%04X %ld", order[k].second, order[k].first);
    std::printf("\n");
    for (long i = 0; i < 6 && i < n; ++i) {
      const ink::GeneratedFormula f = ink::generateFormula(family, static_cast<uint64_t>(i) + seed * 1000003u);
      std::printf("  %-22s %s\n", f.templateName, f.truth.latex.c_str());
    }
    if (order.front().first == 0) status = 1;
  }
  return status;
}
