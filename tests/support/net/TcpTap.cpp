/*
 * Relays one loopback TCP connection without a thread of its own: bytes move only while a test
 * calls Pump. The call that finds a waiting client accepts it and connects on to the server port;
 * later calls copy whatever is readable, the client's side first, and record the client's bytes
 * alone. The two sockets are closed as a pair, so client_ by itself tells whether a connection
 * stands.
 */
#include "net/TcpTap.h"

#include "net/NetTestPeer.h"

namespace nettest {
namespace {

sockaddr_in Loopback(int port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = inet_addr("127.0.0.1");
  a.sin_port = htons(static_cast<u_short>(port));
  return a;
}

bool Readable(SOCKET s) {
  fd_set set;
  FD_ZERO(&set);
  FD_SET(s, &set);
  timeval t{0, 0};
  return select(0, &set, nullptr, nullptr, &t) == 1;
}

}  // namespace

TcpTap::TcpTap(int serverPort) : serverPort_(serverPort) {
  listen_ = ListenLoopback(port_);
}

TcpTap::~TcpTap() {
  CloseBoth();
  closesocket(listen_);
}

void TcpTap::CloseBoth() {
  if (client_ != INVALID_SOCKET) closesocket(client_);
  if (server_ != INVALID_SOCKET) closesocket(server_);
  client_ = server_ = INVALID_SOCKET;
}

void TcpTap::Pump() {
  if (client_ == INVALID_SOCKET) {
    if (!Readable(listen_)) return;
    client_ = accept(listen_, nullptr, nullptr);
    server_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in a = Loopback(serverPort_);
    if (connect(server_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) CloseBoth();
    return;
  }
  // A Forward that returns false has already closed both sockets, so the other direction must not
  // be tried after it.
  if (Forward(client_, server_, &fromClient_)) Forward(server_, client_, nullptr);
}

bool TcpTap::Forward(SOCKET from, SOCKET to, std::vector<BYTE>* record) {
  char buf[4096];
  while (Readable(from)) {
    const int n = recv(from, buf, sizeof buf, 0);
    // recv gives 0 when the peer closed in order and a negative value on an error; a short send
    // ends the relay too.
    if (n <= 0 || send(to, buf, n, 0) != n) {
      CloseBoth();
      return false;
    }
    if (record) record->insert(record->end(), buf, buf + n);
  }
  return true;
}

}  // namespace nettest
