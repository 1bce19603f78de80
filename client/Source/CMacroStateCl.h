// The macro run: one macro at a time sends its lines one after another, as
// lines the player typed, 6 frames apart; a line "/wait n" (any case) adds n
// tenths of a second (at most 60 s) instead of being sent. Stepped once a
// frame. Also holds the macro copied for pasting.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "t_MacroData.h"

class CMacroDataCl;

class CMacroStateCl {
 public:
  static constexpr int32_t kLineFrames = 6;
  static constexpr int32_t kMaxWaitTenths = 600;
  typedef std::function<void(const std::u16string&)> LineRunner;

  // Runs the macro from its line 0; a wait above one line's pause is cut to it.
  void Start(uint32_t dwNumber);
  bool IsRunning() const { return m_nWait >= 1 && m_dwNumber != 0; }
  void Stop();
  // One frame of the run over the own macros: the run stops when the map
  // or its macro is missing, and after the macro's last non-empty line.
  void Update(const CMacroDataCl* pMacros);

  // Where the lines go: the chat line runner, as if typed; without one a
  // line is dropped.
  void SetLineRunner(LineRunner run) { m_RunLine = std::move(run); }

  void SetCopy(const t_MacroData& macro);
  void ClearCopy() { m_pCopy.reset(); }
  const t_MacroData* GetCopy() const { return m_pCopy.get(); }

  uint32_t Number() const { return m_dwNumber; }
  int32_t NextLine() const { return m_nNextLine; }
  int32_t Wait() const { return m_nWait; }

 private:
  // The frames a "/wait " line adds, or -1 for a line to send.
  static int32_t WaitFrames(const std::u16string& line);

  uint32_t m_dwNumber = 0;
  int32_t m_nNextLine = 0;
  int32_t m_nWait = 0;
  std::unique_ptr<t_MacroData> m_pCopy;
  LineRunner m_RunLine;
};

using CMacroRunnerCl = CMacroStateCl;
