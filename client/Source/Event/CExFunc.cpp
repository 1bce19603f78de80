/*
 * Reads a native function's arguments from the interpreter's stack, either as a number or as an
 * image offset resolved to text.
 */
#include "CExFunc.h"

#include "CIntpret.h"
#include "CScriptInfo.h"

#include <cstring>

int32_t CExFunc::GetArg(int n, int i) const {
  if (m_pIntpret == nullptr) return 0;
  // With n = 3 and the top slot at 10, arguments 0, 1 and 2 lie in slots 8, 9 and 10.
  const int64_t nSlot = m_nArgPos + (i - n + 1);
  return nSlot >= 0 && static_cast<uint64_t>(nSlot) < m_pIntpret->GetStackTop()
             ? m_pIntpret->StackAt(static_cast<size_t>(nSlot))
             : 0;
}

std::string CExFunc::GetStringArg(int n, int i) const {
  const CScriptInfo* pScript = m_pIntpret != nullptr ? m_pIntpret->GetCurrentScript() : nullptr;
  if (pScript == nullptr) return {};
  const uint32_t dwOffset = static_cast<uint32_t>(GetArg(n, i));
  if (dwOffset >= pScript->GetSize()) return {};
  const char* psz = reinterpret_cast<const char*>(pScript->GetImage()) + dwOffset;
  return std::string(psz, strnlen(psz, pScript->GetSize() - dwOffset));
}
