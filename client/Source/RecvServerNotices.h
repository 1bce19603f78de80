// What the server tells the player or asks of the session: the help-page
// answer (106), the system-message notice (378), the server's message box
// (333) and its close when the server ends an event (208), the movie request with its immediate answer (340, answered with
// 341), the time limit (347) and the logout answer (306).
#pragma once

#include <cstddef>
#include <cstdint>

void RecvHelpPageRes(const uint8_t* pMsg, size_t uSize);    // 106
void RecvSystemMessage(const uint8_t* pMsg, size_t uSize);  // 378
void RecvServerMessage(const uint8_t* pMsg, size_t uSize);  // 333
void RecvEventEnd(const uint8_t* pMsg, size_t uSize);       // 208
void RecvMoviePlayReq(const uint8_t* pMsg, size_t uSize);   // 340
void RecvTimeLimit(const uint8_t* pMsg, size_t uSize);      // 347
void RecvLogoutRes(const uint8_t* pMsg, size_t uSize);      // 306
