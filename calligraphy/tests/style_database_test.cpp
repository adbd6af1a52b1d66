// The style database: binding with its length checks, selection, the working record, editing,
// adding and removing with their result codes, and the structure of the generated database.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "calligraphy/engine/style_database.h"
#include "engine_fixture.h"

namespace {

// A database image in a u16 buffer (so that it is 2-byte aligned): header, then records whose
// values are style * 10 + parameter index, record 0 being all 1s.
std::vector<uint16_t> MakeDatabase(uint16_t records, uint16_t firstUser, uint16_t used,
                                   uint16_t filled) {
  std::vector<uint16_t> words(3 + 8 * records, 0);
  words[0] = records;
  words[1] = firstUser;
  words[2] = used;
  for (uint16_t id = 0; id < filled && id < records; ++id) {
    for (int k = 0; k < 8; ++k) words[3 + 8 * id + k] = id == 0 ? 1 : static_cast<uint16_t>(id * 10 + k);
  }
  return words;
}

int Bytes(const std::vector<uint16_t>& words) { return static_cast<int>(words.size() * 2); }

class StyleDatabaseTest : public EngineTest {
 protected:
  void Load(uint16_t records, uint16_t firstUser, uint16_t used, uint16_t filled) {
    db_ = MakeDatabase(records, firstUser, used, filled);
    ASSERT_EQ(CbLoadPDB(Bytes(db_), db_.data(), block()), 0);
  }
  uint16_t Record(int id, int k) const { return db_[3 + 8 * id + k]; }

  std::vector<uint16_t> db_;
};

TEST_F(StyleDatabaseTest, LoadBindsInPlaceAndSelectsStyle25) {
  block()->style.currentStyle = 3;
  Load(10, 6, 1, 6);  // fewer than 26 records: 25 is current all the same
  EXPECT_EQ(block()->style.currentStyle, 25);
  EXPECT_EQ(block()->style.recordCount, 10);
  EXPECT_EQ(block()->style.firstUserSlot, 6);
  EXPECT_EQ(block()->style.usedCount, 1);
  EXPECT_EQ(reinterpret_cast<uint16_t*>(CbeStyleRecords(block())), db_.data() + 3);
  // Until a style is set the working record is record 0 of the bytes.
  short value = 0;
  EXPECT_EQ(CbGetStyleParam(0, 4, &value, block()), 0);
  EXPECT_EQ(value, 1);
}

TEST_F(StyleDatabaseTest, LoadRefusesBytesShorterThanTheirHeader) {
  struct Row {
    const char* name;
    uint16_t records;
    int lengthDelta;  // against the size the header announces
  };
  const Row rows[] = {
      {"one byte short of the last record", 4, -1},
      {"the header alone for 4 records", 4, -64},
      {"no working record", 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<uint16_t> db = MakeDatabase(row.records, 1, 0, row.records);
    EXPECT_EQ(CbLoadPDB(Bytes(db) + row.lengthDelta, db.data(), block()), 2);
    EXPECT_EQ(CbeStyleRecords(block()), nullptr) << "nothing bound";
  }
  std::vector<uint16_t> db = MakeDatabase(4, 1, 0, 4);
  EXPECT_EQ(CbLoadPDB(5, db.data(), block()), 2) << "shorter than the header";
  EXPECT_EQ(CbLoadPDB(-6, db.data(), block()), 2);
  EXPECT_EQ(CbLoadPDB(Bytes(db), nullptr, block()), 2);
  EXPECT_EQ(CbLoadPDB(Bytes(db), db.data(), nullptr), 2);
  // Extra bytes after the records are fine.
  db.resize(db.size() + 5);
  EXPECT_EQ(CbLoadPDB(Bytes(db), db.data(), block()), 0);
}

TEST_F(StyleDatabaseTest, UnboundDatabaseGivesTwo) {
  short value;
  uint16_t params[8];
  int count, style;
  EXPECT_EQ(CbSetStyle(1, block()), 2);
  EXPECT_EQ(CbSetStyleParam(1, 5, block()), 2);
  EXPECT_EQ(CbGetStyleParam(1, 1, &value, block()), 2);
  EXPECT_EQ(CbGetStyleParams(1, params, &count, block()), 2);
  EXPECT_EQ(CbAddStyle(&style, params, block()), 2);
  EXPECT_EQ(CbRemoveStyle(1, block()), 2);
}

TEST_F(StyleDatabaseTest, WorkingRecordIsEditedNotTheStyle) {
  Load(8, 6, 0, 6);
  EXPECT_EQ(CbSetStyle(5, block()), 0);
  EXPECT_EQ(block()->style.currentStyle, 5);
  EXPECT_EQ(Record(0, 4), 54) << "style 5 copied into record 0";
  EXPECT_EQ(CbSetStyleParam(4, 120, block()), 0);
  short value = 0;
  EXPECT_EQ(CbGetStyleParam(0, 4, &value, block()), 0);
  EXPECT_EQ(value, 120);
  EXPECT_EQ(CbGetStyleParam(5, 4, &value, block()), 0);
  EXPECT_EQ(value, 54) << "style 5's stored p4 is unchanged";
  EXPECT_EQ(CbSetStyleParam(7, 0x12345, block()), 0);
  EXPECT_EQ(Record(0, 7), 0x2345) << "low 16 bits";
  EXPECT_EQ(Record(0, 6), 56);

  uint16_t params[9];
  std::fill(std::begin(params), std::end(params), 0xEEEE);
  int count = 0;
  EXPECT_EQ(CbGetStyleParams(3, params, &count, block()), 0);
  EXPECT_EQ(count, 8);
  for (int k = 0; k < 8; ++k) EXPECT_EQ(params[k], 30 + k);
  EXPECT_EQ(params[8], 0xEEEE) << "exactly eight values";
}

TEST_F(StyleDatabaseTest, StyleIdsAndParameterIndexesAreChecked) {
  Load(8, 6, 0, 6);
  short value = 0;
  uint16_t params[8];
  int count;
  for (int bad : {-1, 8, 1000}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(CbSetStyle(bad, block()), 7);
    EXPECT_EQ(CbGetStyleParam(bad, 0, &value, block()), 7);
    EXPECT_EQ(CbGetStyleParams(bad, params, &count, block()), 7);
    EXPECT_EQ(CbRemoveStyle(bad, block()), 7);
  }
  EXPECT_EQ(block()->style.currentStyle, 25) << "a refused style changes nothing";
  EXPECT_EQ(CbSetStyleParam(8, 1, block()), 8);
  EXPECT_EQ(CbGetStyleParam(1, 8, &value, block()), 8);
  EXPECT_EQ(CbGetStyleParam(1, 0, nullptr, block()), 2);
}

TEST_F(StyleDatabaseTest, AddFillsTheFirstFreeUserRecord) {
  // Records 0..5 filled, user slots 6..9; slot 7 taken by hand, so adds go to 6, then 8, 9.
  Load(10, 6, 1, 6);
  db_[3 + 8 * 7 + 2] = 1;
  const uint16_t params[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  int style = -1;
  EXPECT_EQ(CbAddStyle(&style, params, block()), 0);
  EXPECT_EQ(style, 6);
  EXPECT_EQ(Record(6, 7), 8);
  EXPECT_EQ(block()->style.usedCount, 2);
  EXPECT_EQ(CbAddStyle(&style, params, block()), 0);
  EXPECT_EQ(style, 8);
  EXPECT_EQ(CbAddStyle(&style, params, block()), 0);
  EXPECT_EQ(style, 9);
  EXPECT_EQ(block()->style.usedCount, 4);
  // 6 + 4 reaches the record count: full without scanning.
  style = -1;
  EXPECT_EQ(CbAddStyle(&style, params, block()), 14);
  EXPECT_EQ(style, -1);
}

TEST_F(StyleDatabaseTest, FullWhenNoRecordIsFreeDespiteTheCount) {
  // The count says there is room, but every user record holds values.
  Load(8, 6, 0, 8);
  const uint16_t params[8] = {1};
  int style = -1;
  EXPECT_EQ(CbAddStyle(&style, params, block()), 14);
  EXPECT_EQ(block()->style.usedCount, 0);
}

TEST_F(StyleDatabaseTest, RemoveClearsAnyRecordAndAlwaysDecrements) {
  Load(8, 6, 1, 8);
  EXPECT_EQ(CbRemoveStyle(7, block()), 0);
  for (int k = 0; k < 8; ++k) EXPECT_EQ(Record(7, k), 0);
  EXPECT_EQ(block()->style.usedCount, 0);
  EXPECT_EQ(CbRemoveStyle(7, block()), 0) << "an already free record";
  EXPECT_EQ(block()->style.usedCount, 0xFFFF) << "16-bit count";
  EXPECT_EQ(CbRemoveStyle(0, block()), 0) << "the working record too";
  EXPECT_EQ(Record(0, 0), 0);
}

TEST(GeneratedStyleDatabaseTest, HoldsARecordForEveryKnownStyle) {
  std::ifstream file(CALLIGRAPHY_STYLE_DB_PATH, std::ios::binary);
  ASSERT_TRUE(file.good()) << CALLIGRAPHY_STYLE_DB_PATH;
  const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  ASSERT_GE(bytes.size(), 6u);
  std::vector<uint16_t> words((bytes.size() + 1) / 2);
  std::memcpy(words.data(), bytes.data(), bytes.size());
  const uint16_t records = words[0], firstUser = words[1], used = words[2];
  EXPECT_EQ(bytes.size(), 6u + 16u * records) << "exactly the header and its records";

  // Style ids with a meaning in the engine: the calculator families, the brush and print
  // classification rules, 25 (selected on loading), 31 (outer outline) and the contour styles.
  const int known[] = {1,  2,  3,  10, 11, 16, 17, 18, 19, 20, 21, 22, 23, 24,
                       25, 26, 27, 28, 29, 30, 31, 33, 34, 35, 36, 37, 38};
  ASSERT_GT(records, 38);
  EXPECT_GT(firstUser, 38) << "user styles never overwrite a known one";
  EXPECT_LT(firstUser, records) << "there is room for user styles";
  EXPECT_EQ(used, 0);

  auto block = NewEngineBlock();
  ASSERT_EQ(CbInitEngine(block.get()), 0);
  ASSERT_EQ(CbLoadPDB(static_cast<int>(bytes.size()), words.data(), block.get()), 0);
  for (int id : known) {
    SCOPED_TRACE(id);
    uint16_t p[8];
    int count = 0;
    ASSERT_EQ(CbGetStyleParams(id, p, &count, block.get()), 0);
    // Ranges the transforms read: CaoShu spread, half-size and reach are capped at 6, 8 and 20,
    // QingBi has its full effect from 10, and the pen width must be a real width.
    EXPECT_LE(p[0], 6);
    EXPECT_LE(p[1], 8);
    EXPECT_LE(p[2], 20);
    EXPECT_LE(p[3], 20);
    EXPECT_GE(p[4], 20);
    EXPECT_LE(p[4], 500);
    EXPECT_LE(p[5], 100);
  }
  // The working record starts as style 25, the one a load selects.
  uint16_t working[8], style25[8];
  int count = 0;
  ASSERT_EQ(CbGetStyleParams(0, working, &count, block.get()), 0);
  ASSERT_EQ(CbGetStyleParams(25, style25, &count, block.get()), 0);
  EXPECT_EQ(std::memcmp(working, style25, sizeof working), 0);
  // A user style can be added to the shipped database.
  const uint16_t params[8] = {0, 0, 1, 0, 90, 10, 0, 0};
  int style = -1;
  EXPECT_EQ(CbAddStyle(&style, params, block.get()), 0);
  EXPECT_EQ(style, firstUser);
  InitGlobalRam(nullptr);
}

}  // namespace
