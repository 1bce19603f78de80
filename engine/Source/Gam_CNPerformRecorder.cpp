/*
 * Keeps one record per ID; BeginFrame copies m_Cur to m_Prev without resetting m_Cur, and Clear
 * invalidates pointers returned by Find.
 */
#include "Gam_CNPerformRecorder.h"

namespace qvk {

bool CNPerformRecorder::AddRecordId(int32_t nID) {
  return m_Records.emplace(nID, t_NPerformRecord{}).second;
}

t_NPerformRecord* CNPerformRecorder::Find(int32_t nID) {
  auto it = m_Records.find(nID);
  return it == m_Records.end() ? nullptr : &it->second;
}

void CNPerformRecorder::BeginFrame() {
  for (auto& [id, record] : m_Records) record.m_Prev = record.m_Cur;
}

void CNPerformRecorder::Clear() {
  m_Records.clear();
}

}  // namespace qvk
