// The chat data: every line the player says goes out through it, by kind to
// the game server (message 81) or to a chat-server channel, and every line
// that arrives (message 82, the chat clients' events) becomes a chat-window
// line, a balloon and a face-chat entry. Lines sent to the game server wait
// as pending until the server echoes them; 83 refuses one by its serial.
#pragma once

#include "CChatFloodGuard.h"
#include "CNameHistory.h"

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <list>
#include <memory>
#include <string>
#include <vector>

class CChatPorts;
class CChatRoomManagerCl;
class CChatTypeFilter;
struct t_ChatEvent;
struct t_ChatLineRecord;
struct t_ChatOwn;

class CChatDataCl {
 public:
  struct t_Pending {
    uint32_t m_dwKind;
    uint32_t m_dwSerial;
    time_t m_Time;
  };

  explicit CChatDataCl(std::unique_ptr<CChatPorts> pPorts);
  ~CChatDataCl();
  CChatDataCl(const CChatDataCl&) = delete;
  CChatDataCl& operator=(const CChatDataCl&) = delete;

  bool Init();
  void Reset();
  void Release();

  void SendLine(const std::u16string& text, const std::u16string& target, int nKind, uint32_t dwExtra);
  void RouteLine(const std::u16string& text, const std::u16string& target, int nKind, uint32_t dwExtra);

  void OnChatLine(const uint8_t* pMsg, size_t uSize);
  void OnChatRefused(const uint8_t* pMsg, size_t uSize);
  // Every chat client once, then the pending lines older than 60 s go.
  void PollChatClients();
  void PollChatClient(int nIndex);
  void ExpirePending();

  std::u16string GetReplyTarget() const { return m_Partners.GetFront(); }
  // Names that whispered to us and names we whispered to, each with the time (ms) of the last line.
  const CNameHistory& GetWhisperPartners() const { return m_Partners; }
  const CNameHistory& GetWhisperTargets() const { return m_Targets; }
  CChatTypeFilter* GetFilter() const { return m_pFilter.get(); }
  // Resets the filter and reads the character's file.
  void ReloadChatTypeFilter(const std::string& path);
  const std::list<t_Pending>& GetPending() const { return m_Pending; }
  CChatPorts& Ports() const { return *m_pPorts; }
  // The chat room of the play (made by Reset); null outside play.
  CChatRoomManagerCl* GetRooms() const { return m_pRooms.get(); }
  // Play ends: the room is left and its windows hidden, then dropped.
  void EndRooms();

 private:
  void SendToGame(const t_ChatOwn& own, const std::u16string& text, int nKind, uint32_t dwFlags);
  void SendToChat(const t_ChatOwn& own, const std::u16string& text, const std::u16string& target, int nKind,
                  bool bGmMark, uint32_t dwExtra);
  void ShowGameLine(const t_ChatLineRecord& line, bool bFound, bool bOwn);
  void OnOwnDelivered(const t_ChatEvent& ev, int nKind);
  void OnOtherLine(const t_ChatEvent& ev, int nKind);
  void RemovePending(uint32_t dwSerial);
  void PutMsg(int nChatType, uint32_t dwColorId, uint32_t dwNumber, const std::vector<std::u16string>& args);

  std::unique_ptr<CChatPorts> m_pPorts;
  uint32_t m_dwSerial = 0;
  std::list<t_Pending> m_Pending;
  CNameHistory m_Partners;
  CNameHistory m_Targets;
  CChatFloodGuard m_FloodGuard;
  std::unique_ptr<CChatTypeFilter> m_pFilter;
  std::unique_ptr<CChatRoomManagerCl> m_pRooms;
};
