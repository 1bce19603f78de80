#include "CUICommandManagerCl.h"

#include "CNetRequest.h"
#include "CUIRequestCl.h"
#include "SysMsgOutput.h"

#include <Net_LeBytes.h>

namespace {

constexpr size_t kRecordsAt = 36;

struct t_ResultLine {
  uint16_t ushFirst;
  uint16_t ushLast;
  uint8_t byChatType;
  uint8_t byColorId;
  uint16_t ushMessage;  // of the first code; a range counts up when bStep
  bool bStep;
};

constexpr t_ResultLine kResultLines[] = {
    {2, 2, 15, 39, 1502, false},   {13, 21, 15, 39, 1502, false}, {4, 4, 15, 39, 1514, false},
    {5, 5, 15, 39, 1515, false},   {6, 6, 15, 39, 1516, false},   {7, 7, 15, 45, 1517, false},
    {8, 8, 15, 39, 1547, false},   {9, 9, 15, 39, 1548, false},   {10, 10, 15, 39, 1549, false},
    {11, 11, 15, 39, 1550, false}, {12, 12, 15, 39, 1555, false}, {22, 22, 18, 45, 1503, false},
    {24, 24, 14, 39, 1501, false}, {25, 25, 14, 39, 1511, false}, {26, 26, 14, 39, 1512, false},
    {27, 27, 14, 39, 1507, false}, {28, 28, 14, 39, 1508, false}, {29, 29, 14, 45, 1513, false},
    {30, 30, 14, 45, 1519, false}, {31, 31, 14, 45, 1546, false}, {32, 32, 14, 39, 1504, false},
    {33, 33, 14, 39, 1505, false}, {34, 34, 14, 39, 1506, false}, {36, 36, 14, 39, 1509, false},
    {37, 37, 14, 39, 1510, false}, {38, 38, 14, 45, 1520, false}, {40, 40, 14, 45, 1521, false},
    {41, 41, 14, 4, 1540, false},  {42, 42, 14, 4, 1541, false},  {43, 43, 14, 4, 1556, false},
    {44, 48, 18, 45, 1536, false}, {51, 52, 18, 45, 1536, false}, {60, 60, 18, 45, 1536, false},
    {49, 50, 18, 45, 1538, false}, {56, 59, 18, 45, 1538, false}, {53, 53, 18, 45, 1545, false},
    {54, 54, 18, 45, 1537, false}, {55, 55, 18, 45, 1539, false}, {62, 62, 14, 45, 1535, false},
    {63, 66, 18, 45, 1551, true},  {68, 68, 14, 4, 1544, false},  {69, 69, 14, 4, 1542, false},
};

}  // namespace

bool CUICommandManagerCl::GetResultLine(uint16_t ushCode, int& nChatType, uint32_t& dwColorId,
                                        uint32_t& dwMessage) {
  for (const t_ResultLine& line : kResultLines) {
    if (ushCode < line.ushFirst || ushCode > line.ushLast) continue;
    nChatType = line.byChatType;
    dwColorId = line.byColorId;
    dwMessage = line.ushMessage + (line.bStep ? ushCode - line.ushFirst : 0u);
    return true;
  }
  return false;
}

void CUICommandManagerCl::Run(CUIRequestCl& sender, const uint8_t* pMsg, size_t uSize) {
  t_NetSender own;
  if (pMsg == nullptr || uSize < kRecordsAt || !own.Ready()) return;
  const uint32_t dwNumber = qvk::NGetLE32(pMsg + 12);
  if (dwNumber <= sender.m_dwLastAnswerNo) return;
  sender.m_dwLastAnswerNo = dwNumber;
  if (qvk::NGetLE16(pMsg + 20) != 0) return;
  int nChatType = 0;
  uint32_t dwColorId = 0;
  uint32_t dwMessage = 0;
  if (GetResultLine(qvk::NGetLE16(pMsg + 22), nChatType, dwColorId, dwMessage))
    PutSysMsg(nChatType, dwColorId, dwMessage);
}
