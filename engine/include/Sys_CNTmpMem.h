// Temporary memory: bytes kept aside while their usual home is gone (a
// texture's pixels while the device is lost). CNTmpMem owns one handle; the
// only kind keeps the bytes in a fixed global memory block that grows to the
// largest size written. Users hold a CNTmpMem through TNref_ptr.
#pragma once

#include <win32.h>

#include <cstdint>
#include <memory>

namespace qvk {

class CNTmpMemHandle {
 public:
  virtual ~CNTmpMemHandle() = default;
  // Copies out up to size stored bytes; true when the whole request was served.
  virtual bool Read(void* pBuff, uint32_t dwReadSize, uint32_t& dwRead) = 0;
  // Replaces the stored bytes.
  virtual bool Write(const void* pBuff, uint32_t dwWriteSize, uint32_t& dwWritten) = 0;
  // Capacity in bytes.
  virtual uint32_t GetBuffSize() const = 0;
  // Bytes stored.
  virtual uint32_t GetUseSize() const = 0;
};

class CNTmpMemSysMemHandle : public CNTmpMemHandle {
 public:
  // A block of the given capacity; none for 0.
  explicit CNTmpMemSysMemHandle(uint32_t dwSize);
  ~CNTmpMemSysMemHandle() override;

  bool Read(void* pBuff, uint32_t dwReadSize, uint32_t& dwRead) override;
  bool Write(const void* pBuff, uint32_t dwWriteSize, uint32_t& dwWritten) override;
  uint32_t GetBuffSize() const override { return m_dwBuffSize; }
  uint32_t GetUseSize() const override { return m_dwUseSize; }

 private:
  void FreeBlock();

  HGLOBAL m_hMem = nullptr;
  uint32_t m_dwBuffSize = 0;
  uint32_t m_dwUseSize = 0;
};

class CNTmpMem {
 public:
  // Creates the handle with a block of the given capacity.
  explicit CNTmpMem(uint32_t dwSize);
  ~CNTmpMem();

  // Forwarded to the handle; false, false and 0 without one.
  bool Read(void* pBuff, uint32_t dwReadSize, uint32_t& dwRead);
  bool Write(const void* pBuff, uint32_t dwWriteSize, uint32_t& dwWritten);
  uint32_t GetUseSize() const;

 private:
  std::unique_ptr<CNTmpMemHandle> m_pHandle;
};

}  // namespace qvk
