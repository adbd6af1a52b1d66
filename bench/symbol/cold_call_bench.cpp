// The recognition call of libinksymbol, first call in a fresh process against the warm ones (see
// cold_call.h): a handle made and a generated page added stroke by stroke as Java does it, then per
// call the recognition native's work (sfinder_handle::Recog with the compiled-in model).
//   taskset -c 7 build/release/bench/symbol_cold_call_bench
//   build/release/bench/symbol_cold_call_bench --digests   # 120 pages, to compare builds
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "cold_call.h"
#include "jni/sfinder_handle.h"
#include "support/symbol_pages.h"

namespace {

// A handle holding the first `strokes` strokes of a generated page (fewer when the page has fewer).
struct Page {
  HWR::SFinderHandle* handle = HWR::sfinder_handle::Init();
  Page(std::uint32_t seed, int characters, std::size_t strokes) {
    symbol_pages::Page page = symbol_pages::makePage(seed, characters, true);
    if (page.strokes.size() > strokes) page.strokes.resize(strokes);
    if (handle == nullptr) std::abort();
    for (const auto& stroke : page.strokes) {
      const std::vector<std::int16_t> values = symbol_pages::javaStroke(stroke);
      const int n = static_cast<int>(values.size());
      if (HWR::sfinder_handle::AddStroke(handle, values.data(), n, n) != 0) std::abort();
    }
  }
  Page(const Page&) = delete;
  Page& operator=(const Page&) = delete;
  ~Page() { HWR::sfinder_handle::Close(static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(handle))); }

  // The recognition native's work; the digest of the codes and of the indexes a caller reads.
  std::uint64_t recognize() {
    std::u16string codes;
    if (!HWR::sfinder_handle::Recog(handle, codes)) std::abort();
    std::uint64_t d = cold_call::Digest(codes.data(), 2 * codes.size());
    for (int i = 0; i < HWR::SFinderHandle::kSymbols; ++i) {
      const int range[2] = {HWR::sfinder_handle::StartIndex(handle, i), HWR::sfinder_handle::EndIndex(handle, i)};
      d = cold_call::Digest(range, sizeof range, d);
    }
    return d;
  }
};

cold_call::Case OnePage(const std::string& name, std::uint32_t seed, int characters, std::size_t strokes) {
  return {name, [=] {
            auto page = std::make_shared<Page>(seed, characters, strokes);
            return [page](int) { return page->recognize(); };
          }};
}

std::vector<cold_call::Case> Cases() {
  return {
      OnePage("page/100-strokes", 11, 40, 100),
      OnePage("page/300-strokes", 11, 80, 300),
      OnePage("page/800-strokes", 11, 150, 800),
      {"mixed/largest-first",
       [] {
         auto pages = std::make_shared<std::vector<std::unique_ptr<Page>>>();
         pages->push_back(std::make_unique<Page>(11, 150, 800));
         pages->push_back(std::make_unique<Page>(12, 40, 100));
         pages->push_back(std::make_unique<Page>(13, 80, 300));
         return [pages](int k) { return (*pages)[std::size_t(k) % pages->size()]->recognize(); };
       },
       false},
  };
}

void Digests(const std::function<void(const cold_call::DigestEntry&)>& report) {
  for (std::uint32_t seed = 1; seed <= 40; ++seed)
    for (int characters : {10, 60, 150}) {
      Page page(seed, characters, 100000);
      report({"page/" + std::to_string(seed) + "/" + std::to_string(characters), page.recognize()});
    }
}

}  // namespace

int main(int argc, char** argv) { return cold_call::Main(argc, argv, Cases(), Digests); }
