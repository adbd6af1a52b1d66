// Message queues of the kernel's "mq://" name space.
#ifndef ROOTLAUNCHER_SERVICES_MQ_H
#define ROOTLAUNCHER_SERVICES_MQ_H

#include <cstddef>
#include <cstdint>

namespace secureos {

constexpr size_t kQueueNameBufferSize = 1024;

// Opens a queue; a null name gives ENOENT, a name not beginning "mq://" gives EINVAL.
int mq_open(const char* name, uint32_t flags, uint32_t mode);
int mq_unlink(const char* name);
int mq_close(int fd);
long mq_send(int fd, const void* buffer, size_t length);
long mq_receive(int fd, void* buffer, size_t size);
// As mq_receive, also reporting the sender the kernel recorded for the message.
long mq_receive_from(int fd, void* buffer, size_t size, uint32_t* sender);
// Formats "mq://a-b" into buffer (kQueueNameBufferSize bytes); 1 when the name was cut, else 0.
int form_queue_name(char* buffer, const char* a, const char* b);
// Opens the queue "mq://a-b"; -1 after a console line when the name does not fit.
int mq_open_named(const char* a, const char* b, uint32_t flags, uint32_t mode);

}  // namespace secureos

#endif  // ROOTLAUNCHER_SERVICES_MQ_H
