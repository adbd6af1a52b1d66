// The startup container "startup.tzar": a 16-byte header (magic 7F A5 'T' 'A', total size, file
// count) and ten entries {name length N, data length D, N name bytes, D content bytes}, all words
// unsigned 32-bit little-endian, packed without alignment.
//
// The container arrives in memory that the requester can still write. It is read from there once,
// into a private copy, and every size and offset is checked against that copy's size before use; an
// entry's digest is checked before anything of it reaches the file system.
#ifndef ROOTLAUNCHER_CONTAINER_H
#define ROOTLAUNCHER_CONTAINER_H

#include <cstddef>
#include <cstdint>

#include "rootlauncher/digest.h"
#include "rootlauncher/wire_format.h"

namespace rootlauncher {

constexpr uint32_t kContainerHeaderSize = sizeof(tzar_header);
constexpr uint32_t kEntryHeadSize = sizeof(tzar_entry);

// Checks the container at the start of shared (size bytes of container data) and writes its ten
// files, each verified against digests in container order. False after log lines; files written for
// earlier entries stay.
bool load_startup_tzar(const volatile uint8_t* shared, uint32_t size, const DigestTable& digests);

// Unpacks the ten entries of a private container copy of total bytes (header included, at least 16).
bool unpack_container(const uint8_t* container, uint32_t total, const DigestTable& digests);

}  // namespace rootlauncher

#endif  // ROOTLAUNCHER_CONTAINER_H
