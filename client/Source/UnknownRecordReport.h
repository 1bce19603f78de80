// Reports records of an unknown id on the debugger output while a run is
// decoded, once for a row of records of one id: a record of length 0 is
// read again until the run's guard stops it, and would otherwise fill the
// output a million times.
#pragma once

#include <cstdint>

class CUnknownRecordReport {
 public:
  // pszFormat takes the id as its one %d.
  explicit CUnknownRecordReport(const char16_t* pszFormat) : m_pszFormat(pszFormat) {}
  void Report(uint16_t ushId);

 private:
  const char16_t* m_pszFormat;
  uint32_t m_dwLast = 0x10000;
};
