// rootlauncher, the secure OS's startup loader: serves the one startup request and then stays alive.
#include "expected_digests.h"
#include "launcher.h"
#include "services/syscalls.h"

// The program image carries a 16-byte uuid section, all zero, for the secure OS's program loader.
__attribute__((section("UUID"), used)) static const unsigned char kImageUuid[16] = {};

int main() {
  // Like the secure OS's program start-up code: main's 32-bit result becomes the exit status.
  secureos::sys_exit(rootlauncher::launcher_main(rootlauncher::expected_digests()));
}
