// Reading a model file named by a caller. The path comes from outside (an app passes whatever it was
// given), so what sits there may be a FIFO with no writer, a device or a directory: opening it must
// neither block the calling thread nor read from anything but a regular file. fdbuf then serves the
// file through a read-only, seekable stream buffer, so the model reader can check announced sizes
// against what the file still holds.
#ifndef DOCUMENT_DLA_FDBUF_H
#define DOCUMENT_DLA_FDBUF_H

#include <streambuf>

namespace DLA {

// A descriptor open for blocking reads on the regular file at path, or -1 (errno set) when the path
// cannot be opened or is not a regular file. It is opened non-blocking, so that a FIFO or a device
// cannot hold the call, checked on the descriptor itself (nothing can swap the file between check
// and read), and only then switched to blocking reads. Close-on-exec, never a controlling terminal.
int openRegularFile(const char* path);

class fdbuf : public std::streambuf {
 public:
  // Takes ownership of fd (open for reading) and closes it when destroyed.
  explicit fdbuf(int fd) : fd_(fd) {}
  fdbuf(const fdbuf&) = delete;
  fdbuf& operator=(const fdbuf&) = delete;
  ~fdbuf() override;

 protected:
  int_type underflow() override;
  pos_type seekoff(off_type offset, std::ios_base::seekdir dir, std::ios_base::openmode which) override;
  pos_type seekpos(pos_type position, std::ios_base::openmode which) override;

 private:
  int fd_;
  char buffer_[1 << 14];
};

}  // namespace DLA

#endif  // DOCUMENT_DLA_FDBUF_H
