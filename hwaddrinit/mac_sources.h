// Where a new MAC file takes its address from: the factory backup, then the locations older software
// releases used.
#ifndef HWADDRINIT_MAC_SOURCES_H
#define HWADDRINIT_MAC_SOURCES_H

#include "hwaddrinit/mac_text.h"

namespace hwaddrinit {

// Fills `text` (cleared first) from the first source that exists: the backup file, else the first
// previous repository in table order. A source that exists but cannot be read leaves `text` cleared
// and no later source is tried; the caller then falls back to a random address.
void read_mac_from_sources(MacText& text);

}  // namespace hwaddrinit

#endif  // HWADDRINIT_MAC_SOURCES_H
