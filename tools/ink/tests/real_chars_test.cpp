// Real writers' characters: the labels' classes, the records as read from the shared collection
// (labels, stroke counts, the y axis turned down), the split by whole sites, the glyphs they become,
// and the pen that draws them again whatever the tablet sampled.
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

#include "test_library.h"
#include "tools/ink/real_chars.h"

namespace ink {
namespace {

TEST(RealCharsTest, LabelsMapToTheRecognizersClasses) {
  const struct {
    const char* label;
    uint16_t code;
  } kCases[] = {
      {"0", '0'},   {"9", '9'},   {"A", 'A'},   {"z", 'z'},  {"+", '+'},   {"~", '~'}, {"|", '|'},
      {"\\\\", '\\'},  // the release escapes the backslash
      {"\\\"", 0},     // and the double quote, which no recognizer knows
      {"^", 0},     {"_", 0},     {"`", 0},     {"ab", 0},   {"", 0},
  };
  for (const auto& c : kCases) EXPECT_EQ(realLabelCode(c.label), c.code) << c.label;
  RealCategory category;
  ASSERT_TRUE(realCategoryOf('7', &category));
  EXPECT_EQ(category, RealCategory::Digit);
  ASSERT_TRUE(realCategoryOf('Q', &category));
  EXPECT_EQ(category, RealCategory::Upper);
  ASSERT_TRUE(realCategoryOf('q', &category));
  EXPECT_EQ(category, RealCategory::Lower);
  ASSERT_TRUE(realCategoryOf('@', &category));
  EXPECT_EQ(category, RealCategory::Symbol);
  EXPECT_FALSE(realCategoryOf(0x03B1, &category));  // alpha: not in the release
  EXPECT_FALSE(realCategoryOf('"', &category));
}

TEST(RealCharsTest, AMissingFolderIsAnError) {
  std::string error;
  EXPECT_FALSE(readRealChars("/nonexistent/unipen", RealSplit::All, &error));
  EXPECT_NE(error.find("unipen_1a"), std::string::npos) << error;
}

// A folder of the collection's four files with records made up here.
class MadeUpCollection {
 public:
  MadeUpCollection() : dir_(std::filesystem::temp_directory_path() / ("real-chars-test-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(dir_);
    for (const char* c : {"1a", "1b", "1c", "1d"}) write(c, "");
  }
  ~MadeUpCollection() { std::filesystem::remove_all(dir_); }
  void write(const std::string& category, const std::string& lines) {
    gzFile f = gzopen((dir_ / ("unipen_" + category + ".jsonl.gz")).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    gzwrite(f, lines.data(), static_cast<unsigned>(lines.size()));
    gzclose(f);
  }
  std::string dir() const { return dir_.string(); }

 private:
  std::filesystem::path dir_;
};

TEST(RealCharsTest, RecordsAreReadTurnedAndSplitBySite) {
  MadeUpCollection c;
  // A 7 from the top left (y up: the top is the larger y), its bar then its stem; a backslash; a
  // caret (no class); a record whose only stroke has no point; one of a validation site.
  c.write("1a",
          R"({"label":"7","cat":"1a","site":"S02","writer":"S02-W0001","quality":"OK","strokes":[[[0,20,20],[40,40,40]],[[20,20,10],[40,40,0]]]})"
          "\n"
          R"({"label":"1","cat":"1a","site":"S07","writer":"S07-W0003","quality":"?","strokes":[[[5,5],[0,30]]]})"
          "\n");
  c.write("1d",
          R"({"strokes":[[[0,10],[10,0]]],"label":"\\","cat":"1d","site":"S02","writer":"S02-W0002","quality":"?"})"
          "\n"
          R"({"label":"^","cat":"1d","site":"S02","writer":"S02-W0002","quality":"?","strokes":[[[0,5,10],[0,5,0]]]})"
          "\n"
          R"({"label":"+","cat":"1d","site":"S02","writer":"S02-W0002","quality":"?","strokes":[[[],[]]]})"
          "\n");
  std::string error;
  const auto all = readRealChars(c.dir(), RealSplit::All, &error);
  ASSERT_TRUE(all) << error;
  EXPECT_EQ(all->records, 5);
  EXPECT_EQ(all->unmappedLabel, 1);
  EXPECT_EQ(all->empty, 1);
  ASSERT_EQ(all->chars.size(), 3u);
  const RealChar& seven = all->chars[0];
  EXPECT_EQ(seven.code, '7');
  EXPECT_EQ(seven.category, RealCategory::Digit);
  EXPECT_EQ(seven.site, 2);
  EXPECT_TRUE(seven.markedGood);
  EXPECT_EQ(all->writers[seven.writer], "S02-W0001");
  // Longer side 40 units: the unit is 1/40; the repeated points are dropped (and counted as recorded).
  EXPECT_EQ(seven.recorded, 6u);
  EXPECT_FLOAT_EQ(seven.unit, 1.0f / 40);
  EXPECT_FLOAT_EQ(seven.width, 0.5f);
  EXPECT_FLOAT_EQ(seven.height, 1.0f);
  ASSERT_EQ(seven.strokes.size(), 2u);
  ASSERT_EQ(seven.strokes[0].size(), 2u);
  ASSERT_EQ(seven.strokes[1].size(), 2u);
  // y turned down: the bar at the top (0), the stem ending at the foot (1).
  EXPECT_FLOAT_EQ(seven.strokes[0][0].x, 0.0f);
  EXPECT_FLOAT_EQ(seven.strokes[0][0].y, 0.0f);
  EXPECT_FLOAT_EQ(seven.strokes[0][1].x, 0.5f);
  EXPECT_FLOAT_EQ(seven.strokes[1][1].x, 0.25f);
  EXPECT_FLOAT_EQ(seven.strokes[1][1].y, 1.0f);
  const RealChar& backslash = all->chars[2];
  EXPECT_EQ(backslash.code, '\\');
  EXPECT_EQ(backslash.category, RealCategory::Symbol);
  // From the top left down to the right once y is turned.
  EXPECT_LT(backslash.strokes[0].front().y, backslash.strokes[0].back().y);
  EXPECT_LT(backslash.strokes[0].front().x, backslash.strokes[0].back().x);

  const auto train = readRealChars(c.dir(), RealSplit::Train, &error);
  const auto validation = readRealChars(c.dir(), RealSplit::Validation, &error);
  ASSERT_TRUE(train && validation) << error;
  ASSERT_EQ(validation->chars.size(), 1u);
  EXPECT_EQ(validation->chars[0].site, 7);
  EXPECT_EQ(train->chars.size(), 2u);
  for (const RealChar& ch : train->chars) EXPECT_NE(ch.site, 7);
}

TEST(RealCharsTest, ABrokenRecordIsAnErrorWithItsLine) {
  const struct {
    const char* line;
    const char* why;
  } kCases[] = {
      {R"({"label":"1","cat":"1a","site":"S02","writer":"W","strokes":[[[1,2],[3]]]})", "x and y of different lengths"},
      {R"({"label":"1","cat":"1a","site":"S02","writer":"W","strokes":[[[1,2],[3,"a"]]]})", "a coordinate not a number"},
      {R"({"label":"1","cat":"1a","site":"S02","writer":"W","strokes":[[[1,2],[3,1e300]]]})", "a coordinate out of range"},
      {R"({"label":"1","cat":"1a","site":"S02","writer":"W","strokes":[[[1,2],[3,4])", "cut short"},
      {R"({"label":"1","cat":"1a","writer":"W","strokes":[[[1],[3]]]})", "no site"},
      {R"({"label":"1","cat":"1a","site":"X02","writer":"W","strokes":[[[1],[3]]]})", "a site not S and a number"},
      {R"({"label":1,"cat":"1a","site":"S02","writer":"W","strokes":[[[1],[3]]]})", "a label not a string"},
      {R"(["label","1"])", "not an object"},
      {R"({"label":"1","site":"S02","writer":"W","strokes":[[[1],[3]]]} trailing)", "text after the record"},
      {R"([[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]])", "nested too deep"},
  };
  for (const auto& k : kCases) {
    MadeUpCollection c;
    c.write("1b", std::string(R"({"label":"A","cat":"1b","site":"S02","writer":"W","strokes":[[[0,1],[0,1]]]})") + "\n" +
                      k.line + "\n");
    std::string error;
    EXPECT_FALSE(readRealChars(c.dir(), RealSplit::All, &error)) << k.why;
    EXPECT_NE(error.find("unipen_1b.jsonl.gz:2"), std::string::npos) << k.why << ": " << error;
  }
}

// The shared collection beside the repository, read once per split.
const RealCharSet* shared(RealSplit split) {
  static std::optional<RealCharSet> sets[3];  // by RealSplit
  static bool tried[3] = {};
  const int i = static_cast<int>(split);
  if (!tried[i]) {
    tried[i] = true;
    std::string error;
    sets[i] = readRealChars(realCharsDir(INK_UNIPEN_DIR), split, &error);
    if (!sets[i]) ADD_FAILURE() << error;
  }
  return sets[i] ? &*sets[i] : nullptr;
}

TEST(RealCharsTest, ToolSwitchesAreTakenWhereverTheyStand) {
  // Rows: the arguments, whether --neat is among them, what is left. argv[0] is the program's name
  // and stays even when it reads like the switch.
  const struct {
    std::vector<std::string> args;
    bool seen;
    std::vector<std::string> left;
  } kCases[] = {
      {{"tool", "evaluate", "--neat", "7"}, true, {"tool", "evaluate", "7"}},
      {{"tool", "--neat", "a", "--neat"}, true, {"tool", "a"}},  // every copy goes
      {{"tool", "a", "--neater", "b"}, false, {"tool", "a", "--neater", "b"}},
      {{"--neat", "a"}, false, {"--neat", "a"}},
      {{"tool"}, false, {"tool"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    std::vector<std::string> words = c.args;
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    int argc = static_cast<int>(argv.size());
    EXPECT_EQ(takeFlag(argc, argv.data(), "--neat"), c.seen);
    EXPECT_EQ(std::vector<std::string>(argv.begin(), argv.begin() + argc), c.left);
  }
}

TEST(RealCharsTest, AWritersCharactersOfAClassComeInTheSetsOrder) {
  // Two writers' characters interleaved, classes out of order: (writer, code) of each in the set.
  RealCharSet set;
  set.writers = {"S01-W0001", "S01-W0002"};
  const std::pair<uint32_t, uint16_t> kChars[] = {{0, 'b'}, {1, 'a'}, {0, 'a'}, {0, 'b'}, {1, 'b'}, {0, 'a'}, {0, 'c'}};
  for (const auto& [writer, code] : kChars) {
    RealChar c{};
    c.code = code;
    c.writer = writer;
    set.chars.push_back(c);
  }
  const RealCharIndex index(set);
  const struct {
    uint32_t writer;
    uint16_t code;
    std::vector<uint32_t> indexes;
  } kCases[] = {
      {0, 'a', {2, 5}}, {0, 'b', {0, 3}}, {0, 'c', {6}}, {1, 'a', {1}}, {1, 'b', {4}},
      {1, 'c', {}},  // a class the writer never wrote
      {0, 'z', {}},  // a class nobody wrote
      {2, 'a', {}},  // no such writer
  };
  for (const auto& c : kCases) {
    const RealCharIndex::Indexes mine = index.ofWriter(c.writer, c.code);
    EXPECT_EQ(std::vector<uint32_t>(mine.begin(), mine.end()), c.indexes) << c.writer << " " << char(c.code);
    EXPECT_EQ(mine.empty(), c.indexes.empty());
  }
}

TEST(RealCharsTest, OnlyTheRealPageStylesReadHands) {
  // Rows: a style word, the collection's folder ($INK_UNIPEN_DIR), whether it succeeds and reads hands.
  MadeUpCollection collection;
  const struct {
    const char* style;
    std::string dir;
    bool ok, hands;
  } kCases[] = {
      {"real-train", collection.dir(), true, true},
      {"real-validation", collection.dir(), true, true},
      {"writer-train", "/nonexistent/unipen", true, false},  // not a real style: nothing is read
      {"real-validation", "/nonexistent/unipen", false, false},
  };
  const char* was = std::getenv("INK_UNIPEN_DIR");
  const std::string saved = was != nullptr ? was : "";
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.style) + " from " + c.dir);
    setenv("INK_UNIPEN_DIR", c.dir.c_str(), 1);
    auto hands = std::make_unique<RealHands>();  // left from an earlier page set: never kept
    std::string error;
    EXPECT_EQ(loadRealHandsForStyle(c.style, testLibrary(), &hands, &error), c.ok) << error;
    EXPECT_EQ(hands != nullptr, c.hands);
    if (!c.ok) {
      EXPECT_NE(error.find("unipen_1a"), std::string::npos) << error;
    }
  }
  if (was != nullptr) setenv("INK_UNIPEN_DIR", saved.c_str(), 1);
  else unsetenv("INK_UNIPEN_DIR");
}

class SharedRealCharsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(realCharsDir(INK_UNIPEN_DIR) + "/unipen_1a.jsonl.gz"))
      GTEST_SKIP() << "the real writers' characters are not at " << realCharsDir(INK_UNIPEN_DIR)
                   << " (set INK_UNIPEN_DIR to their folder)";
  }
};

const RealChar* nth(const RealCharSet& set, RealCategory category, int n) {
  for (const RealChar& c : set.chars)
    if (c.category == category && n-- == 0) return &c;
  return nullptr;
}

// Where the first point of the character lies, as a share of its height from the top.
float startDepth(const RealChar& c) { return c.height > 0 ? c.strokes.front().front().y / c.height : 0.0f; }

TEST_F(SharedRealCharsTest, TheFirstRecordsReadAsWritten) {
  // The files begin with a validation site's records.
  const RealCharSet* set = shared(RealSplit::Validation);
  ASSERT_NE(set, nullptr);
  // The first records of each file, one writer's: label, strokes, where the pen started.
  const struct {
    RealCategory category;
    int n;
    uint16_t code;
    size_t strokes;
  } kCases[] = {
      {RealCategory::Digit, 0, '9', 1}, {RealCategory::Digit, 1, '8', 2}, {RealCategory::Digit, 2, '7', 2},
      {RealCategory::Digit, 3, '6', 1}, {RealCategory::Upper, 0, 'A', 3}, {RealCategory::Upper, 4, 'E', 3},
      {RealCategory::Lower, 4, 'f', 2}, {RealCategory::Symbol, 0, '!', 2}, {RealCategory::Symbol, 2, '#', 4},
      {RealCategory::Symbol, 4, '%', 3},
      // '^' comes next in the file: no class, left out, so the fifth kept sign is the next record's.
  };
  for (const auto& c : kCases) {
    const RealChar* r = nth(*set, c.category, c.n);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->code, c.code) << realCategoryName(c.category) << " " << c.n;
    EXPECT_EQ(r->strokes.size(), c.strokes) << static_cast<char>(c.code);
    EXPECT_NE(r->code, '^');
  }
  // y turned down: the 7, the 6, the A and the E start at their top, this writer's 9 at its foot.
  EXPECT_LT(startDepth(*nth(*set, RealCategory::Digit, 2)), 0.15f);
  EXPECT_LT(startDepth(*nth(*set, RealCategory::Digit, 3)), 0.15f);
  EXPECT_LT(startDepth(*nth(*set, RealCategory::Upper, 0)), 0.2f);
  EXPECT_LT(startDepth(*nth(*set, RealCategory::Upper, 4)), 0.15f);
  EXPECT_GT(startDepth(*nth(*set, RealCategory::Digit, 0)), 0.85f);
  EXPECT_EQ(set->writers[nth(*set, RealCategory::Digit, 0)->writer], "S18-W0001");
  EXPECT_EQ(set->writers[nth(*set, RealCategory::Upper, 0)->writer], "S18-W0075");
}

TEST_F(SharedRealCharsTest, PeopleStartAtTheTopOnceYIsTurnedDown) {
  // Over every writer of the validation sites: the 7s, Ts and 5s start in their top third and the
  // dot of ! is at the foot.
  const RealCharSet* set = shared(RealSplit::Validation);
  ASSERT_NE(set, nullptr);
  for (uint16_t code : {'7', 'T', '5'}) {
    long top = 0, all = 0;
    for (const RealChar& c : set->chars)
      if (c.code == code) top += startDepth(c) < 1.0f / 3, ++all;
    ASSERT_GT(all, 80);
    EXPECT_GT(static_cast<double>(top) / all, 0.9) << static_cast<char>(code);
  }
  long low = 0, all = 0;
  for (const RealChar& c : set->chars) {
    if (c.code != '!' || c.strokes.size() != 2) continue;
    const Stroke& dot = c.strokes.back();
    low += dot.front().y > 0.7f * c.height, ++all;
  }
  ASSERT_GT(all, 40);
  EXPECT_GT(static_cast<double>(low) / all, 0.9);
}

TEST_F(SharedRealCharsTest, SplitsAreWholeSitesAndCoverEveryCategory) {
  const RealCharSet* train = shared(RealSplit::Train);
  const RealCharSet* validation = shared(RealSplit::Validation);
  ASSERT_TRUE(train && validation);
  // Each split goes over every record; between them every record is kept or counted out once.
  EXPECT_EQ(train->records, 96710);
  EXPECT_EQ(validation->records, 96710);
  EXPECT_EQ(train->chars.size() + validation->chars.size() +
                static_cast<size_t>(train->unmappedLabel + train->empty + validation->unmappedLabel + validation->empty),
            96710u);
  std::set<std::string> trainWriters(train->writers.begin(), train->writers.end());
  int categories[kRealCategoryCount] = {};
  std::set<int> sites;
  for (const RealChar& c : validation->chars) {
    EXPECT_TRUE(isRealValidationSite(c.site));
    EXPECT_EQ(trainWriters.count(validation->writers[c.writer]), 0u);
    ++categories[static_cast<int>(c.category)];
    sites.insert(c.site);
  }
  EXPECT_EQ(sites.size(), 3u);
  for (int n : categories) EXPECT_GT(n, 300);
  for (const RealChar& c : train->chars) ASSERT_FALSE(isRealValidationSite(c.site));
}

TEST_F(SharedRealCharsTest, GlyphsTakeTheirClassPlace) {
  const RealCharSet* set = shared(RealSplit::Validation);
  ASSERT_NE(set, nullptr);
  const GlyphLibrary& lib = testLibrary();
  RealCharIndex index(*set);
  struct Extent {
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    void add(const Point& p) { minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y), maxY = std::max(maxY, p.y); }
  };
  // Letters and digits span their class's height, centred on its box; a dash its width; the glyph is
  // smooth at the glyph scale however coarse the tablet was (no step between points over 0.02).
  const struct {
    uint16_t code;
    bool byWidth;
  } kCases[] = {{'x', false}, {'T', false}, {'4', false}, {'g', false}, {'(', false}, {'-', true}, {'=', true}};
  for (const auto& c : kCases) {
    const ClassBox box = classBox(lib, c.code);
    const auto& members = index.ofClass(c.code);
    ASSERT_GT(members.size(), 20u) << static_cast<char>(c.code);
    for (size_t k = 0; k < members.size() && k < 60; ++k) {
      const Glyph g = realGlyph(set->chars[members[k]], box);
      Extent e;
      for (const Stroke& s : g.strokes) {
        for (size_t i = 0; i < s.size(); ++i) {
          e.add(s[i]);
          if (i > 0) {
            ASSERT_LT(std::hypot(s[i].x - s[i - 1].x, s[i].y - s[i - 1].y), 0.02f);
          }
        }
      }
      const float slack = 0.04f;  // smoothing rounds the ends a little
      EXPECT_NEAR((e.minX + e.maxX) / 2, (box.minX + box.maxX) / 2, slack);
      EXPECT_NEAR((e.minY + e.maxY) / 2, (box.minY + box.maxY) / 2, slack);
      if (c.byWidth) {
        EXPECT_LE(e.maxX - e.minX, box.maxX - box.minX + slack) << static_cast<char>(c.code);
        EXPECT_LE(e.maxY - e.minY, 2 * (box.maxY - box.minY) + slack) << static_cast<char>(c.code);
      } else {
        EXPECT_LE(e.maxY - e.minY, box.maxY - box.minY + slack) << static_cast<char>(c.code);
        EXPECT_LE(e.maxX - e.minX, 2 * (box.maxX - box.minX) + slack) << static_cast<char>(c.code);
      }
    }
  }
  // A full stop stays a small mark, and the dot of a two-stroke ! a small mark under its bar.
  for (uint32_t i : index.ofClass('.')) {
    Extent e;
    for (const Stroke& s : realGlyph(set->chars[i], classBox(lib, '.')).strokes)
      for (const Point& p : s) e.add(p);
    EXPECT_LT(std::max(e.maxX - e.minX, e.maxY - e.minY), 0.13f);
  }
  long below = 0, bangs = 0;
  for (uint32_t i : index.ofClass('!')) {
    if (set->chars[i].strokes.size() != 2) continue;
    const Glyph g = realGlyph(set->chars[i], classBox(lib, '!'));
    Extent bar, dot;
    for (const Point& p : g.strokes[0]) bar.add(p);
    for (const Point& p : g.strokes[1]) dot.add(p);
    below += dot.minY > bar.maxY - 0.05f && std::max(dot.maxX - dot.minX, dot.maxY - dot.minY) < 0.2f, ++bangs;
  }
  ASSERT_GT(bangs, 20);
  EXPECT_GT(static_cast<double>(below) / bangs, 0.9);
}

TEST_F(SharedRealCharsTest, AHandKeepsToOneSiteAndOneWriterACategory) {
  const RealCharSet* set = shared(RealSplit::Validation);
  ASSERT_NE(set, nullptr);
  RealCharIndex index(*set);
  const std::vector<int> sites(std::begin(kRealValidationSites), std::end(kRealValidationSites));
  std::set<int> seen;
  for (uint64_t seed = 1; seed <= 30; ++seed) {
    const RealHand hand = drawRealHand(index, sites, seed);
    seen.insert(hand.site);
    for (int c = 0; c < kRealCategoryCount; ++c) {
      ASSERT_GE(hand.writer[c], 0) << "site " << hand.site << " has every category";
      bool any = false;
      for (const RealChar& ch : set->chars) {
        if (ch.writer != static_cast<uint32_t>(hand.writer[c])) continue;
        any = true;
        EXPECT_EQ(ch.site, hand.site);
        EXPECT_EQ(static_cast<int>(ch.category), c);
      }
      EXPECT_TRUE(any);
    }
    const RealHand again = drawRealHand(index, sites, seed);
    EXPECT_EQ(again.site, hand.site);
    EXPECT_TRUE(std::equal(std::begin(again.writer), std::end(again.writer), std::begin(hand.writer)));
  }
  EXPECT_EQ(seen.size(), 3u);
  // Asked for a formula's classes, the hand's writer of a category is one who wrote the most of them.
  const std::vector<uint16_t> wanted = {'2', '3', '7', 'x', '+', '='};
  auto wrote = [&](uint32_t writer) {
    int n = 0;
    for (uint16_t code : wanted) n += !index.ofWriter(writer, code).empty();
    return n;
  };
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    const RealHand hand = drawRealHand(index, sites, seed, wanted);
    for (int c = 0; c < kRealCategoryCount; ++c)
      for (uint32_t other : index.writersOf(hand.site, static_cast<RealCategory>(c)))
        ASSERT_GE(wrote(static_cast<uint32_t>(hand.writer[c])), wrote(other));
  }
}

// The pen that draws a real path again: the points come at the writer's rate whatever the density
// the path was recorded with, and the shape stays.
TEST(RealCharsTest, RetimingHidesHowDenseThePathWasRecorded) {
  // A hook: down, then a sharp turn up and right.
  auto hook = [](int points) {
    Stroke s;
    for (int i = 0; i <= points; ++i) {
      const float t = static_cast<float>(i) / points;
      s.push_back(t < 0.6f ? Point{0.3f, 0.1f + t / 0.6f * 0.8f} : Point{0.3f + (t - 0.6f) / 0.4f * 0.4f, 0.9f - (t - 0.6f) / 0.4f * 0.5f});
    }
    return s;
  };
  const Writer writer = drawWriter(Style::WriterTrain, 42);
  const Placement where{0.0f, 0.0f, 300.0f};
  Glyph sparse, dense;
  sparse.strokes = {hook(60)};
  dense.strokes = {hook(600)};
  const Ink a = retime(sparse, writer, where, 7), b = retime(dense, writer, where, 7);
  ASSERT_EQ(a.strokes.size(), 1u);
  ASSERT_EQ(b.strokes.size(), 1u);
  EXPECT_NEAR(static_cast<double>(a.strokes[0].size()), static_cast<double>(b.strokes[0].size()), 2.0);
  // Slower into the corner than between: the step before the turn is shorter than the longest.
  const auto& s = b.strokes[0];
  ASSERT_GT(s.size(), 8u);
  double longest = 0, atCorner = 1e9;
  for (size_t i = 1; i < s.size(); ++i) {
    const double d = std::hypot(s[i].x - s[i - 1].x, s[i].y - s[i - 1].y);
    longest = std::max(longest, d);
    if (std::abs(s[i].y - 270) < 12 && std::abs(s[i].x - 90) < 12) atCorner = std::min(atCorner, d);
  }
  EXPECT_LT(atCorner, 0.5 * longest);
  // Every point lies on the path (tremor aside): within 3 % of the height of the hook's lines.
  for (const InkPoint& p : s) {
    const double down = std::abs(p.x - 90.0), across = std::abs((p.y - 270.0) + (p.x - 90.0) * 150.0 / 120.0);
    EXPECT_LT(std::min(down, across / std::hypot(1.0, 150.0 / 120.0)), 9.0) << p.x << "," << p.y;
  }
}

}  // namespace
}  // namespace ink
