/*
 * Sends a player search to the server and prints what comes back as chat lines. RequestSearch
 * closes the gate m_bReady, OnSearchRes only copies a message into the queue, and Update later
 * takes up to four a frame from it, parses them and hands them to PrintAnswer. Floor names arrive
 * in answers of their own and are gathered in m_Floors, so they have to come before the hits that
 * use them. The gate opens again on an error, on a last or cut answer, or on an answer with
 * another search id.
 */
#include "CSearchManagerCl.h"

#include "CActorCl.h"
#include "CFloorCl.h"
#include "CFloorManagerCl.h"
#include "CGameContextCl.h"
#include "CGameInterfaceCl.h"
#include "CNetRequest.h"
#include "CStaticGameDataCl.h"
#include "GsRecvCommon.h"
#include "Net_LeBytes.h"
#include "SysMsgOutput.h"

#include <algorithm>

namespace {

constexpr int kChatType = 14;
constexpr uint32_t kRefuseColor = 0xFF50463C;
constexpr uint32_t kLineColor = 0xFF0A0A0A;
constexpr uint32_t kHitAway = 0x1;
constexpr uint32_t kHitJoin = 0x2;
constexpr uint32_t kHitHidden = 0x8;

// The text starts as the word for an unknown job, which stays for job 0 or while there is no
// static data.
std::u16string JobText(uint8_t byJob) {
  std::u16string text = u"不明";
  const CStaticGameDataCl* pData = g_pGameInterface != nullptr ? g_pGameInterface->m_pStaticData : nullptr;
  if (byJob != 0 && pData != nullptr) pData->GetJobName(text, byJob);
  return text;
}

}  // namespace

bool CSearchManagerCl::RequestSearch(const std::u16string& args, bool bTest) {
  if (!m_bReady) {
    PutSysMsgColorF(kChatType, kRefuseColor, u"連続でサーチ要求は出せません。\n結果を待ってからリクエストしてください");
    return false;
  }
  // A test ends before the own actor and the sender are looked at, so true here does not promise
  // that a real request goes out.
  if (bTest) return true;
  const CActorCl* pOwn = GsOwnActor();
  t_NetSender sender;
  if (pOwn == nullptr || !sender.Started()) return false;
  uint8_t abyBuffer[kSearchReqSize];
  sender.SendPlain(BuildSearchReq(abyBuffer, ParseSearchArgs(args), pOwn->m_qwUid, pOwn->m_dwFloorId, m_dwSearchId));
  // Closed only once the request is sent; a call that stopped above for want of an actor or a
  // started sender leaves the next one allowed.
  m_bReady = false;
  return true;
}

bool CSearchManagerCl::OnSearchRes(const uint8_t* pMsg, size_t uSize) {
  if (m_Queue.size() > kMaxQueued) return false;
  // The copy is the length the message names, never past what arrived.
  const size_t uLength = uSize >= 16 ? std::min<size_t>(qvk::NGetLE32(pMsg + 12), uSize) : uSize;
  // A message under 16 bytes has no whole length word at 12 and is kept as it came; one of 200
  // bytes that names 120 is cut to 120.
  m_Queue.emplace_back(pMsg, pMsg + uLength);
  m_bResults = true;
  return true;
}

void CSearchManagerCl::Update() {
  // m_bResults is true just while the queue holds something, which is what makes front() valid
  // below.
  for (size_t i = 0; m_bResults && i < kPerFrame; ++i) {
    t_SearchRes answer;
    const bool bRead = ReadSearchRes(m_Queue.front().data(), m_Queue.front().size(), answer);
    m_Queue.pop_front();
    m_bResults = !m_Queue.empty();
    // An unreadable answer is dropped and the loop goes on, while a floor list, an error or a
    // foreign search id ends the frame's work and leaves the rest queued.
    if (bRead && !PrintAnswer(answer)) break;
  }
}

bool CSearchManagerCl::PrintAnswer(const t_SearchRes& answer) {
  if (answer.m_dwSearchId != m_dwSearchId) {
    m_bReady = true;
    return false;
  }
  if (answer.m_byFlags & t_SearchRes::kFloors) {
    m_Floors.insert(m_Floors.end(), answer.m_Floors.begin(), answer.m_Floors.end());
    return false;
  }
  // Only part 0 prints the heading, so a result spread over several answers gets it once.
  if (answer.m_ushPart == 0) PutSysMsgColorF(kChatType, kLineColor, u"--- サーチ");
  if (answer.m_dwError != 0) {
    if (answer.m_dwError == 1)
      PutSysMsgColorF(kChatType, kLineColor, u"見つかりませんでした。");
    else
      PutSysMsgColorF(kChatType, kLineColor, u"サーチでエラーが発生しました。 エラーコード0x%08X", answer.m_dwError);
    m_Floors.clear();
    m_bReady = true;
    return false;
  }
  for (const t_SearchHit& hit : answer.m_Hits) PrintHit(hit);
  const int nTotal = answer.m_ushTotal;
  if (answer.m_byFlags & t_SearchRes::kCut)
    PutSysMsgColorF(kChatType, kLineColor,
                    u"--- %d件ヒットしました。上限を超えてヒットしたため検索を打ち切りました。", nTotal);
  else if (answer.m_byFlags & t_SearchRes::kLast)
    PutSysMsgColorF(kChatType, kLineColor, u"--- %d件ヒットしました。", nTotal);
  if (answer.m_byFlags & (t_SearchRes::kCut | t_SearchRes::kLast)) m_bReady = true;
  // The gathered floors serve the hits of one answer; hits in a later one need their floors sent
  // again.
  m_Floors.clear();
  return true;
}

void CSearchManagerCl::PrintHit(const t_SearchHit& hit) const {
  const char16_t* pszJoin = (hit.m_dwFlags & kHitJoin) ? u", 参加希望" : u"";
  const char16_t* pszAway = (hit.m_dwFlags & kHitAway) ? u", 離席中" : u"";
  if (hit.m_ushLevel != 0 && !(hit.m_dwFlags & kHitHidden)) {
    const std::u16string job = JobText(hit.m_byJob);
    const std::u16string floor = GetLocationText(hit.m_dwFloorId, hit.m_dwFlags);
    PutSysMsgColorF(kChatType, kLineColor, u"%s, Lv: %d, %s, %s%s%s", hit.m_strName.c_str(),
                    static_cast<int>(hit.m_ushLevel), job.c_str(), floor.c_str(), pszJoin, pszAway);
  } else {
    PutSysMsgColorF(kChatType, kLineColor, u"%s, %s%s", hit.m_strName.c_str(), pszJoin, pszAway);
  }
}

// The own floor's name comes from the floor manager, another floor's from m_Floors. The own floor
// must be found in either case, or the text is empty even for a floor that is listed.
std::u16string CSearchManagerCl::GetLocationText(uint32_t dwFloorId, uint32_t dwHitFlags) const {
  const CActorCl* pOwn = GsOwnActor();
  const CGameContextCl* pGame = GsGame();
  if (dwFloorId == 0 || (dwHitFlags & kHitHidden) || pOwn == nullptr || pGame == nullptr ||
      pGame->m_pFloorManager == nullptr)
    return {};
  const CFloorCl* pOwnFloor = pGame->m_pFloorManager->FindFloor(pOwn->m_dwFloorId);
  if (pOwnFloor == nullptr) return {};
  if (dwFloorId == pOwn->m_dwFloorId) return pOwnFloor->m_strName;
  const auto it = std::find_if(m_Floors.begin(), m_Floors.end(),
                               [dwFloorId](const t_SearchFloor& floor) { return floor.m_dwFloorId == dwFloorId; });
  return it != m_Floors.end() ? it->m_strName : std::u16string();
}
