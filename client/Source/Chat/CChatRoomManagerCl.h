// The chat room the player is in (at most one): the room requests to the
// game server, the room's name, password, owner and members from its
// answers, and the room windows that follow them. One request is
// outstanding at a time; every sender does nothing while it waits.
#pragma once

#include <Net_CNetMessanger.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CActorCl;
class CChatRoomView;
class CNetRequest;

struct CChatRoom {
  uint32_t m_dwId = 0;
  std::u16string m_Name;      // at most 31 characters
  std::u16string m_Password;  // at most 7; empty: an open room
  uint64_t m_qwOwner = 0;
  std::vector<uint64_t> m_Members;
};

class CChatRoomManagerCl;
// The running game's chat-room manager, or null.
CChatRoomManagerCl* GetChatRoomManager();

class CChatRoomManagerCl {
 public:
  // Refusals of ValidateRoomInput, and the server's room errors.
  static constexpr int kRoomBadName = 3, kRoomNameTooLong = 4, kRoomBadPassword = 6;
  static constexpr uint32_t kRoomOpen = 1, kRoomPassword = 2;

  CChatRoomManagerCl() = default;
  ~CChatRoomManagerCl();
  CChatRoomManagerCl(const CChatRoomManagerCl&) = delete;
  CChatRoomManagerCl& operator=(const CChatRoomManagerCl&) = delete;

  // An actor's chat room: id 0 none; kind 1 open, 2 password, 0 with an id:
  // its room frame is not to be opened.
  struct t_ActorRoom {
    uint32_t m_dwId = 0;
    uint8_t m_byKind = 0;
  };
  t_ActorRoom GetActorRoom(uint64_t qwActor) const;
  void SetActorRoom(uint64_t qwActor, uint32_t dwId, uint8_t byKind);
  // A room's title for the sign over its actors: the client knows only the
  // name of the room it is in itself; empty for any other.
  std::u16string GetRoomTitle(uint32_t dwRoomId) const;

  const CChatRoom* GetRoom() const { return m_pRoom.get(); }
  bool IsPending() const;
  void SetView(CChatRoomView* pView) { m_pView = pView; }
  CChatRoomView* GetView() const { return m_pView; }
  // A line of chat kind 8 for the room's window.
  void PutRoomLine(uint64_t qwSpeaker, const std::u16string& text);

  // ---- requests ----
  // 1 pending or without own actor, a refusal of ValidateRoomInput, 0 sent.
  int SendCreateRoom(const std::u16string& name, bool bPassword, const std::u16string& password);
  void SendEnterRoom(uint32_t dwRoomId, const char16_t* pszPassword);
  void SendRoomSettings(uint32_t dwRoomId, const std::u16string& name, bool bPassword,
                        const std::u16string& password, uint64_t qwOwner);
  void ChangeSettings(uint32_t dwRoomId, const std::u16string& name, bool bPassword,
                      const std::u16string& password);
  void PassAuthority(uint32_t dwRoomId, uint64_t qwMember);
  bool SendFaceExpression(uint32_t dwExpression);
  // 0 left (354 sent, room dropped), 1 nothing done.
  uint32_t SendLeaveRoom();
  // The play screen ends: the room is left and its windows hidden.
  void LeaveAndReset();
  // The server let the player join the room of that actor.
  void JoinActorRoom(uint64_t qwActor);

  // ---- server messages (the whole message; the dispatcher checked the runs) ----
  bool OnRoomInfo(const uint8_t* pMsg, size_t uSize);        // 349
  void OnRoomUpdate(const uint8_t* pMsg, size_t uSize);      // 351
  void OnSettingsResult(const uint8_t* pMsg, size_t uSize);  // 353
  bool OnRoomLeft(const uint8_t* pMsg, size_t uSize);        // 355
  bool OnFaceExpression(const uint8_t* pMsg, size_t uSize);  // 359

  // 0 accepted, else kRoomBadName, kRoomNameTooLong or kRoomBadPassword (the message shown);
  // an empty name becomes the own name's room, a refused password is emptied.
  int ValidateRoomInput(std::u16string& name, bool bPassword, std::u16string& password) const;
  static void ShowRoomError(uint32_t dwCode);
  // The member records of a room message's run from uFirst appended; grouped
  // (351): only records between a head (192, which empties the list) and an
  // end (194) count. A run that does not end throws the loop guard's exception.
  static void ReadMembers(const uint8_t* pMsg, size_t uSize, size_t uFirst, bool bGrouped, int nLine,
                          std::vector<uint64_t>& members);
  // 1 without actor manager or own actor, else 0 with the room dropped.
  uint32_t ClearRoom();

 private:
  void CreateRoom(uint32_t dwId, uint64_t qwOwner, const char16_t* pszName, const char16_t* pszPassword);
  void ReleaseRequest();
  bool SendWaiting(const CNetRequest& request);

  qvk::t_NNetMessangerHandle m_Link;
  std::unique_ptr<CChatRoom> m_pRoom;
  std::map<uint64_t, t_ActorRoom> m_ActorRooms;
  CChatRoomView* m_pView = nullptr;
};

