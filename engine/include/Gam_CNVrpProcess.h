// A virtual process: one running instance of the game inside the program,
// run once per step by the virtual-process system that owns it.
#pragma once

#include <cstdint>
#include <string>

namespace qvk {

class CNVrpSys;

// What the game object hands the processes for one step.
struct t_NFrameInfo {
  bool m_bLastStep;       // step index == step count - 1
  uint32_t m_uStepCount;  // steps run in this frame
  uint32_t m_uStepIndex;  // this step's index
  uint32_t m_uElapsedMs;  // frame time; 0 in a step that does not advance the clock
};

class CNVrpProcess {
 public:
  CNVrpProcess() = default;
  CNVrpProcess(const CNVrpProcess&) = delete;
  CNVrpProcess& operator=(const CNVrpProcess&) = delete;

  virtual ~CNVrpProcess() = default;
  // One step of this instance.
  virtual void Exec(const t_NFrameInfo& info, bool bForeground) = 0;
  // Called just before the system destroys the process.
  virtual void OnKill() {}
  // Passes a message on to OnMessage.
  virtual uint32_t Message(CNVrpProcess* pSender, uint32_t message, uintptr_t p1, uintptr_t p2) {
    return OnMessage(pSender, message, p1, p2);
  }
  virtual uint32_t OnMessage(CNVrpProcess*, uint32_t, uintptr_t, uintptr_t) { return 0; }

  CNVrpSys* GetOwner() const { return m_pOwner; }
  const std::string& GetName() const { return m_Name; }
  uint32_t GetProcessId() const { return m_uProcessId; }

 private:
  friend class CNVrpSys;

  CNVrpSys* m_pOwner = nullptr;
  std::string m_Name;
  uint32_t m_uProcessId = 0;
};

}  // namespace qvk
