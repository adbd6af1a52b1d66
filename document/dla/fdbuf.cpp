// Opening a caller's model file safely, and buffered reads and seeks on its descriptor.
#include "fdbuf.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace DLA {

// Opens a regular file and serves it through one read buffer. Between calls the descriptor stands
// at the end of the buffered bytes, so the reader's position is the descriptor's offset minus what
// is still unread; the seek code relies on this.
int openRegularFile(const char* path) {
  const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return -1;
  struct stat st;
  int error = 0;
  if (::fstat(fd, &st) != 0) {
    error = errno;
  } else if (!S_ISREG(st.st_mode)) {
    error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
  } else {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) error = errno;
  }
  if (error == 0) return fd;
  ::close(fd);
  // Restored after close(), which may itself change errno.
  errno = error;
  return -1;
}

fdbuf::~fdbuf() { ::close(fd_); }

fdbuf::int_type fdbuf::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  ssize_t n;
  do {
    n = ::read(fd_, buffer_, sizeof buffer_);
  } while (n < 0 && errno == EINTR);
  // End of file and a read error both reach the stream as end of file.
  if (n <= 0) return traits_type::eof();
  setg(buffer_, buffer_, buffer_ + n);
  return traits_type::to_int_type(*gptr());
}

fdbuf::pos_type fdbuf::seekoff(off_type offset, std::ios_base::seekdir dir, std::ios_base::openmode which) {
  if (!(which & std::ios_base::in)) return pos_type(off_type(-1));
  const off_type buffered = egptr() - gptr();
  if (dir == std::ios_base::cur && offset == 0) {
    // Telling the position keeps the buffered bytes.
    const off_t end = ::lseek(fd_, 0, SEEK_CUR);
    return end < 0 ? pos_type(off_type(-1)) : pos_type(static_cast<off_type>(end) - buffered);
  }
  int whence = SEEK_SET;
  // With 100 bytes read and 30 consumed, 70 are buffered; a seek of +10 becomes -60 from 100 and
  // lands on 40.
  if (dir == std::ios_base::cur) {
    // The descriptor stands at the end of the buffered bytes, ahead of the reader.
    offset -= buffered;
    whence = SEEK_CUR;
  } else if (dir == std::ios_base::end) {
    whence = SEEK_END;
  }
  const off_t target = ::lseek(fd_, static_cast<off_t>(offset), whence);
  if (target < 0) return pos_type(off_type(-1));
  // Empties the get area so the next read refills from the new position; a failed seek returns
  // earlier and keeps the buffer.
  setg(buffer_, buffer_, buffer_);
  return pos_type(static_cast<off_type>(target));
}

fdbuf::pos_type fdbuf::seekpos(pos_type position, std::ios_base::openmode which) {
  return seekoff(off_type(position), std::ios_base::beg, which);
}

}  // namespace DLA
