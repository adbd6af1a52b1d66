// The records of the style database that the application ships: one row per style id that the
// engine knows, with the database's size and first user slot.
#ifndef CALLIGRAPHY_TOOLS_STYLE_RECORDS_H
#define CALLIGRAPHY_TOOLS_STYLE_RECORDS_H

#include <cstddef>
#include <cstdint>

struct StyleRecordRow {
  uint16_t id;
  const char* family;
  uint16_t p[8];
};

// Records 0..kShippedRecordCount-1; styles added by the user go from kShippedFirstUserSlot on.
constexpr uint16_t kShippedRecordCount = 64;
constexpr uint16_t kShippedFirstUserSlot = 40;
// The working record starts as a copy of this style, the one selected when a database is bound.
constexpr uint16_t kShippedWorkingStyle = 25;

extern const StyleRecordRow kShippedStyles[];
extern const size_t kShippedStyleCount;

#endif  // CALLIGRAPHY_TOOLS_STYLE_RECORDS_H
