// Opening the files the provisioning program reads. Any of them may have been replaced by something
// that is not a file: a FIFO would block a plain open for ever and so hold up start-up.
#ifndef HWADDRINIT_INPUT_FILE_H
#define HWADDRINIT_INPUT_FILE_H

#include <fcntl.h>

#include "unique_fd.h"

namespace hwaddrinit {

// Opens `path` (relative to `dirFd`, or AT_FDCWD) read-only with `extraFlags` added, without waiting
// for a writer, and returns it in blocking mode when it is a regular file. Anything else (a FIFO, a
// device, a socket, a directory) is closed again and an invalid descriptor returned, errno EINVAL.
UniqueFd open_regular_input(int dirFd, const char* path, int extraFlags = 0);

}  // namespace hwaddrinit

#endif  // HWADDRINIT_INPUT_FILE_H
