// How the host stand-in carries a secure-OS queue message on a POSIX queue: the kernel puts the
// sender's process id in front of the payload, so the receiver learns who really sent it.
#ifndef PLATFORM_TEEKERNEL_QUEUE_ENVELOPE_H
#define PLATFORM_TEEKERNEL_QUEUE_ENVELOPE_H

#include <mqueue.h>

#include <cstddef>
#include <cstdint>

namespace teekernel {

constexpr size_t kQueueMaxPayload = 4096;
constexpr size_t kEnvelopeHeader = sizeof(uint32_t);
constexpr long kQueueDepth = 8;

// The attributes of every queue the stand-in creates.
mq_attr queueAttributes();

// Sends payload on q stamped with the sending process id: 0 or a negated error number.
long sendEnvelope(mqd_t q, const void* payload, size_t length);

// Receives one message from q into buffer; stores the sender's id when sender is not null. Waits at
// most timeoutMs milliseconds when it is not negative. Returns the payload length or a negated error
// number (-EMSGSIZE when the payload does not fit: the message is then dropped).
long receiveEnvelope(mqd_t q, void* buffer, size_t size, uint32_t* sender, int timeoutMs);

}  // namespace teekernel

#endif  // PLATFORM_TEEKERNEL_QUEUE_ENVELOPE_H
