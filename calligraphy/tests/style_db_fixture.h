// An engine block with a small style database bound, as the beautify call needs one.
#ifndef CALLIGRAPHY_TESTS_STYLE_DB_FIXTURE_H
#define CALLIGRAPHY_TESTS_STYLE_DB_FIXTURE_H

#include <cstdint>
#include <vector>

#include "calligraphy/engine/style_database.h"
#include "engine_fixture.h"

class StyledEngineTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // 64 records, user slots from 40; the styles the tests draw in, with the shipped values.
    db_.assign(3 + 64 * 8, 0);
    db_[0] = 64;
    db_[1] = 40;
    auto record = [&](int id, std::vector<uint16_t> p) {
      for (int k = 0; k < 8; ++k) db_[3 + 8 * id + k] = p[k];
    };
    record(18, {0, 0, 4, 0, 100, 25, 0, 0});
    record(25, {0, 0, 4, 0, 100, 20, 0, 0});
    record(31, {0, 0, 4, 0, 120, 30, 0, 0});
    for (int id = 34; id <= 38; ++id) record(id, {0, 0, 0, 0, 100, 30, 0, 0});
    record(39, {0, 0, 4, 0, 100, 20, 0, 0});
    ASSERT_EQ(CbLoadPDB(int(db_.size() * 2), db_.data(), block()), 0);
    ASSERT_EQ(CbSetStyle(25, block()), 0);
  }

 private:
  std::vector<uint16_t> db_;
};

#endif  // CALLIGRAPHY_TESTS_STYLE_DB_FIXTURE_H
