// Positioning inside the caller's bytes.
#include "membuf.h"

namespace DLA {

membuf::membuf(const char* begin, const char* end) {
  // The get area is never written through; the cast only fits streambuf's interface.
  char* b = const_cast<char*>(begin);
  setg(b, b, const_cast<char*>(end));
}

membuf::pos_type membuf::seekoff(off_type offset, std::ios_base::seekdir dir, std::ios_base::openmode which) {
  if (!(which & std::ios_base::in)) return pos_type(off_type(-1));
  const off_type size = egptr() - eback();
  off_type base = 0;
  if (dir == std::ios_base::cur)
    base = gptr() - eback();
  else if (dir == std::ios_base::end)
    base = size;
  const off_type target = base + offset;
  if (target < 0 || target > size) return pos_type(off_type(-1));
  setg(eback(), eback() + target, egptr());
  return pos_type(target);
}

membuf::pos_type membuf::seekpos(pos_type position, std::ios_base::openmode which) {
  return seekoff(off_type(position), std::ios_base::beg, which);
}

}  // namespace DLA
