// The connection with the daemon's one client: accepting it, reading its request records, writing
// response and notification frames back, and ending the daemon when the client goes away.
//
// Client to daemon, one record-stream record per request: a big-endian 32-bit length L, then L bytes
// holding an ignored little-endian word, a little-endian token and the encoded Request; L is at most
// 32768. Daemon to client, one frame per message: little-endian words n + 8, the type (1 response,
// 2 notification) and the token, then the n bytes of the encoded message; at most 32768 bytes.
#ifndef IMSBRIDGE_DAEMON_CONTROL_SOCKET_H
#define IMSBRIDGE_DAEMON_CONTROL_SOCKET_H

#include <cstdint>

namespace telbridged {

inline constexpr unsigned kMaxRecordBytes = 0x8000;
inline constexpr unsigned kMaxFrameBytes = 32768;
inline constexpr unsigned kFrameHeaderBytes = 12;
inline constexpr uint32_t kFrameTypeResponse = 1;
inline constexpr uint32_t kFrameTypeNotify = 2;
// How long a frame write waits for a client that does not read before it gives the client up.
inline constexpr int kWriteStallMs = 2000;

// The listening descriptor, closed when the client goes away.
void ImsSetListeningSocket(int fd);
// Callback of the listening watch: takes a new client.
void ImsAcceptCallback(int fd, short events, void* param);
// Callback of the client's watch: reads and dispatches every complete record.
void ImsCommandSocketCallback(int fd, short events, void* param);
// Writes one complete frame under the write mutex from any thread. 0 when every byte went out, -1
// when the frame was dropped (no client, too large, or the client failed or stalled; then the
// connection is shut down and the dispatch thread ends the daemon).
int ImsWriteToClient(const void* data, unsigned length);

}  // namespace telbridged

#endif  // IMSBRIDGE_DAEMON_CONTROL_SOCKET_H
