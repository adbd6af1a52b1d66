// The calligraphy style database on any bytes: loaded, then edited and read by the operations the
// Java layer offers, in the order and with the arguments the bytes give.
//   bytes 0-1: the database's record count, as the loader reads it; the database is the bytes it
//   announces (all of them when fewer follow); then operations, one byte each choosing it:
//     0 add a style: eight u16 parameters     1 remove a style: i16 style
//     2 set a parameter of the working record: u8 index, u16 value
//     3 read one parameter: i16 style, u8 index     4 select a style: i16 style
//     5 read a style's parameters: i16 style
// After the operations every style is read back and selected, as the engine does after loading.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/engine_block.h"
#include "engine/style_database.h"

namespace {
stGlobalRamCbe* g_block = nullptr;

// Little-endian values off the front of the operations; false when they run out.
struct Reader {
  const uint8_t* at;
  const uint8_t* end;
  bool u8(unsigned& v) {
    if (at == end) return false;
    v = *at++;
    return true;
  }
  bool u16(uint16_t& v) {
    if (end - at < 2) return false;
    v = static_cast<uint16_t>(at[0] | at[1] << 8);
    at += 2;
    return true;
  }
  bool style(int& v) {
    uint16_t raw = 0;
    if (!u16(raw)) return false;
    v = static_cast<int16_t>(raw);
    return true;
  }
};

void runOperations(Reader in) {
  unsigned op = 0;
  for (int done = 0; done < 256 && in.u8(op); ++done) {
    int style = 0;
    unsigned index = 0;
    uint16_t value = 0;
    switch (op % 6) {
      case 0: {
        uint16_t params[8];
        for (uint16_t& p : params)
          if (!in.u16(p)) return;
        CbAddStyle(&style, params, g_block);
        break;
      }
      case 1:
        if (!in.style(style)) return;
        CbRemoveStyle(style, g_block);
        break;
      case 2:
        if (!in.u8(index) || !in.u16(value)) return;
        CbSetStyleParam(index, value, g_block);
        break;
      case 3: {
        short read = 0;
        if (!in.style(style) || !in.u8(index)) return;
        CbGetStyleParam(style, index, &read, g_block);
        break;
      }
      case 4:
        if (!in.style(style)) return;
        CbSetStyle(style, g_block);
        break;
      default: {
        uint16_t params[8];
        int count = 0;
        if (!in.style(style)) return;
        CbGetStyleParams(style, params, &count, g_block);
        break;
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_block = static_cast<stGlobalRamCbe*>(std::calloc(1, sizeof(stGlobalRamCbe)));
  return g_block == nullptr ? 1 : 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::memset(g_block, 0, sizeof(stGlobalRamCbe));
  if (CbInitEngine(g_block) != 0) std::abort();
  const size_t announced = size < 2 ? size : CbPdbSize(static_cast<size_t>(data[0] | data[1] << 8));
  const size_t databaseBytes = announced < size ? announced : size;
  // The loader keeps using the caller's bytes, as the Java interface keeps its buffer alive, and
  // the operations write into them.
  std::vector<uint16_t> database((databaseBytes + 1) / 2);
  if (databaseBytes > 0) std::memcpy(database.data(), data, databaseBytes);
  if (CbLoadPDB(static_cast<int>(databaseBytes), database.data(), g_block) == 0) {
    runOperations(Reader{data + databaseBytes, data + size});
    for (int style = -1; style < 40; ++style) {
      uint16_t params[8];
      int count = 0;
      CbGetStyleParams(style, params, &count, g_block);
      CbSetStyle(style, g_block);
    }
  }
  InitGlobalRam(nullptr);
  return 0;
}
