// A small virtual smart card for the tests: it connects to the virtual reader (vpcd) inside a test's
// pcscd and answers it. Frames both ways are a 2-byte big-endian length and a payload; a 1-byte payload
// is a reader command (0 power off, 1 power on, 2 reset, 4 get ATR), anything longer an APDU.
//
// The card's ATR offers T=0 and T=1. Its APDUs: SELECT (INS A4) answers 90 00; READ BINARY (INS B0)
// answers Le bytes counting up from 0 (Le 0 means 256) and 90 00; every other instruction answers
// 6D 00 (instruction not supported).
//
//   virtual_card <port>     exits when the reader closes the connection
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// TS 3B; T0 80: TD1 follows, no historical bytes; TD1 80: T=0, TD2 follows; TD2 01: T=1; TCK 01 is
// the XOR of T0..TD2, required once T=1 is offered.
const std::vector<uint8_t> kAtr = {0x3B, 0x80, 0x80, 0x01, 0x01};

bool readAll(int fd, uint8_t* data, size_t length) {
  while (length > 0) {
    const ssize_t got = ::recv(fd, data, length, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    data += got;
    length -= static_cast<size_t>(got);
  }
  return true;
}

bool writeFrame(int fd, const std::vector<uint8_t>& payload) {
  std::vector<uint8_t> frame = {static_cast<uint8_t>(payload.size() >> 8), static_cast<uint8_t>(payload.size())};
  frame.insert(frame.end(), payload.begin(), payload.end());
  return ::send(fd, frame.data(), frame.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(frame.size());
}

std::vector<uint8_t> answer(const std::vector<uint8_t>& apdu) {
  const uint8_t ins = apdu[1];
  if (ins == 0xA4) return {0x90, 0x00};
  if (ins == 0xB0) {
    const size_t le = apdu.size() >= 5 && apdu[4] != 0 ? apdu[4] : 256;
    std::vector<uint8_t> data(le);
    for (size_t i = 0; i < le; ++i) data[i] = static_cast<uint8_t>(i);
    data.push_back(0x90);
    data.push_back(0x00);
    return data;
  }
  return {0x6D, 0x00};
}

int connectToReader(uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The reader starts listening when pcscd loads it; keep trying for a while.
  for (int attempt = 0; attempt < 200; ++attempt) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return fd;
    ::close(fd);
    ::usleep(50 * 1000);
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <port>\n", argv[0]);
    return 2;
  }
  const int fd = connectToReader(static_cast<uint16_t>(std::strtoul(argv[1], nullptr, 0)));
  if (fd < 0) {
    std::perror("virtual_card: connect");
    return 1;
  }
  const int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  for (;;) {
    // Delayed acks would hold every short answer back by tens of milliseconds; Linux clears the flag
    // again after use, so it is set before every read.
    ::setsockopt(fd, IPPROTO_TCP, TCP_QUICKACK, &one, sizeof one);
    uint8_t header[2];
    if (!readAll(fd, header, sizeof header)) break;
    std::vector<uint8_t> payload((header[0] << 8) | header[1]);
    if (payload.empty() || !readAll(fd, payload.data(), payload.size())) break;
    if (payload.size() == 1) {
      if (payload[0] == 4 && !writeFrame(fd, kAtr)) break;
      continue;  // power off, power on and reset need no answer
    }
    if (!writeFrame(fd, answer(payload))) break;
  }
  ::close(fd);
  return 0;
}
