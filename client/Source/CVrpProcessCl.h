// The process "main": owns the game context and runs its task system once a
// step.
#pragma once

#include <Gam_CNVrpProcess.h>

#include <cstdint>
#include <string>

class CGameContextCl;
class CNetContextCl;
namespace qvk {
class CNTask;
}

class CVrpProcessCl : public qvk::CNVrpProcess {
 public:
  ~CVrpProcessCl() override;
  // The task system's step with the process's foreground and draw flags.
  void Exec(const qvk::t_NFrameInfo& info, bool bForeground) override;
  // Kills every task (the current mode leaves), ends the network, then
  // releases the game context.
  void OnKill() override;

  // Allocates the game context and the network context; false when a
  // construction throws.
  bool Create();
  // Starts the game context, the network context, the screen shot and the
  // task system with its controller, adds the resident tasks, then asks for
  // the start-up mode; every failure is logged and answers false.
  bool Start(bool bSilentStart, int32_t iStartParam, bool bStartFlag, const char* pszText1,
             const char* pszText2);

  static constexpr uint32_t kTaskCtrlId = 1;
  // Above the modes' draw tasks, below the error watch.
  static constexpr uint32_t kFadeTaskId = 200;

  CGameContextCl* m_pGameContext = nullptr;
  // The server connections; owned, reached through GetNetContext.
  CNetContextCl* m_pNetContext = nullptr;
  bool m_bSilentStart = false;
  int32_t m_iStartParam = -1;
  bool m_bStartFlag = false;
  std::string m_strStartText1;
  std::string m_strStartText2;

 private:
  bool StartGameContext();
  // Music, effects and voices on unless the start is silent, which also
  // registers no UI sounds.
  bool StartGameSound();
  bool StartNetContext();
  // The screen shot with its strip.
  bool StartScreenShot();
  bool StartTaskSys();
  void AddResidentTasks();
  void AddResidentTask(uint32_t tyTaskID, qvk::CNTask* pTask);
};
