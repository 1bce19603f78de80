// The field entered without the screens, for what needs the field before the
// character select's play-in request is joined: the network context moved
// onto the loopback master's port and logged in as the login screen leaves
// the link, the play data of the first sample character's select answer
// (its chat servers too) in the play session, and play-in requested. `until` runs client frames (the
// servers pumped between them) until its condition holds or its bound passes.
#pragma once

#include "CGameContextCl.h"
#include "CNetContextCl.h"
#include "CPlaySessionCl.h"
#include "GameModes.h"
#include "PlayInMode.h"
#include "loopback/LoopbackServers.h"

#include <Gam_CNTaskCtrl.h>
#include <Gam_CNTaskSys.h>
#include <NF1_CNetFrmCl.h>

#include <functional>

namespace e2e {

using UntilFn = std::function<bool(const std::function<bool()>&)>;

// True once play-in (mode 7) is asked for.
inline bool RequestPlayInDirectly(loopback::CLoopbackServers& servers, const UntilFn& until) {
  CGameContextCl* context = GetGameContext();
  CNetContextCl* net = GetNetContext();
  if (context == nullptr || net == nullptr) return false;
  net->Term();
  net->SetMasterPort(servers.MasterPort());
  if (!net->StartNet()) return false;
  qvk::CNNetCtlCL1& ctl = *net->m_pNetCtl;
  ctl.ConnectClToMs("127.0.0.2");
  if (!until([&] { return ctl.GetStatusClToMs() == qvk::NETFRMCL1_CLTOMS_STS_OK; })) return false;
  ctl.LoginClToMs("player", "zorv");
  if (!until([&] { return ctl.GetLoginStatus() != qvk::NETFRMCL1_LOGIN_STS_EXEC; })) return false;
  const loopback::t_SelectAnswer& select = servers.m_Master.m_Select;
  CPlaySessionCl& session = *context->m_pPlaySession;
  session.m_qwCharaId = servers.m_Master.m_Characters[0].m_qwId;
  for (uint32_t i = 0; i < 5; ++i) session.m_adwWords[i] = select.m_adwConnect[i];
  session.m_dwSelectWord = select.m_dwWord;
  session.m_dwSelectDataWord = select.m_dwRoomNo;
  // The chat servers as the select answer carries them: three words each.
  session.m_SelectData.clear();
  for (const auto& server : select.m_ChatServers)
    for (uint32_t word : server)
      for (int byte = 0; byte < 4; ++byte) session.m_SelectData.push_back(uint8_t(word >> (8 * byte)));
  return RequestPlayInMode(context->m_pTaskSys);
}

// True once the field (mode 8) runs.
inline bool EnterFieldDirectly(loopback::CLoopbackServers& servers, const UntilFn& until) {
  if (!RequestPlayInDirectly(servers, until)) return false;
  CGameContextCl* context = GetGameContext();
  return until([&] { return context->m_pTaskSys->GetTaskCtrl()->GetMode() == kModePlayMain; });
}

}  // namespace e2e
