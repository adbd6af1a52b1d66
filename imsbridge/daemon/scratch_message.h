// The message object a record is decoded into, or an answer or event is built in.
//
// Each thread keeps one object of each kind and clears it for the next use: a clear keeps the
// sub-message objects, string buffers and repeated-field elements that earlier uses allocated, so the
// parts met before cost no allocation. What the object keeps is then the union of everything ever put
// into it, which the client steers: records that each fill other fields, or fill them larger, would
// make it grow for as long as the client goes on. So each thread counts the wire bytes that went
// through its object (the records decoded into it, the frames measured from it) and, once they add up
// to more than kScratchBudgetBytes, lets the object go and starts a new one. A decode or a builder
// allocates at most a bounded amount for each wire byte (the worst is a run of empty elements of a
// repeated sub-message field, two bytes for each new object: about 90 bytes of heap for each byte of
// a record of them), so what a thread keeps of one kind stays below that multiple of the budget plus
// one record (under 6 MB), whatever the client sends; ordinary traffic of small messages pays for one
// fresh object every few thousand.
//
// With TELBRIDGED_FRESH_MESSAGES (ImsFreshMessages) every use gets a new object instead, the
// reference that tests compare the reuse with.
#ifndef IMSBRIDGE_DAEMON_SCRATCH_MESSAGE_H
#define IMSBRIDGE_DAEMON_SCRATCH_MESSAGE_H

#include <cstddef>
#include <memory>

#include "request_dispatch.h"

namespace telbridged {

// One record of the largest size.
inline constexpr size_t kScratchBudgetBytes = 32 * 1024;

// One use of the calling thread's message of type Message. Not copyable; lives for one record or
// one answer.
template <typename Message>
class ScratchMessage {
 public:
  // cleared: the caller's first step clears the message anyway (a decode does), so it is not cleared
  // here too.
  explicit ScratchMessage(bool cleared = false) {
    if (ImsFreshMessages()) {
      fresh_ = std::make_unique<Message>();
      return;
    }
    Slot& slot = threadSlot();
    if (slot.message == nullptr) {
      slot.message = std::make_unique<Message>();
    } else if (!cleared) {
      slot.message->Clear();
    }
  }
  ~ScratchMessage() {
    if (fresh_ != nullptr) return;
    Slot& slot = threadSlot();
    if (slot.wireBytes > kScratchBudgetBytes) {
      slot.message.reset();
      slot.wireBytes = 0;
    }
  }
  ScratchMessage(const ScratchMessage&) = delete;
  ScratchMessage& operator=(const ScratchMessage&) = delete;

  Message& get() { return fresh_ != nullptr ? *fresh_ : *threadSlot().message; }

  // Counts the wire bytes of this use: the record decoded into the message, or the encoded size of
  // what was built in it.
  void Count(size_t wireBytes) {
    if (fresh_ == nullptr) threadSlot().wireBytes += wireBytes;
  }

 private:
  struct Slot {
    std::unique_ptr<Message> message;
    size_t wireBytes = 0;
  };
  static Slot& threadSlot() {
    thread_local Slot slot;
    return slot;
  }

  std::unique_ptr<Message> fresh_;
};

}  // namespace telbridged

#endif  // IMSBRIDGE_DAEMON_SCRATCH_MESSAGE_H
