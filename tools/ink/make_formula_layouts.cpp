// ink_formula_layouts: the formulas' LaTeX for hfmath_layout.js, and a check of its answer.
//   ink_formula_layouts latex <train|held-out> <count> [first seed]   lines "<family>:<seed>\t<LaTeX>"
//   ink_formula_layouts check <layout file>                           formulas whose leaves match
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>

#include "formula_grammar.h"
#include "formula_layout.h"

namespace {

int usage() {
  std::fprintf(stderr, "usage: ink_formula_layouts latex <train|held-out> <count> [first seed]\n"
                       "       ink_formula_layouts check <layout file>\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 4 && std::strcmp(argv[1], "latex") == 0) {
    const bool train = std::strcmp(argv[2], "train") == 0;
    const long count = std::atol(argv[3]);
    const uint64_t first = argc > 4 ? std::strtoull(argv[4], nullptr, 0) : 0;
    for (long i = 0; i < count; ++i) {
      const uint64_t seed = first + static_cast<uint64_t>(i);
      const ink::GeneratedFormula f =
          ink::generateFormula(train ? ink::FormulaFamily::Train : ink::FormulaFamily::HeldOut, seed);
      std::printf("%s:%llu\t%s\n", train ? "t" : "h", static_cast<unsigned long long>(seed),
                  ink::hfmathLatex(f.tree).c_str());
    }
    return 0;
  }
  if (argc == 3 && std::strcmp(argv[1], "check") == 0) {
    std::ifstream in(argv[2]);
    if (!in) return usage();
    long good = 0, bad = 0;
    for (const auto& [id, leaves] : ink::readLayouts(in)) {
      const ink::FormulaFamily family = id[0] == 't' ? ink::FormulaFamily::Train : ink::FormulaFamily::HeldOut;
      const ink::GeneratedFormula f = ink::generateFormula(family, std::strtoull(id.c_str() + 2, nullptr, 10));
      std::vector<ink::LayoutBox> boxes;
      std::string error;
      if (ink::placeSymbols(f.tree, leaves, &boxes, &error)) {
        ++good;
      } else {
        ++bad;
        if (bad <= 20) std::printf("%s %s: %s\n", id.c_str(), ink::hfmathLatex(f.tree).c_str(), error.c_str());
      }
    }
    std::printf("%ld formulas placed, %ld not\n", good, bad);
    return bad == 0 ? 0 : 1;
  }
  return usage();
}
