// The network context's holder of the engine's chat-server client: made with
// the context, started at network start, pumped once a frame, connected with
// the chat-server list of the character select, closed on disconnect and
// destroyed at shutdown.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace qvk {
class CNNetChatCL;
struct t_NetChatServer;
}  // namespace qvk

class CChatClientHolder {
 public:
  CChatClientHolder();
  ~CChatClientHolder();
  CChatClientHolder(const CChatClientHolder&) = delete;
  CChatClientHolder& operator=(const CChatClientHolder&) = delete;

  // With a parameter of 0 nothing is made (true); otherwise one client is
  // made and initialised with that many UDP links. False (and no client
  // left) when it cannot be.
  bool Create(int nParam);
  // Client 0 connects to the servers as the character (a, b) over UDP.
  bool Connect(const qvk::t_NetChatServer* pServers, int nCount, uint32_t dwA, uint32_t dwB);
  // Runs the update of every client that has a link.
  void Pump();
  // Closes every client's connection; the clients stay.
  void Close();
  // Ends and destroys every client.
  void CloseAll();
  // The client the senders use, or null.
  qvk::CNNetChatCL* GetCurrent() const;
  void ResetCurrent();
  qvk::CNNetChatCL* GetClient(int nIndex) const {
    return nIndex >= 0 && nIndex < GetClientCount() ? m_Clients[static_cast<size_t>(nIndex)].get() : nullptr;
  }
  int GetClientCount() const { return static_cast<int>(m_Clients.size()); }
  int GetConnectedCount() const { return m_nConnected; }

 private:
  std::vector<std::unique_ptr<qvk::CNNetChatCL>> m_Clients;
  int m_nConnected = 0;
  int m_nCurrent = -1;
};

using CChatClientHolderCl = CChatClientHolder;
