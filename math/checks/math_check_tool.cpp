// Checks of the whole recognizer on generated ink (nothing here goes into a deliverable):
//   math_check_tool answers <container> <out.txt>
//       every value HmcRecog gives back for the 500 requests of answerSamples(), one line each, so
//       that two builds can be compared with cmp or diff
//   math_check_tool stability <container> [formula index ...]
//       each clean formula in its 320 drawings (40 pen speeds x 8 scales, sub-pixel offsets): how
//       often the commonest answer and the right answer come back, and every answer with its count;
//       then the Java tests' own "x^{2}+1" scaled and moved the same 320 ways
//   math_check_tool resampling <container> <scale> [formula index ...]
//       each clean formula's pen path read again at 40 point counts from 60 to 240 a stroke (the
//       shape fixed, only the sampling changed), at `scale` times the generator's 100-unit em: how
//       often the commonest and the right answer come back, and how many formulas give one answer in
//       at least 38 of the 40
//   math_check_tool resampling-detail <container> <scale> <formula index>
//       the samplings of one clean formula that do not read right: the point count a stroke and
//       everything HmcRecog gave back
//   math_check_tool detail <container> <formula index>
//       the drawings of one clean formula (index 20: the Java formula) that do not read right: the
//       drawing's number, pen step, scale and offset, and everything HmcRecog gave back
//   math_check_tool fences <container> <first> <count>
//       mixedFormula(first ... first + count - 1) recognized: answers whose \left and \right do
//       not pair up
// Every command also takes off=<rule> words (anywhere after the command): the added rules of structure
// analysis and tree refinement named so are off throughout, as rel_model_tool's measure has them.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "math/analysis/hmc_refine_switches.h"
#include "math/checks/recognition_checks.h"

namespace {

using hmc_checks::Recognizer;

int answers(Recognizer& r, const std::string& path) {
  std::FILE* out = std::fopen(path.c_str(), "w");
  if (out == nullptr) return 1;
  for (const hmc_checks::Sample& s : hmc_checks::answerSamples())
    std::fprintf(out, "%s\t%s\n", s.label.c_str(), hmc_checks::describe(r.recognize(s.ink)).c_str());
  return std::fclose(out) == 0 ? 0 : 1;
}

// Prints one formula's answers over its drawings; returns whether candidate 0 was right every time.
void summarize(const std::string& name, const std::string& right, const std::map<std::string, int>& seen, int drawings) {
  int most = 0;
  for (const auto& [answer, n] : seen) most = std::max(most, n);
  const auto found = seen.find(right);
  const int rightCount = found == seen.end() ? 0 : found->second;
  std::printf("%-34s same %5.1f %%  right %5.1f %%  (%d drawings)\n", name.c_str(), 100.0 * most / drawings,
              100.0 * rightCount / drawings, drawings);
  std::vector<std::pair<int, std::string>> byCount;
  for (const auto& [answer, n] : seen) byCount.push_back({n, answer});
  std::sort(byCount.rbegin(), byCount.rend());
  for (const auto& [n, answer] : byCount) std::printf("    %4d  %s\n", n, answer.c_str());
}

int stability(Recognizer& r, const std::vector<int>& chosen) {
  const std::vector<hmc_checks::CleanFormula>& formulas = hmc_checks::cleanFormulas();
  const std::vector<hmc_checks::Drawing> drawings = hmc_checks::stabilityDrawings();
  int held = 0;
  double sameSum = 0;
  for (size_t k = 0; k < formulas.size(); ++k) {
    if (!chosen.empty() && std::find(chosen.begin(), chosen.end(), static_cast<int>(k)) == chosen.end()) continue;
    std::map<std::string, int> seen;
    for (const hmc_checks::Drawing& d : drawings) ++seen[r.recognize(hmc_checks::drawClean(formulas[k], d)).first()];
    int most = 0;
    for (const auto& [answer, n] : seen) most = std::max(most, n);
    sameSum += static_cast<double>(most) / static_cast<double>(drawings.size());
    held += most * 100 >= 95 * static_cast<int>(drawings.size()) ? 1 : 0;
    summarize(std::to_string(k) + " " + formulas[k].latex, formulas[k].latex, seen, static_cast<int>(drawings.size()));
  }
  const std::vector<uint16_t> java = hmc_checks::javaFormulaInk();
  std::map<std::string, int> seen;
  for (const hmc_checks::Drawing& d : drawings) ++seen[r.recognize(hmc_checks::scaledInk(java, d.scale, d.dx, d.dy)).first()];
  summarize("java x^{2}+1 scaled", "x^{2}+1", seen, static_cast<int>(drawings.size()));
  const size_t measured = chosen.empty() ? formulas.size() : chosen.size();
  std::printf("formulas with the same answer in >= 95 %% of their drawings: %d of %zu; mean share %.1f %%\n", held,
              measured, 100.0 * sameSum / static_cast<double>(measured));
  return 0;
}

int resampling(Recognizer& r, double scale, const std::vector<int>& chosen) {
  const std::vector<hmc_checks::CleanFormula>& formulas = hmc_checks::cleanFormulas();
  const std::vector<int> counts = hmc_checks::resamplingCounts();
  int held = 0, measured = 0, rightSum = 0;
  for (size_t k = 0; k < formulas.size(); ++k) {
    if (!chosen.empty() && std::find(chosen.begin(), chosen.end(), static_cast<int>(k)) == chosen.end()) continue;
    std::map<std::string, int> seen;
    std::string order;  // the answers in point-count order, one letter each, so that flips show
    std::map<std::string, char> letter;
    for (int n : counts) {
      const std::string a = r.recognize(hmc_checks::resampledClean(formulas[k], n, scale)).first();
      ++seen[a];
      if (!letter.count(a)) letter[a] = static_cast<char>('A' + letter.size());
      order += letter[a];
    }
    int most = 0;
    for (const auto& [answer, n] : seen) most = std::max(most, n);
    held += most >= hmc_checks::kResamplingHeld ? 1 : 0;
    ++measured;
    const auto right = seen.find(formulas[k].latex);
    rightSum += right == seen.end() ? 0 : right->second;
    summarize(std::to_string(k) + " " + formulas[k].latex, formulas[k].latex, seen, static_cast<int>(counts.size()));
    std::printf("    by point count 60..240: %s\n", order.c_str());
  }
  std::printf("formulas with one answer in >= %d of %zu samplings: %d of %d; right %d of %d\n", hmc_checks::kResamplingHeld,
              counts.size(), held, measured, rightSum, measured * static_cast<int>(counts.size()));
  return 0;
}

int resamplingDetail(Recognizer& r, double scale, size_t k) {
  const hmc_checks::CleanFormula& f = hmc_checks::cleanFormulas().at(k);
  for (int n : hmc_checks::resamplingCounts()) {
    const Recognizer::Answer a = r.recognize(hmc_checks::resampledClean(f, n, scale));
    if (a.first() != f.latex) std::printf("%d points: %s\n", n, hmc_checks::describe(a).c_str());
  }
  return 0;
}

int detail(Recognizer& r, int k) {
  const std::vector<hmc_checks::Drawing> drawings = hmc_checks::stabilityDrawings();
  const bool java = k >= static_cast<int>(hmc_checks::cleanFormulas().size());
  const std::string right = java ? "x^{2}+1" : hmc_checks::cleanFormulas()[k].latex;
  for (size_t i = 0; i < drawings.size(); ++i) {
    const hmc_checks::Drawing& d = drawings[i];
    const std::vector<uint16_t> ink = java ? hmc_checks::scaledInk(hmc_checks::javaFormulaInk(), d.scale, d.dx, d.dy)
                                           : hmc_checks::drawClean(hmc_checks::cleanFormulas()[k], d);
    const Recognizer::Answer a = r.recognize(ink);
    if (a.first() == right) continue;
    std::printf("%zu step %.4f scale %.1f dx %.3f dy %.3f: %s\n", i, d.step, d.scale, d.dx, d.dy,
                hmc_checks::describe(a).c_str());
  }
  return 0;
}

int fences(Recognizer& r, uint32_t first, int count) {
  long unbalanced = 0, answered = 0;
  for (int k = 0; k < count; ++k) {
    const hmc_test::Formula f = hmc_checks::mixedFormula(first + static_cast<uint32_t>(k));
    if (f.strokes.empty() || f.strokes.size() >= HMC_MAX_STROKES) continue;
    const Recognizer::Answer a = r.recognize(f.ink());
    for (const std::u16string& c : a.candidates) {
      ++answered;
      std::string bytes;
      for (char16_t u : c) bytes += u < 0x100 ? static_cast<char>(u) : '?';
      if (hmc_checks::fencesBalanced(bytes)) continue;
      ++unbalanced;
      std::printf("%u\t%s\t%s\n", first + static_cast<uint32_t>(k), f.latex.c_str(), bytes.c_str());
    }
  }
  std::printf("%ld of %ld answers with unpaired \\left or \\right\n", unbalanced, answered);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const char* unknown = nullptr;
  if (!hmc_refine::takeAddedRulesOff(&argc, argv, &unknown)) {
    std::fprintf(stderr, "no added rule %s\n", unknown);
    return 2;
  }
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s answers|stability|resampling|detail|fences <container> ...\n", argv[0]);
    return 2;
  }
  const std::string command = argv[1];
  Recognizer r(argv[2]);
  if (!r.ready()) {
    std::fprintf(stderr, "the engine does not start on %s\n", argv[2]);
    return 1;
  }
  if (command == "answers" && argc == 4) return answers(r, argv[3]);
  if (command == "stability") {
    std::vector<int> chosen;
    for (int i = 3; i < argc; ++i) chosen.push_back(std::atoi(argv[i]));
    return stability(r, chosen);
  }
  if (command == "resampling" && argc >= 4) {
    std::vector<int> chosen;
    for (int i = 4; i < argc; ++i) chosen.push_back(std::atoi(argv[i]));
    return resampling(r, std::atof(argv[3]), chosen);
  }
  if (command == "resampling-detail" && argc == 5 && std::atoi(argv[4]) >= 0 &&
      std::atoi(argv[4]) < static_cast<int>(hmc_checks::cleanFormulas().size()))
    return resamplingDetail(r, std::atof(argv[3]), static_cast<size_t>(std::atoi(argv[4])));
  if (command == "detail" && argc == 4 && std::atoi(argv[3]) >= 0) return detail(r, std::atoi(argv[3]));
  if (command == "fences" && argc == 5)
    return fences(r, static_cast<uint32_t>(std::strtoul(argv[3], nullptr, 10)), std::atoi(argv[4]));
  std::fprintf(stderr, "unknown command or arguments\n");
  return 2;
}
