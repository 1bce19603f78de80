// A TCP relay on 127.0.0.1 that a client connects to instead of its server:
// it forwards both ways unchanged and keeps every byte the client sent, so
// that a test can read the blocks as they went on the wire. Pumped by the
// test; one client.
#pragma once

#include <win32.h>
#include <winsock2.h>

#include <vector>

namespace nettest {

class TcpTap {
 public:
  explicit TcpTap(int serverPort);
  ~TcpTap();
  TcpTap(const TcpTap&) = delete;
  TcpTap& operator=(const TcpTap&) = delete;

  int Port() const { return port_; }
  // Takes the client when it comes (connecting on to the server), then
  // forwards what waits on either side.
  void Pump();
  // Every byte the client sent, in order.
  const std::vector<BYTE>& FromClient() const { return fromClient_; }

 private:
  // False when the side closed; both connections are then closed.
  bool Forward(SOCKET from, SOCKET to, std::vector<BYTE>* record);
  void CloseBoth();

  SOCKET listen_ = INVALID_SOCKET;
  SOCKET client_ = INVALID_SOCKET;
  SOCKET server_ = INVALID_SOCKET;
  int port_ = 0;
  int serverPort_ = 0;
  std::vector<BYTE> fromClient_;
};

}  // namespace nettest
