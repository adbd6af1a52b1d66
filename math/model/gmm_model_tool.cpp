// gmm_model_tool: the symbol GMM's training data, block and figures.
//   dump <library> <dbn> <split> <first> <count> <out>   groups of formulas [first, first + count)
//   write <arrays> <block>                               the block from the fitted arrays
//   eval <library> <dbn> <block> <split> <first> <count> segmentation figures
// Splits are train, validation and held-out, with ",school", one of ",writers", ",real" (real hands:
// `--unipen=<dir>` anywhere names the collection's folder, else $INK_UNIPEN_DIR) or ",fonts"
// (handwriting fonts of scripts/setup-training), and ",dense" (each formula read again by a dense pen). A dump is a run of
// 94-byte records: the 46 scored raw features (i16), the label (1 symbol, 0 not) and the group's
// stroke count. The arrays file holds f32
// values: the 46 feature means, the 46 feature scales, then per set (non-symbols, then symbols) the
// component count and, per component, its weight term, norm term, 46 means and 46 precisions.
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tools/ink/real_chars.h"
#include "math/model/char_eval.h"
#include "math/model/gmm_groups.h"
#include "math/core/writer/hmc_gmm_writer.h"
#include "tools/ink/writer.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: gmm_model_tool dump <library> <dbn> <split> <first> <count> <out>\n"
               "       gmm_model_tool write <arrays> <block>\n"
               "       gmm_model_tool eval <library> <dbn> <block> <split> <first> <count>\n");
  return 2;
}

// A font split needs its fonts installed, or its formulas would quietly be library forms.
bool fontsReady(const gmm_model::Split& split) {
  return !split.fonts || mhw_model::fontsInstalled(split.part == gmm_model::SplitPart::kTrain);
}

bool readArrays(const std::string& path, hmc::GmmModel* m) {
  std::ifstream in(path, std::ios::binary);
  std::vector<float> v;
  float x;
  while (in.read(reinterpret_cast<char*>(&x), sizeof x)) v.push_back(x);
  size_t at = 0;
  auto take = [&](float* out, size_t n) {
    if (at + n > v.size()) return false;
    for (size_t k = 0; k < n; ++k) out[k] = v[at + k];
    at += n;
    return true;
  };
  if (!take(m->featureMean.data(), hmc::kGmmFeatures) || !take(m->featureScale.data(), hmc::kGmmFeatures)) return false;
  for (auto* set : {&m->nonSymbols, &m->symbols}) {
    float count = 0;
    if (!take(&count, 1) || count < 1 || count > HMC_GMM_COMPONENTS) return false;
    set->resize(static_cast<size_t>(count));
    for (hmc::GmmComponent& c : *set)
      if (!take(&c.weightTerm, 1) || !take(&c.normTerm, 1) || !take(c.mean.data(), hmc::kGmmFeatures) ||
          !take(c.precision.data(), hmc::kGmmFeatures))
        return false;
  }
  return at == v.size();
}

}  // namespace

int main(int argc, char** argv) {
  argc = ink::takeUnipenArgument(argc, argv);  // --unipen=<dir> may stand anywhere
  if (argc < 2) return usage();
  const std::string command = argv[1];
  gmm_model::Split split;
  if (command == "dump" && argc == 8 && gmm_model::parseSplit(argv[4], &split)) {
    if (!fontsReady(split)) return 1;
    gmm_model::Engine e(argv[2], argv[3]);
    int formulas = 0;
    const std::vector<gmm_model::GroupRecord> groups =
        gmm_model::dumpGroups(e.engine, split, static_cast<uint32_t>(std::atol(argv[5])),
                              static_cast<uint32_t>(std::atol(argv[6])), &formulas);
    std::ofstream out(argv[7], std::ios::binary);
    out.write(reinterpret_cast<const char*>(groups.data()),
              static_cast<std::streamsize>(groups.size() * sizeof(gmm_model::GroupRecord)));
    if (!out) return std::fprintf(stderr, "cannot write %s\n", argv[7]), 1;
    size_t symbols = 0;
    for (const auto& g : groups) symbols += g.label;
    std::printf("%d formulas, %zu groups, %zu symbols\n", formulas, groups.size(), symbols);
    return 0;
  }
  if (command == "write" && argc == 4) {
    hmc::GmmModel m;
    if (!readArrays(argv[2], &m)) return std::fprintf(stderr, "bad arrays file %s\n", argv[2]), 1;
    const std::vector<uint32_t> block = hmc::writeGmmBlock(m);
    std::ofstream out(argv[3], std::ios::binary);
    out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size() * 4));
    if (!out) return std::fprintf(stderr, "cannot write %s\n", argv[3]), 1;
    std::printf("%zu bytes, %zu + %zu components\n", block.size() * 4, m.nonSymbols.size(), m.symbols.size());
    return 0;
  }
  if (command == "eval" && argc == 8 && gmm_model::parseSplit(argv[5], &split)) {
    if (!fontsReady(split)) return 1;
    std::vector<uint32_t> block = mhw_model::readBlock(argv[4]);
    if (block.size() * 4 != HMC_GMM_BLOCK_BYTES) return std::fprintf(stderr, "%s is no GMM block\n", argv[4]), 1;
    gmm_model::Engine e(argv[2], argv[3], std::move(block));
    const gmm_model::SegFigures m = gmm_model::measure(e.engine, split, static_cast<uint32_t>(std::atol(argv[6])),
                                                       static_cast<uint32_t>(std::atol(argv[7])));
    std::printf("formulas %d (truth not reachable %d)\n", m.formulas, m.unreachable);
    std::printf("truth first %.2f %%, among kept %.2f %%\n", m.share(m.first), m.share(m.kept));
    std::printf("group precision %.2f %%, recall %.2f %%\n",
                m.foundGroups > 0 ? 100.0 * m.rightGroups / m.foundGroups : 0.0,
                m.trueGroups > 0 ? 100.0 * m.rightGroups / m.trueGroups : 0.0);
    return 0;
  }
  return usage();
}
