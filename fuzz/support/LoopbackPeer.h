// The server side for the fuzz targets of network readers: a loopback TCP
// listener or UDP socket on an ephemeral port, through the Winsock layer
// (which stands on real sockets). Header-only: each target is one program.
#pragma once

#include <winsock2.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace fuzzsupport {

class LoopbackPeer {
 public:
  explicit LoopbackPeer(int type) {
    WSADATA wsa;
    if (WSAStartup(0x0202, &wsa) != 0) std::abort();
    m_sock = socket(AF_INET, type, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int len = sizeof addr;
    if (m_sock == INVALID_SOCKET || bind(m_sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        (type == SOCK_STREAM && listen(m_sock, 8) != 0) ||
        getsockname(m_sock, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
      std::abort();
    m_port = ntohs(addr.sin_port);
  }
  ~LoopbackPeer() {
    closesocket(m_sock);
    WSACleanup();
  }
  LoopbackPeer(const LoopbackPeer&) = delete;
  LoopbackPeer& operator=(const LoopbackPeer&) = delete;

  int Port() const { return m_port; }

  // TCP: takes the connection waiting and writes all bytes, then, when
  // asked, ends its sending side; the caller closes the connection when the
  // client is done.
  SOCKET AcceptAndSend(const uint8_t* data, size_t size, bool endSending) const {
    const SOCKET conn = accept(m_sock, nullptr, nullptr);
    if (conn == INVALID_SOCKET) std::abort();
    size_t done = 0;
    while (done < size) {
      const int n = send(conn, reinterpret_cast<const char*>(data + done), static_cast<int>(size - done), 0);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    if (endSending) shutdown(conn, SD_SEND);
    return conn;
  }

  // UDP: waits for a datagram and gives its sender.
  sockaddr_in ReceiveFrom() const {
    char buffer[2048];
    sockaddr_in from{};
    int len = sizeof from;
    if (recvfrom(m_sock, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &len) < 0)
      std::abort();
    return from;
  }
  void SendTo(const sockaddr_in& to, const std::vector<uint8_t>& bytes) const {
    sendto(m_sock, reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()), 0,
           reinterpret_cast<const sockaddr*>(&to), sizeof to);
  }
  // UDP: drops what the client said, so the next input starts afresh.
  void Drain() const {
    ULONG nonBlocking = 1;
    ioctlsocket(m_sock, FIONBIO, &nonBlocking);
    char buffer[2048];
    while (recv(m_sock, buffer, sizeof buffer, 0) >= 0) {
    }
    nonBlocking = 0;
    ioctlsocket(m_sock, FIONBIO, &nonBlocking);
  }

 private:
  SOCKET m_sock = INVALID_SOCKET;
  int m_port = 0;
};

}  // namespace fuzzsupport
