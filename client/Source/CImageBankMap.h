// The registry of image banks: every bank is opened once per name and shared
// by counted handles (unshared opens get a bank of their own). The map does
// not own the banks: their holders do.
#pragma once

#include "TNamedRegistry.h"

#include <cstdint>
#include <string>

class CImageBankHandle;
namespace qvk {
class CNDxGraphics;
class CNFileSys;
}  // namespace qvk

class CImageBankMap {
 public:
  CImageBankMap() = default;
  // Forgets the banks; those still held live on without a map.
  ~CImageBankMap();
  CImageBankMap(const CImageBankMap&) = delete;
  CImageBankMap& operator=(const CImageBankMap&) = delete;

  bool Init(qvk::CNFileSys* pFileSys, qvk::CNDxGraphics* pGraphics);
  // The bank of the name with one use for the caller, into *ppOut; null for
  // no name or a load that could not start.
  void Open(CImageBankHandle** ppOut, const char* pszName, bool bWholeBank, bool bPalette, bool bImmediate,
            bool bShared);
  // PurgeUnused of every bank.
  void PurgeUnused(uint32_t dwTicks);
  size_t GetBankNum() const { return m_Banks.Size(); }
  // The key a bank is registered under; empty when not registered.
  std::string GetBankKey(const CImageBankHandle* pBank) const { return m_Banks.KeyOf(pBank); }

 private:
  friend class CImageBankHandle;

  qvk::CNFileSys* m_pFileSys = nullptr;
  qvk::CNDxGraphics* m_pGraphics = nullptr;
  TNamedRegistry<CImageBankHandle> m_Banks;
};
