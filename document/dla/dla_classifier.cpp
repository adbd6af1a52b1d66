// The classifier facade and its two factories.
#include "document/dla/dla_classifier.h"

#include <istream>

#include "document/core/offline_dla_classifier_impl.h"
#include "fdbuf.h"
#include "membuf.h"
#include "workmem/code_pages.h"

namespace DLA {
namespace {

// Bytes of the calling thread's stack written when the engine is made: an analysis goes about 4 KB deep.
constexpr std::size_t kStackOfACall = std::size_t(16) << 10;

DLAClassifier* fromStream(std::istream& in) {
  Core::DLAClassifierImpl* impl = Core::OfflineDLAClassifierImpl::init(in);
  if (impl == nullptr) return nullptr;
  // The code and static data of an analysis (the C and math libraries' included), the stack it goes
  // down and the heap its small lists take, mapped in now rather than by the first page analysed.
  workmem::MapInCodeAndDataOf(reinterpret_cast<const void*>(&fromStream));
  workmem::MapInCLibrary();
  workmem::MapInMathLibrary();
  workmem::MapInStack(kStackOfACall);
  // The C library's heap pad: a first page of 100 strokes takes about 32 KB of small lists (groups,
  // their stroke ids) beyond the arena, above whatever the caller allocated in between (the page's
  // strokes themselves).
  workmem::MapInHeap(workmem::kHeapTopPadBytes);
  return new DLAClassifier(impl);
}

}  // namespace

DLAClassifier* DLAClassifier::init(const std::string& path) {
  // A FIFO, device or directory at the path is a file that cannot be opened.
  const int fd = openRegularFile(path.c_str());
  if (fd < 0) return nullptr;
  fdbuf buffer(fd);
  std::istream in(&buffer);
  return fromStream(in);
}

DLAClassifier* DLAClassifier::init(const signed char* data, unsigned length) {
  if (data == nullptr || length == 0) return nullptr;
  const char* bytes = reinterpret_cast<const char*>(data);
  membuf buffer(bytes, bytes + length);
  std::istream in(&buffer);
  return fromStream(in);
}

DLAClassifier::~DLAClassifier() { delete impl_; }

int DLAClassifier::addStroke(const Stroke& stroke) { return impl_->addStroke(stroke); }

int DLAClassifier::removeStroke(int id) { return impl_->removeStroke(id); }

int DLAClassifier::analyze(bool flag) { return impl_->analyze(flag); }

Group* DLAClassifier::getResult() { return impl_->getResult(); }

void DLAClassifier::reset(bool all) { impl_->reset(all); }

}  // namespace DLA
