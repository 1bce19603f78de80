/*
 * Passes each call on to the matching static reader of CSysInfoCollector while m_result is still a
 * success, and keeps what that reader returns, so after one failure the later calls touch neither
 * the container nor the destination.
 */
#include "PropertyReader.h"

#include "CSysInfoCollector.h"

void PropertyReader::Text(LPCWSTR name, char* buffer, size_t capacity) {
  if (SUCCEEDED(m_result)) m_result = CSysInfoCollector::ReadStringProp(m_container, name, buffer, capacity);
}

void PropertyReader::UInt(LPCWSTR name, DWORD& value) {
  if (SUCCEEDED(m_result)) m_result = CSysInfoCollector::ReadUIntProp(m_container, name, &value);
}

void PropertyReader::Int(LPCWSTR name, int32_t& value) {
  if (SUCCEEDED(m_result)) m_result = CSysInfoCollector::ReadIntProp(m_container, name, &value);
}

void PropertyReader::Bool(LPCWSTR name, BOOL& value) {
  if (SUCCEEDED(m_result)) m_result = CSysInfoCollector::ReadBoolProp(m_container, name, &value);
}

void PropertyReader::Int64(LPCWSTR name, int64_t& value) {
  if (SUCCEEDED(m_result)) m_result = CSysInfoCollector::ReadInt64Prop(m_container, name, &value);
}
