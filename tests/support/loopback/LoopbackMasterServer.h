// A master server on a loopback address for the tests and for a local run:
// the engine's side of the frame protocol (login, logout, keep-alive, room
// binding, from the fake master server) and the game's requests on the link
// (login 51, character list 53, create 55, delete 57, select 59, making
// parameters 61), answered as the test chooses. Every message the client
// sent is kept, decoded field by field. Pumped by its owner; main thread only.
#pragma once

#include "fake/FakeMasterServer.h"
#include "loopback/ClientMessage.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace loopback {

// One character of the list answer (record 32).
struct t_CharaSlot {
  uint64_t m_qwId = 0;
  std::u16string m_Name;
  std::u16string m_Text;  // the slot's second text
  uint32_t m_dwKind = 1;
  uint32_t m_dwSex = 1;
  uint32_t m_dwJob = 1;
  uint32_t m_dwTutorialBits = 0;
  int8_t m_acLooks[3] = {0, 0, 0};  // looks A, B and E
  int32_t m_anWhole[4] = {0, 0, 0, 0};  // the slot's four whole numbers (level, experience, money, play hours)
  float m_afValues[8] = {};              // its eight decimal numbers (the fifth is not shown)
};

// The play data of the select answer (type 60).
struct t_SelectAnswer {
  uint32_t m_dwRoomNo = 3;
  uint32_t m_dwWord = 0x5E1EC7;
  uint32_t m_adwConnect[5] = {11, 12, 13, 14, 15};
  std::vector<std::array<uint32_t, 3>> m_ChatServers;
};

class LoopbackMasterServer : public fake::FakeMasterServer {
 public:
  LoopbackMasterServer();

  // The account the engine login accepts, alone or with the client's login
  // domain; another password is answered with m_nWrongPasswordResult. With
  // m_bAnyAccount every account name and password is accepted (a local run).
  std::string m_Account = "player";
  std::string m_Password = "zorv";
  bool m_bAnyAccount = false;
  std::string m_LoginDomain = "@zorv";
  int m_nWrongPasswordResult = -27;
  int16_t m_shGameLoginResult = 0;
  uint32_t m_dwGameLoginWord = 0x600D;
  // The game login's answer names this account id instead of the one sent
  // (empty: the one sent), or another user than the client.
  std::string m_GameLoginAccountId;
  bool m_bGameLoginOtherUser = false;
  int16_t m_shListResult = 0;
  std::vector<t_CharaSlot> m_Characters;
  int32_t m_nFreeSlots = 0;
  uint64_t m_qwLastPlayed = 0;
  int16_t m_shCreateResult = 0;
  int16_t m_shDeleteResult = 0;
  int16_t m_shSelectResult = 0;
  // The select answer's size (112: its whole play data).
  size_t m_uSelectSize = 112;
  t_SelectAnswer m_Select;
  // Where the client is sent when it asks for a room.
  fake::RoomBind m_Room{0, 3};
  // Reads everything, answers nothing.
  bool m_bSilent = false;
  // What the client sent, decoded.
  std::vector<t_ClientMessage> m_Log;

  // The three characters of the sample world.
  static std::vector<t_CharaSlot> ThreeCharacters();
  // The answers as they travel.
  std::vector<uint8_t> CharaListAnswer(uint32_t dwMsgNo) const;
  std::vector<uint8_t> SelectAnswer(uint32_t dwMsgNo) const;
  static std::vector<uint8_t> MakeParamAnswer(uint32_t dwMsgNo);

  void OnReceived(const fake::FrameMsg& msg) override;

 protected:
  void Answer(const fake::FrameMsg& msg) override;

 private:
  bool IsAccount(const std::string& account) const;
  void AnswerGame(const fake::FrameMsg& msg, const t_ClientMessage& decoded);
  // An accepted create puts the character into the list it answers next.
  void AddMadeCharacter(const t_ClientMessage& request);
};

// A game answer: the 12-byte header (flag 0, the type, the size, the
// request's number, extra byte 0, the result), the rest zero.
std::vector<uint8_t> GameAnswer(uint16_t ushType, size_t uSize, uint32_t dwMsgNo, int16_t shResult = 0);

}  // namespace loopback
