// The engine's thin layer over Windows Sockets: one owned socket handle,
// creation, binding, addresses, options, and the send and receive calls with
// the engine's result codes; also the Winsock start-up of the game object.
#pragma once

#include <win32.h>
#include <winsock2.h>

namespace qvk {

// Results of CNBaseSock::Send.
enum : int {
  BASESOCK_SEND_RES_OK_WAIT = 2,         // all sent, after at least one would-block answer
  BASESOCK_SEND_RES_OK = 1,              // all sent without waiting
  BASESOCK_SEND_RES_ERR_NOSEND = 0,      // another socket error; the rest stays unsent
  BASESOCK_SEND_RES_ERR_SHOUTDOWN = -1,  // the connection is gone
  BASESOCK_SEND_RES_ERR_RETRY = -2,      // the caller's limit of would-block answers was passed
};

// The part of a stream send that did not go out.
struct t_NSendRest {
  const BYTE* pData = nullptr;
  int iSize = 0;
};

class CNBaseSock {
 public:
  // Option bit of m_dwFlags: a numeric host is confirmed by a reverse look-up.
  static constexpr DWORD FLG_RESOLVE_REVERSE = 2;

  CNBaseSock();
  // The owner closes the socket first; the destructor never does.
  ~CNBaseSock();
  CNBaseSock(const CNBaseSock&) = delete;
  CNBaseSock& operator=(const CNBaseSock&) = delete;

  // kind 0 UDP, 1 TCP, 2 raw ICMP; any other value is an existing handle,
  // returned as it is. 0 on failure.
  static SOCKET CreateSocket(UINT_PTR kind);
  // Closes the socket; forgets m_Socket when it was that one.
  void Close(SOCKET s);
  // 1 bound; -1 address in use; -2 address not available; 0 other failure.
  static int BindSock(SOCKET s, const sockaddr_in& addr);
  // Fills an IPv4 address (network order) and port; port -1 is the ftp port.
  static int SetAddr(sockaddr_in& addr, ULONG ulAddr, int iPort);
  // The wildcard address for an empty host, else ResolveAddr; 1 or 0.
  int SetAddrFromHost(sockaddr_in& addr, const char* pszHost, int iPort);
  // A dotted address (names are not resolved), optionally confirmed by a
  // reverse look-up whose address list gives entry index; 0 on failure.
  ULONG ResolveAddr(const char* pszHost, int index);
  // This machine's first IPv4 address as dotted text; 1 or 0.
  static int GetMyAddr(char* pszOut, int iSize);
  // Dotted text of an address (network order).
  static void AddrToStr(ULONG ulAddr, char* pszOut, int iSize);
  // True when the services database knows the port.
  static bool IsPortRegistered(int iPort);
  // Nagle's algorithm on (nonzero) or off; 1 when changed, 0 otherwise.
  int SetNagle(int iWanted);
  // Enlarges the send (nonzero) or receive buffer; 1 when it holds iSize.
  int SetBufSize(int iWhich, int iSize);
  // After a would-block answer only: waits up to iSeconds for the socket to
  // be ready in any way; 1 when it was, else 0.
  static int WaitSelect(SOCKET s, int iSeconds);
  // One datagram (below 450 bytes) to the address; 1 sent, 0 failed.
  int SendTo(const sockaddr_in& to, const void* pData, int iDataSize);
  // Stream send in steps of at most 1400 bytes; a BASESOCK_SEND_RES value.
  // s 0 means m_Socket. A failure reports the unsent rest through pRest.
  int Send(SOCKET s, const void* pData, int iDataSize, t_NSendRest* pRest, int iRetryMax, int iSleepSpacing);
  // One datagram: its size; -1 on a reset; 0 otherwise (nothing queued too).
  int RecvFrom(sockaddr_in* pFrom, void* pBuf, int iSize);
  // Stream receive: the count; -1 when the connection was reset or the peer
  // closed it; 0 when nothing came or another error.
  int Recv(SOCKET s, void* pBuf, int iSize);
  // RFC 1071 checksum of the bytes as little-endian 16-bit words.
  static WORD Checksum(const void* pData, int iSize);

  DWORD m_dwFlags;
  SOCKET m_Socket;
};

// Winsock 1.1 start-up; 1 on success, 0 on failure.
int NWSAStartup();

}  // namespace qvk
