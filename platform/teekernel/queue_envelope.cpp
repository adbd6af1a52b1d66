// Stamping and unpacking of queue messages in the host stand-in kernel.
#include "platform/teekernel/queue_envelope.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <vector>

#include "platform/teekernel/host_config.h"

namespace teekernel {

// Carries each payload behind a 4-byte sender id in a single POSIX queue message. sendEnvelope
// takes the id from currentPid rather than from its caller, and receiveEnvelope splits the message
// again. The attributes leave room for both parts, 4 + 4096 = 4100 bytes, so the largest payload
// that sendEnvelope accepts fits.
mq_attr queueAttributes() {
  mq_attr attributes{};
  attributes.mq_maxmsg = kQueueDepth;
  attributes.mq_msgsize = static_cast<long>(kEnvelopeHeader + kQueueMaxPayload);
  return attributes;
}

long sendEnvelope(mqd_t q, const void* payload, size_t length) {
  if (length > kQueueMaxPayload) return -EMSGSIZE;
  unsigned char message[kEnvelopeHeader + kQueueMaxPayload];
  uint32_t sender = static_cast<uint32_t>(currentPid());
  std::memcpy(message, &sender, kEnvelopeHeader);
  if (length > 0) std::memcpy(message + kEnvelopeHeader, payload, length);
  if (mq_send(q, reinterpret_cast<const char*>(message), kEnvelopeHeader + length, 0) != 0) return -errno;
  return static_cast<long>(length);
}

long receiveEnvelope(mqd_t q, void* buffer, size_t size, uint32_t* sender, int timeoutMs) {
  mq_attr attributes{};
  if (mq_getattr(q, &attributes) != 0) return -errno;
  // Sized from the queue itself, because mq_receive fails when the buffer is smaller than the
  // queue's message size, however short the message.
  std::vector<char> message(static_cast<size_t>(attributes.mq_msgsize));
  ssize_t n;
  if (timeoutMs < 0) {
    n = mq_receive(q, message.data(), message.size(), nullptr);
  } else {
    timespec deadline{};
    clock_gettime(CLOCK_REALTIME, &deadline);
    deadline.tv_sec += timeoutMs / 1000;
    deadline.tv_nsec += static_cast<long>(timeoutMs % 1000) * 1000000L;
    // The nanoseconds must stay below one second: 1500 ms added to 0.7 s gives 1200000000, which
    // becomes one more second and 200000000.
    if (deadline.tv_nsec >= 1000000000L) {
      deadline.tv_sec += 1;
      deadline.tv_nsec -= 1000000000L;
    }
    n = mq_timedreceive(q, message.data(), message.size(), nullptr, &deadline);
  }
  if (n < 0) return -errno;
  // A message without the stamp did not come through the kernel: refuse it.
  if (static_cast<size_t>(n) < kEnvelopeHeader) return -EBADMSG;
  size_t length = static_cast<size_t>(n) - kEnvelopeHeader;
  if (length > size) return -EMSGSIZE;
  // Stored only after both length checks, so a refused message leaves *sender untouched.
  if (sender != nullptr) std::memcpy(sender, message.data(), kEnvelopeHeader);
  if (length > 0) std::memcpy(buffer, message.data() + kEnvelopeHeader, length);
  return static_cast<long>(length);
}

}  // namespace teekernel
