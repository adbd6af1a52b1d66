// ink_formula_layouts: the formulas' LaTeX for hfmath_layout.js, and a check of its answer.
//   ink_formula_layouts latex <train|held-out|school> <count> [first seed]   lines "<t|h|s>:<seed>\t<LaTeX>"
//   ink_formula_layouts check <layout file>                           formulas whose leaves match
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>

#include "tools/ink/formula_grammar.h"
#include "tools/ink/formula_layout.h"

namespace {

int usage() {
  std::fprintf(stderr, "usage: ink_formula_layouts latex <train|held-out|school> <count> [first seed]\n"
                       "       ink_formula_layouts check <layout file>\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  ink::FormulaFamily family;
  // parseFamily comes last, so argv[2] is read only when present, and family is used only after it
  // has been filled in.
  if (argc >= 4 && std::strcmp(argv[1], "latex") == 0 && ink::parseFamily(argv[2], &family)) {
    const long count = std::atol(argv[3]);
    const uint64_t first = argc > 4 ? std::strtoull(argv[4], nullptr, 0) : 0;
    for (long i = 0; i < count; ++i) {
      // Seeds run on from the first: 10 with a count of 3 gives 10, 11 and 12. Family letter and
      // seed open each line, which is enough to generate the same formula again.
      const uint64_t seed = first + static_cast<uint64_t>(i);
      const ink::GeneratedFormula f = ink::generateFormula(family, seed);
      std::printf("%c:%llu\t%s\n", ink::familyLetter(family), static_cast<unsigned long long>(seed),
                  ink::hfmathLatex(f.tree).c_str());
    }
    return 0;
  }
  if (argc == 3 && std::strcmp(argv[1], "check") == 0) {
    std::ifstream in(argv[2]);
    // A file that cannot be opened ends with the usage text and status 2, apart from the 1 for
    // formulas not placed.
    if (!in) return usage();
    long bad = 0;
    std::string error;
    const long good = static_cast<long>(ink::readLaidOutFormulas(in, &bad, &error).size());
    // The message is printed only when some formula failed; the counts follow either way.
    if (bad > 0) std::printf("first not placed: %s\n", error.c_str());
    std::printf("%ld formulas placed, %ld not\n", good, bad);
    return bad == 0 ? 0 : 1;
  }
  return usage();
}
