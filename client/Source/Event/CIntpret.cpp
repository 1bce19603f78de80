#include "CIntpret.h"

#include "CExFunc.h"
#include "CScriptInfo.h"

#include <win32.h>

#include <climits>
#include <cstdio>
#include <cstring>

namespace {

constexpr uint32_t kNoMatch = 0xFFFFFFFF;
constexpr size_t kSwitchEntry = 8;

int32_t Wrap(uint32_t dw) {
  return static_cast<int32_t>(dw);
}

int32_t Divide(int32_t a, int32_t b) {
  return a == INT32_MIN && b == -1 ? INT32_MIN : a / b;
}

int32_t Remainder(int32_t a, int32_t b) {
  return b == -1 ? 0 : a % b;
}

}  // namespace

int CIntpret::Start(CScriptInfo* pScript, CExFunc* pExFunc, CExScript* pLibrary, CExScript::ErrorList* pErrors,
                    int32_t nStartValue) {
  m_Stack.Free();
  m_bRunning = false;
  m_pExFunc = nullptr;
  m_pLibrary = nullptr;
  if (pScript == nullptr) return START_NO_SCRIPT;
  m_pStartScript = m_pScript = pScript;
  m_dwScriptId = 0;
  m_Stack.Allocate(kStackSlots);
  m_uFrame = 0;
  m_dwIp = pScript->GetCodeOffset();
  m_bRunning = true;
  m_bHalt = false;
  m_dwWaitUntil = 0;
  m_Stack.Push(nStartValue);
  if (pExFunc != nullptr) {
    m_pExFunc = pExFunc;
    if (!pExFunc->Start()) return START_REFUSED;
  }
  if (pLibrary != nullptr) {
    m_pLibrary = pLibrary;
    if (!pLibrary->LinkScript(pScript, pErrors)) return START_LINK_FAILED;
  }
  return START_OK;
}

void CIntpret::SetWait(uint32_t dwMilliseconds) {
  m_dwWaitUntil = dwMilliseconds == 0 ? 0 : timeGetTime() + dwMilliseconds;
  // 0 means no wait; the clock's wrap onto 0 waits one millisecond longer.
  if (dwMilliseconds != 0 && m_dwWaitUntil == 0) m_dwWaitUntil = 1;
}

bool CIntpret::Run() {
  if (m_pExFunc != nullptr) {
    m_pExFunc->OnStep();
    if (m_pExFunc->IsBusy()) return true;
  }
  if (m_dwWaitUntil != 0) {
    // The difference, so that a wait across the clock's wrap still ends.
    if (Wrap(m_dwWaitUntil - timeGetTime()) > 0) return true;
    m_dwWaitUntil = 0;
    if (m_pExFunc != nullptr) m_pExFunc->OnWaitEnd();
  }
  for (uint32_t n = 0; n < kStepsPerRun; ++n) {
    if (!m_bRunning) return false;
    if (m_bHalt || Step()) return true;
  }
  return m_bRunning;
}

CScriptInfo* CIntpret::ScriptById(uint32_t dwId) const {
  if (dwId == 0) return m_pStartScript;
  return m_pLibrary != nullptr ? m_pLibrary->GetScript(dwId) : nullptr;
}

void CIntpret::Fault(const char* pszWhat) {
  std::printf("error:$IP=0x%08X %s\n", m_dwInsnAt, pszWhat);
  m_bRunning = false;
}

bool CIntpret::Fetch(uint32_t dwAt, uint32_t& dwWord) {
  if (uint64_t{dwAt} + 4 > m_pScript->GetSize()) {
    Fault("instruction outside the script");
    return false;
  }
  dwWord = m_pScript->WordAt(dwAt);
  return true;
}

bool CIntpret::AddressOf(const t_Operand& op, t_Address& addr) {
  uint32_t dwWord = 0;
  if (!Fetch(op.dwAt, dwWord)) return false;
  CScriptInfo* pImage = m_pScript;
  uint64_t uOffset = dwWord;
  switch (op.byKind) {
    case KIND_GLOBAL:
      break;
    case KIND_LOCAL: {
      const int64_t nByte = static_cast<int64_t>(m_uFrame) * 4 + Wrap(dwWord);
      if (nByte < 0 || static_cast<uint64_t>(nByte) + 4 > m_Stack.ByteSize()) {
        Fault("local variable outside the stack");
        return false;
      }
      addr.p = m_Stack.Bytes() + nByte;
      return true;
    }
    case KIND_EXTERN: {
      uint32_t dwOffset = 0;
      if (!Fetch(op.dwAt + 4, dwOffset)) return false;
      pImage = ScriptById(dwWord);
      uOffset = dwOffset;
      if (pImage == nullptr) {
        Fault("unlinked external reference");
        return false;
      }
      break;
    }
    default:
      Fault("operand without an address");
      return false;
  }
  if (uOffset + 4 > pImage->GetSize()) {
    Fault("variable outside the script");
    return false;
  }
  addr.p = pImage->GetImage() + uOffset;
  return true;
}

bool CIntpret::ValueOf(const t_Operand& op, int32_t& nValue) {
  if (op.byKind != KIND_GLOBAL && op.byKind != KIND_LOCAL && op.byKind != KIND_EXTERN) {
    uint32_t dwWord = 0;
    if (!Fetch(op.dwAt, dwWord)) return false;
    nValue = Wrap(dwWord);
    return true;
  }
  t_Address addr;
  if (!AddressOf(op, addr)) return false;
  std::memcpy(&nValue, addr.p, sizeof nValue);
  return true;
}

void CIntpret::JumpTo(CScriptInfo* pScript, uint32_t dwId, uint32_t dwOffset) {
  m_pScript = pScript;
  m_dwScriptId = dwId;
  m_dwIp = dwOffset;
}

bool CIntpret::Step() {
  if (!m_bRunning) return false;
  uint32_t dwInsn = 0;
  m_dwInsnAt = m_dwIp;
  if (!Fetch(m_dwIp, dwInsn)) return false;
  const uint16_t ushOp = static_cast<uint16_t>(dwInsn & 0xFFFF);
  const t_Operand a{static_cast<uint8_t>(dwInsn >> 16), m_dwIp + 4};
  const uint32_t dwNext = m_dwIp + 4 + 4 * OperandWords(a.byKind);
  int32_t nValue = 0;
  switch (ushOp) {
    case OP_PUSH:
      if (ValueOf(a, nValue)) {
        m_Stack.Push(nValue);
        m_dwIp = dwNext;
      }
      return false;
    case OP_POP:
      m_Stack.Pop();
      m_dwIp += 8;
      return false;
    case OP_STORE:
    case OP_INC:
    case OP_DEC:
      StepStore(ushOp, a);
      return false;
    case OP_JNZ:
    case OP_JZ:
    case OP_JMP:
      StepJump(ushOp, a);
      return false;
    case OP_SWITCH:
      StepSwitch({a.byKind, m_dwIp + 4}, {static_cast<uint8_t>(dwInsn >> 24), m_dwIp + 8});
      return false;
    case OP_CALL:
      StepCall(a);
      return false;
    case OP_CALLNATIVE:
      return StepNative(a);
    case OP_DROP:
    case OP_RESERVE: {
      uint32_t dwBytes = 0;
      if (!Fetch(m_dwIp + 4, dwBytes)) return false;
      if (ushOp == OP_DROP) {
        const int32_t nKeep = m_Stack.Pop();
        m_Stack.PopMany(dwBytes >> 2);
        m_Stack.Push(nKeep);
      } else {
        m_Stack.PushMany(dwBytes >> 2, 0);
      }
      m_dwIp += 8;
      return false;
    }
    case OP_RETURN:
      StepReturn();
      return false;
    case OP_END:
      m_bRunning = false;
      return false;
    default:
      if (ushOp >= OP_OR && ushOp <= OP_MOD) StepBinary(ushOp);
      if (ushOp >= OP_BITNOT && ushOp <= OP_NEG) StepUnary(ushOp);
      m_dwIp += 4;
      return false;
  }
}

void CIntpret::StepStore(uint16_t ushOp, const t_Operand& op) {
  t_Address addr;
  if (!AddressOf(op, addr)) return;
  int32_t nValue = 0;
  if (ushOp == OP_STORE) {
    nValue = m_Stack.Pop();
  } else {
    std::memcpy(&nValue, addr.p, sizeof nValue);
    nValue = Wrap(static_cast<uint32_t>(nValue) + (ushOp == OP_INC ? 1u : 0xFFFFFFFFu));
  }
  std::memcpy(addr.p, &nValue, sizeof nValue);
  m_Stack.Push(nValue);
  m_dwIp += 4 + 4 * OperandWords(op.byKind);
}

void CIntpret::StepJump(uint16_t ushOp, const t_Operand& op) {
  const bool bTaken = ushOp == OP_JMP || ((m_Stack.Pop() != 0) == (ushOp == OP_JNZ));
  if (!bTaken) {
    m_dwIp += 8;
    return;
  }
  uint32_t dwWord = 0;
  if (!Fetch(op.dwAt, dwWord)) return;
  if (op.byKind == KIND_GLOBAL)
    m_dwIp = dwWord;
  else if (op.byKind == KIND_CODE)
    m_dwIp = m_dwInsnAt + dwWord;
  else
    // A local target would run the stack as code: the script ends instead.
    m_bRunning = false;
}

void CIntpret::StepSwitch(const t_Operand& a, const t_Operand& b) {
  const int32_t nKey = m_Stack.Pop();
  int32_t nTable = 0;
  int32_t nCount = 0;
  if (!ValueOf(a, nTable) || !ValueOf(b, nCount)) return;
  const uint32_t dwTable = static_cast<uint32_t>(nTable);
  const uint32_t dwCount = static_cast<uint32_t>(nCount);
  if (uint64_t{dwTable} + uint64_t{dwCount} * kSwitchEntry > m_pScript->GetSize()) {
    Fault("switch table outside the script");
    return;
  }
  m_dwIp += 12;
  if (dwCount == 0) return;
  int64_t lo = 0;
  int64_t hi = int64_t{dwCount} - 1;
  auto keyAt = [&](int64_t i) { return Wrap(m_pScript->WordAt(dwTable + i * kSwitchEntry + 4)); };
  while (lo < hi) {
    const int64_t mid = (lo + hi) / 2;
    if (keyAt(mid) < nKey)
      lo = mid + 1;
    else
      hi = mid;
  }
  const uint32_t dwTarget = m_pScript->WordAt(dwTable + lo * kSwitchEntry);
  if (keyAt(lo) == nKey && dwTarget != kNoMatch) m_dwIp = dwTarget;
}

void CIntpret::StepCall(const t_Operand& op) {
  uint32_t dwWord = 0;
  uint32_t dwOffset = 0;
  if (!Fetch(op.dwAt, dwWord) || (op.byKind == KIND_EXTERN && !Fetch(op.dwAt + 4, dwOffset))) return;
  const uint32_t dwReturn = m_dwIp + 4 + 4 * OperandWords(op.byKind) - m_pScript->GetCodeOffset();
  m_Stack.Push(Wrap(dwReturn));
  m_Stack.Push(Wrap(CurrentId()));
  m_Stack.Push(Wrap(static_cast<uint32_t>(m_uFrame * 4)));
  m_uFrame = m_Stack.GetTop();
  switch (op.byKind) {
    case KIND_GLOBAL:
      m_dwIp = dwWord;
      return;
    case KIND_CODE:
      m_dwIp = m_dwInsnAt + dwWord;
      return;
    case KIND_EXTERN:
      if (CScriptInfo* pTarget = ScriptById(dwWord)) {
        JumpTo(pTarget, dwWord, dwOffset);
        return;
      }
      Fault("unlinked external call");
      return;
    default:
      m_bRunning = false;
      return;
  }
}

bool CIntpret::StepNative(const t_Operand& op) {
  int32_t nIndex = 0;
  if (!ValueOf(op, nIndex)) return false;
  m_dwIp += 4 + 4 * OperandWords(op.byKind);
  if (m_pExFunc == nullptr) {
    m_Stack.Push(0);
    return false;
  }
  const int64_t nArgPos = static_cast<int64_t>(m_Stack.GetTop()) - 1;
  const bool bYield = m_pExFunc->Call(static_cast<uint32_t>(nIndex), nArgPos, this);
  m_Stack.Push(m_pExFunc->GetResult());
  return bYield;
}

void CIntpret::StepReturn() {
  const int32_t nResult = m_Stack.Pop();
  m_Stack.SetTop(m_uFrame);
  const uint32_t dwFrame = static_cast<uint32_t>(m_Stack.Pop());
  const uint32_t dwId = static_cast<uint32_t>(m_Stack.Pop());
  const uint32_t dwReturn = static_cast<uint32_t>(m_Stack.Pop());
  CScriptInfo* pCaller = ScriptById(dwId);
  if (dwFrame % 4 != 0 || dwFrame / 4 > m_Stack.GetCapacity() || pCaller == nullptr) {
    Fault("broken call frame");
    return;
  }
  m_uFrame = dwFrame / 4;
  JumpTo(pCaller, dwId, pCaller->GetCodeOffset() + dwReturn);
  m_Stack.Push(nResult);
}

void CIntpret::StepBinary(uint16_t ushOp) {
  const int32_t a = m_Stack.Pop();
  const int32_t b = m_Stack.Pop();
  const uint32_t ua = static_cast<uint32_t>(a);
  const uint32_t ub = static_cast<uint32_t>(b);
  int32_t r = 0;
  switch (ushOp) {
    case OP_OR: r = Wrap(ua | ub); break;
    case OP_XOR: r = Wrap(ua ^ ub); break;
    case OP_AND: r = Wrap(ua & ub); break;
    case OP_EQ: r = a == b; break;
    case OP_NE: r = a != b; break;
    case OP_LT: r = a < b; break;
    case OP_GT: r = a > b; break;
    case OP_LE: r = a <= b; break;
    case OP_GE: r = a >= b; break;
    case OP_SHL: r = Wrap(ua << (ub & 31)); break;
    case OP_SHR: r = a >> (ub & 31); break;
    case OP_ADD: r = Wrap(ua + ub); break;
    case OP_SUB: r = Wrap(ua - ub); break;
    case OP_MUL: r = Wrap(ua * ub); break;
    case OP_DIV:
      if (b == 0)
        std::printf("error:$IP=0x%08d 0除算が発生しました\n", static_cast<int>(m_dwInsnAt));
      else
        r = Divide(a, b);
      break;
    default:
      if (b == 0)
        std::printf("error:$IP=0x%08d 0余算が発生しました\n", static_cast<int>(m_dwInsnAt));
      else
        r = Remainder(a, b);
      break;
  }
  m_Stack.Push(r);
}

void CIntpret::StepUnary(uint16_t ushOp) {
  const int32_t a = m_Stack.Pop();
  const uint32_t ua = static_cast<uint32_t>(a);
  switch (ushOp) {
    case OP_BITNOT: m_Stack.Push(Wrap(~ua)); break;
    case OP_NOT: m_Stack.Push(a == 0); break;
    case OP_PLUS: m_Stack.Push(a); break;
    default: m_Stack.Push(Wrap(0u - ua)); break;
  }
}
