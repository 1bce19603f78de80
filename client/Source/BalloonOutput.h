// The text side of the characters' balloons: a speech line formatted into
// at most 255 characters, its chat markup removed, replacing what the
// character's speech balloon showed; a three-line notice replacing the
// character's message balloon. Character id 0, or a game context without
// the balloon managers, shows nothing.
#pragma once

#include <cstdarg>
#include <cstdint>

// Display flags of PutActorChatLineEx when its byte is set. A speech
// balloon takes a line's display flags as its font id (0: its own font).
constexpr uint32_t kChatLineExFlags = 37;
// Font of every notice.
constexpr uint32_t kMsgBalloonFont = 35;

// The chat type and the colour are accepted and not used: a speech balloon
// draws its text in its own colour. A non-zero tag byte makes the line close
// by itself once shown; a removal-marked line waits for
// ClearMarkedSpeechBalloons.
void PutActorChatLine(uint64_t qwId, int nChatType, uint32_t dwColorId, uint8_t byTag,
                      const char16_t* pszFormat, ...);
void PutActorChatLineEx(uint64_t qwId, int nChatType, uint32_t dwColorId, uint8_t byTag, uint8_t byFlag,
                        const char16_t* pszFormat, ...);
void PutActorChatLineColor(uint64_t qwId, int nChatType, uint32_t dwColor, uint8_t byTag,
                           uint8_t byRemovalMark, const char16_t* pszFormat, ...);
void PutActorChatLineV(uint64_t qwId, int nChatType, uint32_t dwColorId, uint8_t byTag, uint32_t dwFlags,
                       const char16_t* pszFormat, va_list args);
void PutActorChatLineColorV(uint64_t qwId, int nChatType, uint32_t dwColor, uint8_t byTag,
                            uint8_t byRemovalMark, uint32_t dwFlags, const char16_t* pszFormat, va_list args);
// A text shown as it stands (at most 255 characters), as PutActorChatLineEx.
void PutActorBalloon(uint64_t qwId, int nChatType, uint32_t dwColorId, uint8_t byTag, uint8_t byFlag,
                     const char16_t* pszText);
// Removes the character's speech balloon; id 0 does nothing.
void RemoveActorSpeechBalloons(uint64_t qwId);
// Removes every removal-marked line (answering a selection).
void ClearMarkedSpeechBalloons();

// Three texts with colour ids (mapped as the system lines' colours), shown
// for `iCountdown` frames (below 1: 180), closing by itself when bAutoClose.
void PutActorMsgBalloon(uint64_t qwId, const char16_t* pszText1, uint32_t dwColorId1,
                        const char16_t* pszText2, uint32_t dwColorId2, const char16_t* pszText3,
                        uint32_t dwColorId3, int32_t iCountdown, bool bAutoClose);
void PutActorMsgBalloonColor(uint64_t qwId, const char16_t* pszText1, uint32_t dwColor1,
                             const char16_t* pszText2, uint32_t dwColor2, const char16_t* pszText3,
                             uint32_t dwColor3, int32_t iCountdown, bool bAutoClose);
