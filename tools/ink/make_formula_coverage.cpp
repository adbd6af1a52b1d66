// ink_formula_coverage [formulas] [seed] [family ...]: how often each math class is drawn in that
// many formulas of each family (train, held-out, school; all three by default): the classes the
// family writes that never occur (the status is 1 if any), the rarest, the ten commonest with their
// share of the symbols, a few examples, and how many formula trees with their truth are made a second
// (no layout, no ink). The train and held-out families write all 247 classes; the school family
// those of its templates.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "tools/ink/formula_grammar.h"

namespace {

std::string codeName(uint16_t code) {
  char buf[16];
  if (code > 0x20 && code < 0x7F)
    std::snprintf(buf, sizeof buf, "'%c'", static_cast<char>(code));
  else
    std::snprintf(buf, sizeof buf, "U+%04X", code);
  return buf;
}

}  // namespace

int main(int argc, char** argv) {
  const long n = argc > 1 ? std::atol(argv[1]) : 50000;
  const uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 0) : 1;
  std::vector<ink::FormulaFamily> families;
  for (int i = 3; i < argc; ++i) {
    ink::FormulaFamily f;
    if (!ink::parseFamily(argv[i], &f)) {
      std::fprintf(stderr, "usage: ink_formula_coverage [formulas] [seed] [train|held-out|school ...]\n");
      return 2;
    }
    families.push_back(f);
  }
  if (families.empty()) families = {ink::FormulaFamily::Train, ink::FormulaFamily::HeldOut, ink::FormulaFamily::School};
  int status = 0;
  for (ink::FormulaFamily family : families) {
    const std::vector<uint16_t>& used =
        family == ink::FormulaFamily::School ? ink::schoolClassCodes() : ink::mathClassCodes();
    std::map<uint16_t, long> counts;
    for (uint16_t c : used) counts[c] = 0;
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
    for (uint16_t c : used) order.push_back({counts[c], c});
    std::sort(order.begin(), order.end());
    std::printf("%s: %ld formulas, %ld symbols, %zu classes written, longest LaTeX %zu characters, %.0f formulas/s\n",
                ink::familyName(family), n, symbols, used.size(), longest, n / seconds);
    long missing = 0;
    for (const auto& [count, code] : order)
      if (count == 0) {
        std::printf("  never drawn: %s\n", codeName(code).c_str());
        ++missing;
      }
    // Classes drawn that the family is not meant to write.
    for (const auto& [code, count] : counts)
      if (count > 0 && std::find(used.begin(), used.end(), code) == used.end())
        std::printf("  drawn outside the family's classes: %s %ld\n", codeName(code).c_str(), count);
    std::printf("  rarest:");
    for (size_t k = 0; k < 8 && k < order.size(); ++k) std::printf(" %s %ld", codeName(order[k].second).c_str(), order[k].first);
    std::printf("\n  commonest (share of symbols):");
    for (size_t k = 0; k < 10 && k < order.size(); ++k) {
      const auto& [count, code] = order[order.size() - 1 - k];
      std::printf(" %s %.1f %%", codeName(code).c_str(), 100.0 * count / std::max(1L, symbols));
    }
    std::printf("\n");
    for (long i = 0; i < 6 && i < n; ++i) {
      const ink::GeneratedFormula f = ink::generateFormula(family, static_cast<uint64_t>(i) + seed * 1000003u);
      std::printf("  %-22s %s\n", f.templateName, f.truth.latex.c_str());
    }
    if (missing > 0) status = 1;
  }
  return status;
}
