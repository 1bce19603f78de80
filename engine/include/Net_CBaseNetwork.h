// The sockets of one network system: a TCP socket that listens for members
// or connects to a server, optionally a UDP and a raw ICMP socket, and one
// member per TCP connection. Non-blocking, polled from the main thread.
#pragma once

#include <vector>

#include "Net_CBaseSockEx.h"
#include "Net_CNetMember.h"

namespace qvk {

enum : int { PORT_TYPE_TCP = 0, PORT_TYPE_UDP = 1, PORT_TYPE_ICMP = 2, PORT_TYPE_MAX = 3 };

class CNBaseNetwork {
 public:
  // Creation flags (m_tyType).
  static constexpr DWORD TYPE_SERVER = 1u << 0;     // the TCP socket listens
  static constexpr DWORD TYPE_CLIENT = 1u << 1;     // the TCP socket connects to a server
  static constexpr DWORD TYPE_ICMP = 1u << 2;       // with an ICMP socket
  static constexpr DWORD TYPE_UDP = 1u << 3;        // with a UDP socket
  static constexpr DWORD TYPE_BACKLOG32 = 1u << 4;  // listen backlog 32 instead of 1
  static constexpr DWORD TYPE_NONBLOCK = 1u << 5;

  CNBaseNetwork();
  ~CNBaseNetwork();
  CNBaseNetwork(const CNBaseNetwork&) = delete;
  CNBaseNetwork& operator=(const CNBaseNetwork&) = delete;

  // Ports are set before Create; -1 is unset. After Create they hold the
  // ports actually bound.
  void SetPort(int iType, int iPort);
  int GetPort(int iType) const;

  // Makes the sockets and the own member; 1, or throws the int code of the
  // failing socket (-4: the own member could not be made).
  int Create(DWORD dwFlags, const char* pszHost);
  bool IsCreated() const { return m_tyType != 0; }

  // Server: accepts one pending connection as a new member. Null when none
  // waits, or when its socket already has a member (given through ppExisting).
  CNNetMember* Accept(CNNetMember** ppExisting);

  // Client: stream send and receive on the server connection (results of the
  // socket wrapper); a lost connection shuts the whole base network down.
  int SendToServer(const void* pData, int iSize, t_NSendRest* pRest);
  int RecvFromServer(void* pBuf, int iSize);
  // Server: the same on a member's connection; a lost connection closes
  // that member and reports its socket through pFailedSock.
  int SendToMember(CNNetMember* pMem, const void* pData, int iSize, SOCKET* pFailedSock, t_NSendRest* pRest);
  int RecvFromMember(CNNetMember* pMem, void* pBuf, int iSize, SOCKET* pFailedSock);

  int SendUDP(const sockaddr_in& to, const void* pData, int iSize);
  int RecvUDP(sockaddr_in* pFrom, void* pBuf, int iSize);
  int SendICMP(const sockaddr_in& to, const void* pData, int iSize);
  int RecvICMP(sockaddr_in* pFrom, void* pBuf, int iSize);

  // Server: one readiness check of the listening socket and the members for
  // the frame. Until the next check, Accept and RecvFromMember leave out the
  // socket call (once each) where the check found nothing waiting.
  void CheckReadiness();
  // Server, before a pass over the members: the check, unless one was made
  // since the last pass.
  void CheckReadinessForPass();
  // Server: true, once, for a member the last check found with nothing to read.
  bool TakeQuiet(const CNNetMember* pMem);
  CNNetMember* FindMemberFromSock(SOCKET s) const;
  // Ends one connection: half-close, drain, close, forget the member.
  void CloseMember(CNNetMember* pMem);
  // A server closes every member first, then the own end.
  void CloseAll();
  // Back to the constructed state (ports kept); 1.
  int Shutdown(int iFlag);

  CNNetMember* GetMyMember() const { return m_MyMember; }
  int GetMemberNum() const { return static_cast<int>(m_Members.size()); }

  DWORD m_tyType = 0;
  CNNetMember* m_MyMember = nullptr;
  CNBaseSockEx m_TcpSock;
  CNBaseSockEx m_UdpSock;
  CNBaseSockEx m_IcmpSock;
  int m_iPort[PORT_TYPE_MAX];

 private:
  int CreateSocket(CNBaseSockEx& sock, DWORD dwSockType, const char* pszHost, int iPortType, int iBackLog);
  void DrainAndClose(SOCKET s, bool own);

  std::vector<CNNetMember*> m_Members;  // owned
  bool m_bChecked = false;              // a check was made since the last member pass
  bool m_bListenQuiet = false;          // the check found no connection waiting
  std::vector<SOCKET> m_QuietMembers;   // member sockets the check found with nothing to read
};

}  // namespace qvk
