// Loopback helpers for the network tests: a Winsock session, a raw TCP
// server that writes any bytes, block builders, and network-system
// endpoints that record what they receive. Loopback only, ephemeral ports,
// bounded waits.
#pragma once

#include <win32.h>
#include <winsock2.h>

#include <functional>
#include <initializer_list>
#include <vector>

#include "Net_CNetSys.h"

namespace nettest {

// Winsock started for the life of the object.
class WinsockSession {
 public:
  WinsockSession();
  ~WinsockSession();
};

// A socket listening on 127.0.0.1 at an ephemeral port, written to `port`.
SOCKET ListenLoopback(int& port);

// A listening socket on 127.0.0.1 and the one connection it accepts.
class RawServer {
 public:
  RawServer();
  ~RawServer();
  int Port() const { return port_; }
  // Waits (bounded) for the connection.
  bool Accept();
  bool Send(const std::vector<BYTE>& bytes);
  // Reads what arrived within a short wait.
  std::vector<BYTE> Receive();
  // Closes the connection (with unread bytes pending, the system resets it).
  void CloseConnection();

 private:
  SOCKET listen_ = INVALID_SOCKET;
  SOCKET conn_ = INVALID_SOCKET;
  int port_ = 0;
};

// A peer entry of the add-user blocks.
qvk::t_NNetDataAddUserOne Entry(DWORD sock, DWORD uid, BYTE kind, BYTE sendOk);
// A peer list for the receiver whose socket number is sockTo.
std::vector<BYTE> PeerList(DWORD sockTo, const std::vector<qvk::t_NNetDataAddUserOne>& entries);
// A user block 1029 from a named sender and author, addressed as given.
std::vector<BYTE> UserOne(SHORT senderNo, DWORD senderUid, SHORT addressed, const std::vector<BYTE>& data);
// A block 1030 setting the flag of the peer (no, uid), sent by that peer.
std::vector<BYTE> SendOkFlg(SHORT no, DWORD uid, BYTE flag);

// A network system whose messages are byte vectors and which records every
// delivery.
struct Endpoint {
  struct Delivery {
    DWORD fromUid;
    std::vector<BYTE> data;
  };
  explicit Endpoint(int userNumMax = 8, int userBufSize = 4096, int recvSize = 65536);
  ~Endpoint();
  void Send(SHORT to, const std::vector<BYTE>& data, BYTE flags = qvk::SEND_FLG_DIRECT_LOOSE);
  void SendTo(const std::vector<qvk::t_NNetUserBase*>& users, const std::vector<BYTE>& data);
  // Starts a client of 127.0.0.1:port, or a server on an ephemeral port.
  bool StartClient(int port, DWORD options = 0);
  bool StartServer(int type = qvk::NET_SERVER1);
  // One frame as the game pumps it.
  void Pump();

  qvk::CNNetSys sys;
  std::vector<Delivery> received;
  int lastStatus = 0;
  int closeCalls = 0;
  // Answers every delivery from another peer by sending it back to -16
  // from inside the delivery.
  bool echoBack = false;
};

// Pumps every endpoint once a frame until done() or the frame limit.
bool PumpUntil(std::initializer_list<Endpoint*> endpoints, const std::function<bool()>& done,
               int maxFrames = 3000);

}  // namespace nettest
