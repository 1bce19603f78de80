// What the login and character tasks share on the master-server link: the
// controller and the link, a request sent through the link's messenger with
// the task's handle, the answer record once it is settled, and the release
// of the handle.
#pragma once

#include <Net_CNetMessanger.h>

#include <cstdint>
#include <string>

namespace qvk {
class CNNetClToMs1;
class CNNetCtlCL1;
}  // namespace qvk

qvk::CNNetCtlCL1* MasterController();
qvk::CNNetClToMs1* MasterLink();
// Through the messenger, answered by type + 1; false (and the link's error
// flag) when there is no messenger or it refuses.
bool SendMasterRequest(const uint8_t* pMsg, qvk::t_NNetMessangerHandle* pHandle);
// Lets go of the handle's request.
void ReleaseMasterRequest(qvk::t_NNetMessangerHandle* pHandle);

// A request's state as the tasks read it.
enum class EMasterAnswer { kNone, kWaiting, kAnswered, kTimedOut };
EMasterAnswer MasterAnswerState(const qvk::t_NNetMessangerHandle& handle);
// The answer's bytes (null before it came) and their count.
const uint8_t* MasterAnswer(const qvk::t_NNetMessangerHandle& handle, uint32_t* pSize);
// The result code of the answer (i16 at 10); 0 without an answer of 12 bytes.
int16_t MasterAnswerResult(const qvk::t_NNetMessangerHandle& handle);

// A header-only request of the type (9 bytes: flags 0, type, size 9, number 0xFFFFFFFF).
void BuildHeaderOnlyRequest(uint8_t (&msg)[9], uint16_t ushType);
// The 12-byte header of a request: flags 0, the type, the size, number
// 0xFFFFFFFF, extra byte 0, result 0.
void BuildRequestHeader(uint8_t* pMsg, uint16_t ushType, uint16_t ushSize);

// A server notice (8-bit) as wide text, "<BR>" and "\n" written as line breaks.
std::u16string NoticeToWString(const char* pszText);
