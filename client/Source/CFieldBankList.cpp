/*
 * Keeps a short list of banks in order of use and holds one reference for each entry, taken in
 * Touch and given back when the entry leaves.
 */
#include "CFieldBankList.h"

#include "CImageBankHandle.h"

#include <algorithm>
#include <iterator>

void CFieldBankList::Touch(CImageBankHandle* pBank) {
  if (!pBank) return;
  // The new use comes before the old one goes, so the bank never drops to nothing here.
  pBank->AddRef();
  const auto old = std::find(m_Banks.begin(), m_Banks.end(), pBank);
  if (old != m_Banks.end()) {
    m_Banks.erase(old);
    pBank->Release();
  }
  // A bank already held was taken out above, so with three entries a repeated touch leaves two and
  // evicts none.
  if (m_Banks.size() >= m_nMax) {
    m_Banks.back()->Release();
    m_Banks.pop_back();
  }
  m_Banks.push_front(pBank);
}

void CFieldBankList::PurgeUnused(uint32_t dwFrames) {
  for (CImageBankHandle* bank : m_Banks) bank->PurgeUnused(dwFrames);
}

void CFieldBankList::Clear() {
  for (CImageBankHandle* bank : m_Banks) bank->Release();
  m_Banks.clear();
}

CImageBankHandle* CFieldBankList::GetAt(size_t nIndex) const {
  if (nIndex >= m_Banks.size()) return nullptr;
  return *std::next(m_Banks.begin(), static_cast<std::ptrdiff_t>(nIndex));
}
