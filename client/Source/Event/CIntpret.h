// The script machine: executes a compiled script's 32-bit instruction words
// in place over a stack of 32-bit signed values, calls native functions
// through a CExFunc and gives up the frame when one of them yields. One
// interpreter runs one event; Run is called once per frame.
#pragma once

#include "CExScript.h"
#include "TStack.h"

#include <cstdint>

class CExFunc;
class CScriptInfo;

class CIntpret {
 public:
  enum EStart : int { START_OK = 0, START_NO_SCRIPT = 1, START_REFUSED = 2, START_LINK_FAILED = 3 };
  enum EOpcode : uint16_t {
    OP_PUSH,
    OP_POP,
    OP_STORE,
    OP_INC,
    OP_DEC,
    OP_JNZ,
    OP_JZ,
    OP_JMP,
    OP_SWITCH,
    OP_CALL,
    OP_CALLNATIVE,
    OP_DROP,
    OP_RESERVE,
    OP_RETURN,
    OP_END,
    OP_OR,
    OP_XOR,
    OP_AND,
    OP_EQ,
    OP_NE,
    OP_LT,
    OP_GT,
    OP_LE,
    OP_GE,
    OP_SHL,
    OP_SHR,
    OP_ADD,
    OP_SUB,
    OP_MUL,
    OP_DIV,
    OP_MOD,
    OP_BITNOT,
    OP_NOT,
    OP_PLUS,
    OP_NEG,
    OP_COUNT
  };
  enum EKind : uint8_t {
    KIND_IMMEDIATE = 1,
    KIND_GLOBAL = 2,
    KIND_LOCAL = 4,
    KIND_CODE = 16,
    KIND_EXTERN = 32
  };

  static constexpr size_t kStackSlots = 131072;
  // A script that never yields gives up the frame once it has spent this
  // much work: one unit an instruction, and one more for each slot RESERVE
  // clears or DROP drops (at most the stack's slots). Checked after each
  // instruction, so a frame does at most kWorkPerRun + kStackSlots units (the
  // last instruction's), whatever the script; a native function's own work
  // is its own.
  static constexpr int64_t kWorkPerRun = 2000000;

  CIntpret() = default;
  CIntpret(const CIntpret&) = delete;
  CIntpret& operator=(const CIntpret&) = delete;

  // A fresh stack holding the start value, the instruction pointer at the
  // script's code; then the native object's Start and the link against the
  // library (unresolved names into the error list). An EStart value.
  int Start(CScriptInfo* pScript, CExFunc* pExFunc, CExScript* pLibrary, CExScript::ErrorList* pErrors,
            int32_t nStartValue);
  // One instruction; true when a native function yielded.
  bool Step();
  // True while the script still runs (waiting, busy or yielded).
  bool Run();
  // 0 clears the wait; else the script waits that many milliseconds.
  void SetWait(uint32_t dwMilliseconds);

  bool IsEnded() const { return !m_bRunning; }
  CScriptInfo* GetCurrentScript() const { return m_pScript; }
  size_t GetStackTop() const { return m_Stack.GetTop(); }
  int32_t StackAt(size_t uSlot) const { return m_Stack.At(uSlot); }
  size_t GetFramePointer() const { return m_uFrame; }
  uint32_t GetIp() const { return m_dwIp; }
  uint32_t GetWaitUntil() const { return m_dwWaitUntil; }

 private:
  // Where an operand points: 4 bytes of an image or of the stack.
  struct t_Address {
    uint8_t* p = nullptr;
  };
  struct t_Operand {
    uint8_t byKind;
    uint32_t dwAt;  // offset of the operand's first word in the current image
  };

  // The hot state of Execute, kept out of the members while instructions run.
  struct t_Regs;

  CScriptInfo* ScriptById(uint32_t dwId) const;
  uint32_t CurrentId() const { return m_dwScriptId; }
  bool Fetch(uint32_t dwAt, uint32_t& dwWord);
  bool ValueOf(const t_Operand& op, int32_t& nValue);
  bool AddressOf(const t_Operand& op, t_Address& addr);
  static uint32_t OperandWords(uint8_t byKind) { return byKind == KIND_EXTERN ? 2 : 1; }
  void Fault(const char* pszWhat);

  // One instruction, or the frame's run; true when a native function yielded.
  template <bool kOneStep>
  bool Execute();
  void Load(t_Regs& r);
  void Save(const t_Regs& r);
  // The instructions that run on the members: switch, call and return.
  void OnMembers(uint32_t dwInsn);

  void StepSwitch(const t_Operand& a, const t_Operand& b);
  void StepCall(const t_Operand& op);
  void StepReturn();
  // Jumps to an offset of a script of the interpreter.
  void JumpTo(CScriptInfo* pScript, uint32_t dwId, uint32_t dwOffset);

  CScriptInfo* m_pStartScript = nullptr;
  CScriptInfo* m_pScript = nullptr;
  uint32_t m_dwScriptId = 0;
  CExFunc* m_pExFunc = nullptr;
  CExScript* m_pLibrary = nullptr;
  TStack<int32_t> m_Stack;
  size_t m_uFrame = 0;
  uint32_t m_dwIp = 0;
  bool m_bRunning = false;
  bool m_bHalt = true;
  uint32_t m_dwWaitUntil = 0;
};
