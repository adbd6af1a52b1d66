// The style database (PDB) of the calligraphy engine: a 6-byte header and records of eight u16
// parameters indexed by style id, bound in place in the caller's bytes. Record 0 is the working
// record that the beautify pipeline reads; an all-zero record is a free slot.
//
// Bytes (little-endian u16): record count, first user slot, used count, then the records.
#ifndef CALLIGRAPHY_ENGINE_STYLE_DATABASE_H
#define CALLIGRAPHY_ENGINE_STYLE_DATABASE_H

#include <cstddef>
#include <cstdint>

#include "calligraphy/engine/engine_block.h"

struct stPdbHeaderCbe {
  uint16_t recordCount;
  uint16_t firstUserSlot;  // first record CbAddStyle may fill
  uint16_t usedCount;      // records in use from the first user slot on
};
static_assert(sizeof(stPdbHeaderCbe) == 6, "database header size");

struct stStyleParamCbe {
  uint16_t p[8];  // p0..p7; see the pipeline for their meaning
};
static_assert(sizeof(stStyleParamCbe) == 16, "style record size");

constexpr int kCbStyleParamCount = 8;
constexpr uint16_t kCbStyleAfterLoad = 25;

// Bytes a database of recordCount records occupies.
constexpr size_t CbPdbSize(size_t recordCount) {
  return sizeof(stPdbHeaderCbe) + recordCount * sizeof(stStyleParamCbe);
}

// Binds the database in place (the bytes must stay valid, writable and 2-byte aligned while bound)
// and makes style 25 current. Returns 2, binding nothing, for a null block or data, for a length
// shorter than the header or than the records the header announces, for a database without the
// working record, and for misaligned data.
uint16_t CbLoadPDB(int length, void* data, stGlobalRamCbe* block);
// Makes style current and copies its record into record 0.
uint16_t CbSetStyle(int style, stGlobalRamCbe* block);
// Sets parameter index of the working record to the low 16 bits of value.
uint16_t CbSetStyleParam(unsigned index, int value, stGlobalRamCbe* block);
uint16_t CbGetStyleParam(int style, unsigned index, short* value, stGlobalRamCbe* block);
// Copies the eight parameters of style and sets *count to 8.
uint16_t CbGetStyleParams(int style, uint16_t params[8], int* count, stGlobalRamCbe* block);
// Stores params in the first free record at or after the first user slot; its id goes to *style.
uint16_t CbAddStyle(int* style, const uint16_t params[8], stGlobalRamCbe* block);
// Clears the record and decrements the used count (any record, as a 16-bit count).
uint16_t CbRemoveStyle(int style, stGlobalRamCbe* block);

#endif  // CALLIGRAPHY_ENGINE_STYLE_DATABASE_H
