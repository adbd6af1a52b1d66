// The records rootlauncher exchanges with its requester: the request message, the header page of the
// request, the startup container's header and entry heads, and the status reply. All words are
// unsigned 32-bit little-endian; fields read from shared memory are read byte by byte at these
// offsets (le_word.h), never through the structs, so that each is read once.
#ifndef ROOTLAUNCHER_WIRE_FORMAT_H
#define ROOTLAUNCHER_WIRE_FORMAT_H

#include <cstddef>
#include <cstdint>

namespace rootlauncher {

// The request on rootlauncher's own queue.
struct pipe_request {
  uint32_t zero;         // must be 0
  uint32_t sender_pid;   // written by the sender; the kernel's record of the sender is used instead
  uint32_t header_pipe;  // id of the header pipe
};

// The first bytes of the 4096-byte header page.
struct pipe_header {
  uint8_t unused0[8];
  uint32_t data_pipe;    // id of the data pipe
  uint8_t unused1[16];
  uint32_t data_size;    // container bytes in the data pipe
  uint8_t result[4];     // written by rootlauncher: 00 00 00 00 or 00 00 FF FF
};

// The head of startup.tzar.
struct tzar_header {
  uint8_t magic[4];      // 7F A5 'T' 'A'
  uint32_t unused;
  uint32_t total_size;   // header included
  uint32_t file_count;   // must be 10
};

// The head of one entry; N name bytes (zero byte inside) and D content bytes follow.
struct tzar_entry {
  uint32_t name_length;
  uint32_t data_length;
};

// The answer to the requester.
struct status_reply {
  uint32_t word;         // kStatusReplyWord
  uint32_t pid;          // rootlauncher's process id
  uint32_t header_pipe;  // from the request
};

constexpr uint32_t kHeaderPageSize = 4096;
constexpr uint32_t kStatusReplyWord = 0x00010001;
constexpr uint8_t kContainerMagic[4] = {0x7F, 0xA5, 0x54, 0x41};

static_assert(sizeof(pipe_request) == 12, "the request is 12 bytes");
static_assert(offsetof(pipe_header, data_pipe) == 8 && offsetof(pipe_header, data_size) == 28 &&
                  offsetof(pipe_header, result) == 32,
              "header page layout");
static_assert(sizeof(tzar_header) == 16 && offsetof(tzar_header, total_size) == 8 &&
                  offsetof(tzar_header, file_count) == 12,
              "container header layout");
static_assert(sizeof(tzar_entry) == 8, "entry head layout");
static_assert(sizeof(status_reply) == 12, "the reply is 12 bytes");
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the records are built in memory as little-endian");

}  // namespace rootlauncher

#endif  // ROOTLAUNCHER_WIRE_FORMAT_H
