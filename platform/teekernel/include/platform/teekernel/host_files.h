// File access of the stand-in kernel, confined to its root folder.
//
// The secure OS's file system has names and regular files only: no links, no FIFOs, no devices. The
// host folder behind it may hold whatever has been planted there, so
// every call walks a name from the root one component at a time and refuses a symbolic link at any
// component, and an open never waits and yields only regular files. The root folder itself is reached
// as configured, links included: where it lies is the caller's choice.
#ifndef PLATFORM_TEEKERNEL_HOST_FILES_H
#define PLATFORM_TEEKERNEL_HOST_FILES_H

#include <sys/stat.h>
#include <sys/types.h>

#include "platform/teekernel/host_config.h"

namespace teekernel {

// Opens the file with host open flags (O_CREAT makes the missing folders on the way first). Returns a
// blocking host descriptor of a regular file, or a negated error: ELOOP for a link on the way or at
// the name, ENOTDIR for a component that is not a folder, EISDIR for a folder at the name, ENXIO for
// anything else that is not a regular file, or what the host reports.
int openRootFile(const ResolvedName& name, int hostFlags, mode_t mode);

// Removes the name (a link at it or on the way is refused with ELOOP). 0 or a negated error.
int unlinkRootFile(const ResolvedName& name);

// The status of what the name refers to, without following a link (one is refused with ELOOP). 0 or a
// negated error.
int statRootFile(const ResolvedName& name, struct stat* out);

}  // namespace teekernel

#endif  // PLATFORM_TEEKERNEL_HOST_FILES_H
