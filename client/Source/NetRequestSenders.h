// The requests the client sends to the game server about what the player
// does, one free function per message, each laid out by its fixed record and
// sent on the game-server link: most plainly, the move, actor-check,
// play-state, battle-command and return-home requests through the messenger.
// Unless said otherwise a sender sends nothing, and answers false, while the
// network context is not started or there is no own player; the own player
// is named by the own character's id and the own actor's floor id.
#pragma once

#include <win32.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace qvk {
class t_NNetMessangerHandle;
struct t_NNetUserBase;
}  // namespace qvk

// The moving actor of a move request, as its route mover left it.
struct t_NetMoveActor {
  uint64_t m_qwId = 0;
  uint32_t m_dwFloorId = 0;
  int16_t m_shGoalX = 0;  // the route mover's lattice point once the new route is set
  int16_t m_shGoalY = 0;
  uint8_t m_bySpeedMode = 0;
};

// Another actor named by the name request: a word of its record, its floor
// and its id.
struct t_NetActorRef {
  uint32_t m_dwWord = 0;
  uint32_t m_dwFloorId = 0;
  uint64_t m_qwId = 0;
};

// One entry of the friend list as the memo request reads it.
struct t_NetFriendMemo {
  uint32_t m_dwFirst = 0;
  uint32_t m_dwSecond = 0;
  std::u16string m_Name;
  bool m_bMemoSet = false;
};

bool NetSendActorInfoReq(uint64_t qwId);  // 61
bool NetSendMoveReq(const t_NetMoveActor& actor, uint32_t dwKind, bool bConfined, const float (&afCut)[2],
                    const float (&afStart)[2], uint8_t byDirection, qvk::t_NNetMessangerHandle* pHandle,
                    uint32_t dwSequence);                                             // 66
bool NetSendActorDir(uint64_t qwId, uint32_t dwDirection);                            // 71
bool NetSendMotionReq(uint64_t qwId, uint32_t dwMotion, uint8_t byFlag);              // 73
bool NetSendBalloonReq(uint64_t qwId, uint32_t dwBalloon);                            // 75
bool NetSendTarget(uint8_t byFlag, uint64_t qwTargetId, const std::u16string& name);  // 78
bool NetSendActorEquipReq(uint64_t qwId, uint8_t byFlag);                             // 109
bool NetSendBattleInput(uint32_t dwValue);                                            // 168
void NetSendPlayState();                                                              // 171
void NetSendBattleCommand();                                                          // 159
bool NetSendBattleItemReq(uint32_t dwValue);                                          // 174
bool NetSendBattleAuto(uint32_t dwValue);                                             // 176
bool NetSendActorCheckReq(uint64_t qwCheckedId, const uint32_t (&adwCell)[2],
                          qvk::t_NNetMessangerHandle* pHandle, uint32_t dwWord, uint8_t byF1,
                          uint8_t byF2);                                                             // 198
bool NetSendPlayerAction(uint64_t qwTargetId, uint32_t dwKind, uint32_t dwValue, uint32_t dwExtra);  // 200
bool NetSendReturnHome();                                                                            // 205
// The event name is 8-bit text of at most 63 bytes; null values send zeros.
bool NetSendEventEnd(const char* pszEventName, const uint32_t* pdwValues = nullptr);            // 208
bool NetSendSelectAnswer(uint32_t dwA, uint32_t dwB, uint32_t dwC);                             // 213
bool NetSendCookReq(uint32_t dwRecipeId);                                                       // 272
bool NetSendFollowReq(uint64_t qwTargetId, bool bOn);                                           // 235
bool NetSendActorDetailReq(uint64_t qwId, uint16_t ushValue);                                   // 246
bool NetSendReliefReq();                                                                        // 264
bool NetSendSupportBattle(uint64_t qwValue);                                                    // 265
bool NetSendFriendAdd(uint32_t dwValue, const std::u16string& name, uint64_t qwId = 0);          // 283, 1
bool NetSendFriendOp2(uint32_t dwValue, const std::u16string& name, uint64_t qwId = 0);          // 283, 2
bool NetSendFriendOp3(uint64_t qwTargetId);                                                     // 283, 3
bool NetSendFriendOp5(uint64_t qwRequester, uint32_t dwAnswer);                                  // 283, 5
bool NetSendFriendMemo(const std::vector<t_NetFriendMemo>& list);                               // 285
bool NetSendShowFlag(uint32_t dwKind, uint32_t dwOn);                                           // 287
bool NetSendBattleOption(uint8_t byA, uint32_t dwB, uint32_t dwC, uint8_t byD, uint16_t ushE);  // 293
bool NetSendLogoutReq(uint32_t dwKind);                                                         // 305
bool NetSendHelpTrigger1(uint32_t dwA, uint32_t dwB, uint32_t dwC);                             // 311
bool NetSendHelpTrigger2(uint32_t dwA, uint32_t dwB);                                           // 311
bool NetSendOptionSet(bool bOn);                                                                // 317
bool NetSendMovieEndReq(uint32_t dwMovieId, qvk::t_NNetMessangerHandle* pHandle);               // 342
// Needs only the network context started.
bool NetSendActorNameReq(const t_NetActorRef& actor);         // 356
bool NetSendPlayerModeReq(uint32_t dwMode, uint32_t dwValue);  // 251
bool NetSendChatMode(uint32_t dwValue);                       // 420
bool NetSendSkitEnd();                                        // 424
bool NetSendCharaTitleReq(uint64_t qwId, uint16_t ushValue);  // 432
// The help pages' request: the own id and the form's name and value pairs;
// false without the own player or when the pairs do not fit a message.
bool NetSendHelpPageReq(const std::vector<std::pair<std::string, std::string>>& pairs);  // 105
// Asks for the help page's waiting count; sets the receive context's
// help-request flag.
bool NetSendHelpWait();  // 105
// The refresh request for the actors around the own actor that the server
// has not spoken of for 180,000 ms (at most 8, each at most once in
// 60,000 ms); with bForce sent at once and without ids.
void SendActorRefreshReq(uint64_t qwId, bool bForce);  // 62

// Answers the server's open selection with type 213 and closes it; false
// without own character data or open selection.
bool AnswerPendingSelect();
// The game-server link's messenger time-out callback.
void OnMessangerTimeOutClToGs(SHORT tyToNetUserNo, qvk::t_NNetUserBase* pUser, int iZero, WORD ushSendFlg,
                              const void* pMsg, void* pValue);
