// Base of the native-function objects a script calls with OP_CALLNATIVE.
#pragma once

#include <cstdint>
#include <string>

class CIntpret;

class CExFunc {
 public:
  CExFunc() = default;
  virtual ~CExFunc() = default;
  CExFunc(const CExFunc&) = delete;
  CExFunc& operator=(const CExFunc&) = delete;

  // Asked once when the interpreter starts; false refuses the start.
  virtual bool Start() = 0;
  // Runs function `dwIndex`; true when the script is to give up the frame.
  virtual bool CallNative(uint32_t dwIndex) = 0;
  // Asked every frame before the script may go on.
  virtual bool IsBusy() = 0;
  virtual void OnStep() {}
  virtual void OnWaitEnd() {}

  // Keeps the interpreter and the argument position (the top slot), clears
  // the result and runs the function; its yield flag.
  bool Call(uint32_t dwIndex, int64_t nArgPos, CIntpret* pIntpret) {
    m_pIntpret = pIntpret;
    m_nArgPos = nArgPos;
    m_nResult = 0;
    return CallNative(dwIndex);
  }
  // Argument i of n, counted in the order the script pushed them; 0 when the
  // slot lies outside the stack.
  int32_t GetArg(int n, int i) const;
  // The NUL-terminated text of the current script's image at argument i of n;
  // empty when the offset lies outside the image (cut at the image's end).
  std::string GetStringArg(int n, int i) const;
  int32_t GetResult() const { return m_nResult; }

 protected:
  CIntpret* m_pIntpret = nullptr;
  int64_t m_nArgPos = 0;
  int32_t m_nResult = 0;
};
