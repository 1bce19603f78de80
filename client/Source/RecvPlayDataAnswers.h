// The game server's answers and notices that go to the play-data owners of
// the game context: the UI request sender (93, 103), the floor's disaster
// (143), the return-home request (206), the carry request (229 to 233), the
// item and title definitions (238, 240), the movie end (343), the play-time
// limit (364), the title requests (434 to 441) and the battle invitations
// (451, 453). An owner that is absent takes nothing.
#pragma once

#include <cstddef>
#include <cstdint>

void RecvMacroRunRes(const uint8_t* pMsg, size_t uSize);         // 93
void RecvUICommandRes(const uint8_t* pMsg, size_t uSize);        // 103
void RecvFloorObjectState(const uint8_t* pMsg, size_t uSize);    // 143
void RecvReturnHomeRes(const uint8_t* pMsg, size_t uSize);       // 206
void RecvCarryRes(const uint8_t* pMsg, size_t uSize);            // 229
void RecvCarryNotice(const uint8_t* pMsg, size_t uSize);         // 230, 232, 233
void RecvItemSrcParamRes(const uint8_t* pMsg, size_t uSize);     // 238
void RecvCharaTitleData(const uint8_t* pMsg, size_t uSize);      // 240
void RecvMovieEndRes(const uint8_t* pMsg, size_t uSize);         // 343
void RecvPlayTimeLimit(const uint8_t* pMsg, size_t uSize);       // 364
void RecvTitleRequestNotice(const uint8_t* pMsg, size_t uSize);  // 434 to 441
void RecvInviteArrive(const uint8_t* pMsg, size_t uSize);        // 451
void RecvInviteResult(const uint8_t* pMsg, size_t uSize);        // 453
