// Named shared-memory pipes: the objects "iwshmem://<id>" through which secure-OS processes hand each
// other data.
#ifndef ROOTLAUNCHER_SERVICES_SHMEM_H
#define ROOTLAUNCHER_SERVICES_SHMEM_H

#include <cstddef>
#include <cstdint>

namespace secureos {

// Mode of a newly created object: only the creator's identity may use it.
constexpr uint32_t kShmemCreateMode = 0600;

// Opens pipe id with the kernel's open flags; a name of 16 characters or more gives EINVAL and -1.
int shmem_open(uint32_t id, uint32_t flags);
int shmem_open_rw(uint32_t id);
int shmem_create(uint32_t id);
int shmem_close(int fd);
// Sets the object's size; a failing close panics.
long shmem_set_size(uint32_t id, uint32_t size);
int shmem_unlink(uint32_t id);
// Maps size bytes from offset 0, read-write when writable; returns the address or map_failed().
void* shmem_map(int fd, size_t size, bool writable);
// Opens, maps and closes (a failing close panics); map_failed() when the open fails.
void* shmem_open_map(uint32_t id, size_t size, bool writable);
// The object's size (control command 0).
long shmem_get_size(int fd, uintptr_t argument);

}  // namespace secureos

#endif  // ROOTLAUNCHER_SERVICES_SHMEM_H
