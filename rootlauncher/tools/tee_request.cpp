// tee_request: sends a startup container to a running rootlauncher, as the secure OS's requester
// does, and prints the reply and the result word of the header page.
//   tee_request <loader pid> <container.tzar>
// Runs under the host stand-in kernel: TEEKERNEL_NS must match the loader's.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "services/syscalls.h"
#include "platform/teekernel/host_process.h"
#include "requester.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <loader pid> <container.tzar>\n", argv[0]);
    return 2;
  }
  std::ifstream in(argv[2], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "tee_request: cannot read %s\n", argv[2]);
    return 1;
  }
  std::vector<uint8_t> container((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  int own = secureos::sys_getpid();
  if (teekernel::createOwnQueue(own) != 0) {
    std::fprintf(stderr, "tee_request: cannot create the own queue\n");
    return 1;
  }
  tzartool::RequestOutcome outcome;
  int result = tzartool::request_startup(std::atoi(argv[1]), container, tzartool::RequestOptions{}, &outcome);
  teekernel::removeOwnQueue(own);
  if (result != 0) {
    std::perror("tee_request");
    return 1;
  }
  if (!outcome.replied) {
    std::printf("no reply\n");
    return 1;
  }
  std::printf("reply %08x %08x %08x from %u, result %02x %02x %02x %02x\n", outcome.reply[0], outcome.reply[1],
              outcome.reply[2], outcome.replySender, outcome.headerResult[0], outcome.headerResult[1],
              outcome.headerResult[2], outcome.headerResult[3]);
  return outcome.headerResult[2] == 0 ? 0 : 1;
}
