#include "CIntpret.h"

#include "CExFunc.h"
#include "CScriptInfo.h"

#include <win32.h>

#include <algorithm>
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

uint32_t WordIn(const uint8_t* p, uint64_t uOffset) {
  uint32_t dw = 0;
  std::memcpy(&dw, p + uOffset, sizeof dw);
  return dw;
}

// A local variable's bytes: frame pointer (slots) + the operand word (bytes,
// signed); null when any of its 4 bytes lies outside the stack.
uint8_t* LocalAt(uint8_t* pBytes, size_t uByteSize, size_t uFrame, uint32_t dwWord) {
  const int64_t nByte = static_cast<int64_t>(uFrame) * 4 + Wrap(dwWord);
  return nByte >= 0 && static_cast<uint64_t>(nByte) + 4 <= uByteSize ? pBytes + nByte : nullptr;
}

int32_t DivideAt(int32_t a, int32_t b, uint32_t dwAt) {
  if (b != 0) return Divide(a, b);
  std::printf("error:$IP=0x%08d 0除算が発生しました\n", static_cast<int>(dwAt));
  return 0;
}

int32_t RemainderAt(int32_t a, int32_t b, uint32_t dwAt) {
  if (b != 0) return Remainder(a, b);
  std::printf("error:$IP=0x%08d 0余算が発生しました\n", static_cast<int>(dwAt));
  return 0;
}

}  // namespace

// The current image, the instruction pointer and the stack, as values the
// compiler can keep in registers: a write into the image (bytes) would
// otherwise make it reload every member after it. The stack holds
// kStackSlots slots whenever instructions run (Start allocates it so).
struct CIntpret::t_Regs {
  static constexpr size_t kCap = kStackSlots;

  uint8_t* pImage;
  int64_t nLast4;  // the last offset at which a word of the image starts
  int64_t nLast8;  // the last offset at which an instruction word and one operand word fit
  uint64_t uAt;    // the instruction word's offset; always below 2^32
  int32_t* pSlots;
  size_t uTop;
  size_t uFrame;

  uint32_t Word(uint64_t uOffset) const { return WordIn(pImage, uOffset); }
  // Operand A's word; the instruction runs from the table for instructions
  // whose operand word lies in the image.
  uint32_t OperandWord() const { return Word(uAt + 4); }

  void Push(int32_t n) {
    if (uTop == kCap)
      TStack<int32_t>::ReportFull();
    else
      pSlots[uTop++] = n;
  }
  int32_t Pop() {
    if (uTop != 0) return pSlots[--uTop];
    TStack<int32_t>::ReportEmpty();
    return 0;
  }

  // Operand A's value for the kinds read in place; false leaves the operand
  // (an external one, or one that would fault) to the checked path. It tests
  // the bounds itself: a null test after QuickAddress costs the benchmark's
  // loop about a twentieth of its instructions.
  bool QuickValue(uint8_t byKind, int32_t& n) const {
    const uint32_t dwWord = OperandWord();
    if (byKind == KIND_IMMEDIATE) {
      n = Wrap(dwWord);
      return true;
    }
    if (byKind == KIND_GLOBAL) {
      if (int64_t{dwWord} > nLast4) return false;
      std::memcpy(&n, pImage + dwWord, sizeof n);
      return true;
    }
    if (byKind == KIND_LOCAL) {
      const uint8_t* p = LocalAt(reinterpret_cast<uint8_t*>(pSlots), kCap * 4, uFrame, dwWord);
      if (p == nullptr) return false;
      std::memcpy(&n, p, sizeof n);
      return true;
    }
    n = Wrap(dwWord);
    return byKind != KIND_EXTERN;
  }
  // Null when the checked path is to take the operand.
  uint8_t* QuickAddress(uint8_t byKind) const {
    const uint32_t dwWord = OperandWord();
    if (byKind == KIND_GLOBAL) return int64_t{dwWord} <= nLast4 ? pImage + dwWord : nullptr;
    if (byKind == KIND_LOCAL) return LocalAt(reinterpret_cast<uint8_t*>(pSlots), kCap * 4, uFrame, dwWord);
    return nullptr;
  }

  // a = pop, b = pop, push f(a, b); in place when both are there.
  template <class F>
  void Binary(F f) {
    if (uTop >= 2) {
      pSlots[uTop - 2] = f(pSlots[uTop - 1], pSlots[uTop - 2]);
      --uTop;
    } else {
      const int32_t a = Pop();
      const int32_t b = Pop();
      Push(f(a, b));
    }
    uAt += 4;
  }
  template <class F>
  void Unary(F f) {
    if (uTop == 0)
      Push(f(Pop()));
    else
      pSlots[uTop - 1] = f(pSlots[uTop - 1]);
    uAt += 4;
  }
};

int CIntpret::Start(CScriptInfo* pScript, CExFunc* pExFunc, CExScript* pLibrary,
                    CExScript::ErrorList* pErrors, int32_t nStartValue) {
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
  if (!m_bRunning) return false;
  if (m_bHalt) return true;
  return Execute<false>() || m_bRunning;
}

bool CIntpret::Step() {
  return m_bRunning && Execute<true>();
}

CScriptInfo* CIntpret::ScriptById(uint32_t dwId) const {
  if (dwId == 0) return m_pStartScript;
  return m_pLibrary != nullptr ? m_pLibrary->GetScript(dwId) : nullptr;
}

void CIntpret::Fault(const char* pszWhat) {
  std::printf("error:$IP=0x%08X %s\n", m_dwIp, pszWhat);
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
    case KIND_LOCAL:
      addr.p = LocalAt(m_Stack.Bytes(), m_Stack.ByteSize(), m_uFrame, dwWord);
      if (addr.p == nullptr) Fault("local variable outside the stack");
      return addr.p != nullptr;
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
      m_dwIp += dwWord;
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

inline void CIntpret::Load(t_Regs& r) {
  r.pImage = m_pScript->GetImage();
  r.nLast4 = int64_t{m_pScript->GetSize()} - 4;
  r.nLast8 = r.nLast4 - 4;
  r.uAt = m_dwIp;
  r.pSlots = m_Stack.Slots();
  r.uTop = m_Stack.GetTop();
  r.uFrame = m_uFrame;
}

inline void CIntpret::Save(const t_Regs& r) {
  m_dwIp = static_cast<uint32_t>(r.uAt);
  m_Stack.SetTop(r.uTop);
}

void CIntpret::OnMembers(uint32_t dwInsn) {
  const t_Operand a{static_cast<uint8_t>(dwInsn >> 16), m_dwIp + 4};
  switch (static_cast<uint16_t>(dwInsn)) {
    case OP_SWITCH:
      StepSwitch(a, {static_cast<uint8_t>(dwInsn >> 24), m_dwIp + 8});
      return;
    case OP_CALL:
      StepCall(a);
      return;
    default:
      StepReturn();
      return;
  }
}

// One table dispatch on the opcode per instruction, decoded in place from the
// image (a script may write into its own code); each handler ends with its own
// dispatch, so the processor predicts each jump from the instruction before.
// The dispatch checks once that the instruction word and one operand word lie
// in the image; in the image's last word, the instructions that take an
// operand end the script (switch and call go to their checked paths).
// Operands outside the image or the stack go to the checked paths, which end
// the script. The slow paths run on the members between Save and Load, so that
// r never leaves the registers.
template <bool kOneStep>
bool CIntpret::Execute() {
  int64_t nWork = kWorkPerRun;
  t_Regs r;
  Load(r);
  auto fault = [&](const char* pszWhat) __attribute__((always_inline)) {
    Save(r);
    Fault(pszWhat);
    return false;
  };
  // Operand A's value; r.uAt moves past the instruction.
  auto value = [&](uint8_t byKind, int32_t & n) __attribute__((always_inline)) {
    if (r.QuickValue(byKind, n)) [[likely]] {
      r.uAt += 8;
      return true;
    }
    Save(r);
    int32_t nChecked = 0;  // apart from n, which stays in a register
    if (!ValueOf({byKind, m_dwIp + 4}, nChecked)) return false;
    n = nChecked;
    r.uAt += 4 + 4 * OperandWords(byKind);
    return true;
  };
  // STORE, INC and DEC: update(old value) is written at the address of A and pushed.
  auto store = [&](uint8_t byKind, auto update) __attribute__((always_inline)) {
    uint8_t* p = r.QuickAddress(byKind);
    uint32_t dwLength = 8;
    if (p == nullptr) [[unlikely]] {
      Save(r);
      t_Address addr;
      if (!AddressOf({byKind, m_dwIp + 4}, addr)) return false;
      p = addr.p;
      dwLength = 4 + 4 * OperandWords(byKind);
    }
    int32_t n = 0;
    std::memcpy(&n, p, sizeof n);
    n = update(n);
    std::memcpy(p, &n, sizeof n);
    r.Push(n);
    r.uAt += dwLength;
    return true;
  };
  // A taken jump; a local target would run the stack as code: the script ends instead.
  auto jump = [&](uint8_t byKind) __attribute__((always_inline)) {
    const uint32_t dwWord = r.OperandWord();
    if (byKind == KIND_CODE) {
      r.uAt = static_cast<uint32_t>(r.uAt + dwWord);
    } else if (byKind == KIND_GLOBAL) {
      r.uAt = dwWord;
    } else {
      Save(r);
      m_bRunning = false;
      return false;
    }
    return true;
  };
  // DROP and RESERVE: A / 4 slots, in place when the stack holds them.
  auto resize = [&](bool bDrop) __attribute__((always_inline)) {
    const size_t uSlots = r.OperandWord() >> 2;
    // The slots cleared or dropped: no more than the stack holds.
    nWork -= static_cast<int64_t>(std::min(uSlots, t_Regs::kCap));
    if (bDrop && uSlots < r.uTop) {
      r.pSlots[r.uTop - 1 - uSlots] = r.pSlots[r.uTop - 1];
      r.uTop -= uSlots;
    } else if (!bDrop && uSlots <= t_Regs::kCap - r.uTop) {
      std::fill_n(r.pSlots + r.uTop, uSlots, 0);
      r.uTop += uSlots;
    } else {
      Save(r);
      if (bDrop) {
        const int32_t nKeep = m_Stack.Pop();
        m_Stack.PopMany(uSlots);
        m_Stack.Push(nKeep);
      } else {
        m_Stack.PushMany(uSlots, 0);
      }
      r.uTop = m_Stack.GetTop();
    }
    r.uAt += 8;
  };
  static const void* const kHandlers[] = {
      &&push,    &&pop,        &&store, &&inc,     &&dec,     &&jnz,    &&jz,    &&jmp,    &&members,
      &&members, &&callnative, &&drop,  &&reserve, &&members, &&end,    &&op_or, &&op_xor, &&op_and,
      &&eq,      &&ne,         &&lt,    &&gt,      &&le,      &&ge,     &&shl,   &&shr,    &&add,
      &&sub,     &&mul,        &&div,   &&mod,     &&bitnot,  &&op_not, &&plus,  &&neg};
  // The image's last word: no operand word follows it.
  static const void* const kLastWord[] = {
      &&cut,     &&cut,        &&cut,   &&cut,     &&cut,     &&cut,    &&cut,   &&cut,    &&members,
      &&members, &&cut,        &&cut,   &&cut,     &&members, &&end,    &&op_or, &&op_xor, &&op_and,
      &&eq,      &&ne,         &&lt,    &&gt,      &&le,      &&ge,     &&shl,   &&shr,    &&add,
      &&sub,     &&mul,        &&div,   &&mod,     &&bitnot,  &&op_not, &&plus,  &&neg};
  static_assert(sizeof kHandlers / sizeof kHandlers[0] == OP_COUNT);
  static_assert(sizeof kLastWord / sizeof kLastWord[0] == OP_COUNT);
  // Kept in a register rather than taken afresh at each dispatch.
  const void* const* pHandlers = kHandlers;
  asm("" : "+r"(pHandlers));
  uint32_t dwInsn = 0;
// Fetches the instruction at r.uAt and jumps to its handler.
#define INTPRET_DISPATCH()                                     \
  do {                                                         \
    if (static_cast<int64_t>(r.uAt) > r.nLast8) [[unlikely]] goto lastWord; \
    dwInsn = r.Word(r.uAt);                                    \
    if (static_cast<uint16_t>(dwInsn) >= OP_COUNT) [[unlikely]] goto unknown; \
    goto* pHandlers[static_cast<uint16_t>(dwInsn)];            \
  } while (false)
// Each instruction pays for itself here, after it ran.
#define INTPRET_NEXT()           \
  do {                           \
    if (kOneStep) goto spent;    \
    if (--nWork < 0) goto spent; \
    INTPRET_DISPATCH();          \
  } while (false)
#define INTPRET_BINARY(f) \
  r.Binary(f);            \
  INTPRET_NEXT()
#define INTPRET_UNARY(f) \
  r.Unary(f);            \
  INTPRET_NEXT()
#define INTPRET_KIND() static_cast<uint8_t>(dwInsn >> 16)

  INTPRET_DISPATCH();
lastWord:
  // Rare: through the members, so that the dispatches need not keep a copy of r.
  Save(r);
  Load(r);
  if (static_cast<int64_t>(r.uAt) > r.nLast4) return fault("instruction outside the script");
  dwInsn = r.Word(r.uAt);
  if (static_cast<uint16_t>(dwInsn) >= OP_COUNT) goto unknown;
  goto* kLastWord[static_cast<uint16_t>(dwInsn)];
cut:
  return fault("instruction outside the script");
push : {
  int32_t n = 0;
  if (!value(INTPRET_KIND(), n)) return false;
  r.Push(n);
  INTPRET_NEXT();
}
pop:
  r.Pop();
  r.uAt += 8;
  INTPRET_NEXT();
store:
  if (!store(INTPRET_KIND(), [&](int32_t) { return r.Pop(); })) return false;
  INTPRET_NEXT();
inc:
  if (!store(INTPRET_KIND(), [](int32_t n) { return Wrap(static_cast<uint32_t>(n) + 1u); })) return false;
  INTPRET_NEXT();
dec:
  if (!store(INTPRET_KIND(), [](int32_t n) { return Wrap(static_cast<uint32_t>(n) - 1u); })) return false;
  INTPRET_NEXT();
jnz:
  if (r.Pop() == 0) {
    r.uAt += 8;
    INTPRET_NEXT();
  }
  if (!jump(INTPRET_KIND())) return false;
  INTPRET_NEXT();
jz:
  if (r.Pop() != 0) {
    r.uAt += 8;
    INTPRET_NEXT();
  }
  if (!jump(INTPRET_KIND())) return false;
  INTPRET_NEXT();
jmp:
  if (!jump(INTPRET_KIND())) return false;
  INTPRET_NEXT();
members:
  Save(r);
  OnMembers(dwInsn);
  Load(r);
  if (!m_bRunning) return false;
  INTPRET_NEXT();
callnative : {
  int32_t nIndex = 0;
  if (!value(INTPRET_KIND(), nIndex)) return false;
  if (m_pExFunc == nullptr) {
    r.Push(0);
    INTPRET_NEXT();
  }
  Save(r);
  const bool bYield = m_pExFunc->Call(static_cast<uint32_t>(nIndex), static_cast<int64_t>(r.uTop) - 1, this);
  Load(r);
  // Its result is pushed whether or not it yields.
  r.Push(m_pExFunc->GetResult());
  if (bYield) {
    Save(r);
    return true;
  }
  INTPRET_NEXT();
}
drop:
  resize(true);
  INTPRET_NEXT();
reserve:
  resize(false);
  INTPRET_NEXT();
end:
  Save(r);
  m_bRunning = false;
  return false;
op_or:
  INTPRET_BINARY([](int32_t a, int32_t b) { return a | b; });
op_xor:
  INTPRET_BINARY([](int32_t a, int32_t b) { return a ^ b; });
op_and:
  INTPRET_BINARY([](int32_t a, int32_t b) { return a & b; });
eq:
  INTPRET_BINARY([](int32_t a, int32_t b) { return int32_t{a == b}; });
ne:
  INTPRET_BINARY([](int32_t a, int32_t b) { return int32_t{a != b}; });
lt:
  INTPRET_BINARY([](int32_t a, int32_t b) { return int32_t{a < b}; });
gt:
  INTPRET_BINARY([](int32_t a, int32_t b) { return int32_t{a > b}; });
le:
  INTPRET_BINARY([](int32_t a, int32_t b) { return int32_t{a <= b}; });
ge:
  INTPRET_BINARY([](int32_t a, int32_t b) { return int32_t{a >= b}; });
shl:
  INTPRET_BINARY([](int32_t a, int32_t b) { return Wrap(static_cast<uint32_t>(a) << (b & 31)); });
shr:
  INTPRET_BINARY([](int32_t a, int32_t b) { return a >> (b & 31); });
add:
  INTPRET_BINARY(
      [](int32_t a, int32_t b) { return Wrap(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); });
sub:
  INTPRET_BINARY(
      [](int32_t a, int32_t b) { return Wrap(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); });
mul:
  INTPRET_BINARY(
      [](int32_t a, int32_t b) { return Wrap(static_cast<uint32_t>(a) * static_cast<uint32_t>(b)); });
div:
  INTPRET_BINARY([at = r.uAt](int32_t a, int32_t b) { return DivideAt(a, b, static_cast<uint32_t>(at)); });
mod:
  INTPRET_BINARY([at = r.uAt](int32_t a, int32_t b) { return RemainderAt(a, b, static_cast<uint32_t>(at)); });
bitnot:
  INTPRET_UNARY([](int32_t a) { return ~a; });
op_not:
  INTPRET_UNARY([](int32_t a) { return int32_t{a == 0}; });
plus:
  INTPRET_UNARY([](int32_t a) { return a; });
neg:
  INTPRET_UNARY([](int32_t a) { return Wrap(0u - static_cast<uint32_t>(a)); });
unknown:
  r.uAt += 4;
  INTPRET_NEXT();
spent:
  Save(r);
  return false;
#undef INTPRET_KIND
#undef INTPRET_UNARY
#undef INTPRET_BINARY
#undef INTPRET_NEXT
#undef INTPRET_DISPATCH
}
