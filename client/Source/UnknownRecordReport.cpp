/*
 * Prints an id only when it differs from the one before: 7, 7, 9, 7 gives three lines.
 */
#include "UnknownRecordReport.h"

#include <Sys_ExLogFile.h>

void CUnknownRecordReport::Report(uint16_t ushId) {
  if (ushId == m_dwLast) return;
  m_dwLast = ushId;
  qvk::NDebugPrintfW(m_pszFormat, ushId);
}
