// Reads a container's properties in a fixed order and stops at the first
// failure: the fields after it stay as they are.
#pragma once

#include <dxdiag.h>

#include <cstddef>
#include <cstdint>

class PropertyReader {
 public:
  explicit PropertyReader(IDxDiagContainer* container) : m_container(container) {}

  template <size_t N>
  void Text(LPCWSTR name, char (&buffer)[N]) {
    Text(name, buffer, N);
  }
  void Text(LPCWSTR name, char* buffer, size_t capacity);
  void UInt(LPCWSTR name, DWORD& value);
  void Int(LPCWSTR name, int32_t& value);
  void Bool(LPCWSTR name, BOOL& value);
  void Int64(LPCWSTR name, int64_t& value);
  // S_OK, or the first failure.
  HRESULT Result() const { return m_result; }

 private:
  IDxDiagContainer* m_container;
  HRESULT m_result = S_OK;
};
