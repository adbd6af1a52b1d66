// A read-only stream buffer over bytes the caller keeps alive, so a model can be read from memory
// in place without copying it. It can seek, which lets the model reader check announced sizes
// against what is left.
#ifndef DOCUMENT_DLA_MEMBUF_H
#define DOCUMENT_DLA_MEMBUF_H

#include <streambuf>

namespace DLA {

class membuf : public std::streambuf {
 public:
  membuf(const char* begin, const char* end);

 protected:
  pos_type seekoff(off_type offset, std::ios_base::seekdir dir, std::ios_base::openmode which) override;
  pos_type seekpos(pos_type position, std::ios_base::openmode which) override;
};

}  // namespace DLA

#endif  // DOCUMENT_DLA_MEMBUF_H
