/*
 * Turns an effect file image into the element lists the source manager holds. LoadEffectData reads
 * the file into a buffer and passes it to LoadEffectImage, which links the record tree and then
 * walks the chain of effects; LoadEffect walks the elements of one effect and ReadElement the
 * parameters of one element. Links are offsets from the start of the image with 0 ending a chain,
 * so LinkEffectTree has to succeed before any of them is followed. A damaged element is dropped
 * alone and the rest of its effect is still stored.
 */
#include "LoadEffectData.h"

#include "CDataImage.h"
#include "CEffectSrcManager.h"
#include "CEffectSrcParam_Sprite.h"
#include "CGameInterfaceCl.h"
#include "DataImage.h"
#include "EffectElementTypes.h"
#include "EffectParamKinds.h"

#include <Gam_CNFileSys.h>
#include <Sys_CNFile.h>
#include <Sys_ExLogFile.h>

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

namespace {

constexpr int kMaxPath = 260;
constexpr uint32_t kFirstEffect = 12;
constexpr uint32_t kEffectFirstElement = 12, kEffectNext = 16;
constexpr uint32_t kElementFirstParam = 32, kElementNext = 36;
constexpr uint32_t kParamNext = 12;

void LogRefusal(uint32_t uEffect, const char* pszWhy) {
  if (qvk::CNLogFile* pLog = qvk::NGetGlobalLog())
    pLog->Printf("Effect %u: an element refused: %s", uEffect, pszWhy);
}

// One element record into an entry; null (and the reason) for a damaged one.
const char* ReadElement(const CEffectSrcManager& manager, CDataImage& image, uint32_t nAt,
                        t_EffectElemEntry* pEntry) {
  const int32_t nType = static_cast<int32_t>(image.Read32(nAt + 4));
  CEffectSrcParamRef src(NewEffectSrcParam(nType));
  if (!src) return "element type outside 1 to 35";
  src->m_nLife = static_cast<int32_t>(image.Read32(nAt + 8));
  pEntry->m_nStart = static_cast<int32_t>(image.Read32(nAt + 12));
  pEntry->m_nMode = static_cast<int32_t>(image.Read32(nAt + 16));
  // A stored count of 0 or less becomes 1, so that count - 1 in NoteDroppedEnd is never negative.
  pEntry->m_nCount = std::max<int32_t>(1, static_cast<int32_t>(image.Read32(nAt + 20)));
  pEntry->m_nInterval = static_cast<int32_t>(image.Read32(nAt + 24));
  // Tested after the clamp: a stored count of 0 with interval 0 passes as a single spawn.
  if (pEntry->m_nCount > 1 && pEntry->m_nInterval == 0) return "several spawns 0 frames apart";
  for (uint32_t p = image.Read32(nAt + kElementFirstParam); p != 0; p = image.Read32(p + kParamNext)) {
    const uint32_t nLength = image.Read16(p + 2);
    // The length counts from the record's start, not from its payload, and must lie inside the
    // image before the pointer is handed on.
    if (!image.Holds(p, nLength)) return "a parameter outside the file";
    const EffectKindResult result =
        ApplyEffectParamKind(*src, manager, image.Read32(p + 8), image.GetData() + p, nLength);
    // Only Damaged refuses the element; with another result the walk goes on to the next
    // parameter.
    if (result == EffectKindResult::Damaged) return "a parameter's value outside its record";
  }
  // Set last, so the entry's reference stays null on every refusal and may be followed only after
  // a null return.
  pEntry->m_refSrc = src;
  return nullptr;
}

// Elements that only decorate: they start, hit and pass nothing.
bool IsDecorative(const CEffectSrcParam& src) {
  return src.m_nPassEffectId == 0 && src.m_nGroundEffectId == 0 && src.m_vecStartEffectIds.empty() &&
         src.m_nType != 20 && (src.m_dwFlags & CEffectSrcParam::FLAG_HITBOX) == 0;
}

// The last frame of the dropped elements: 0 once any of them has no end.
void NoteDroppedEnd(const t_EffectElemEntry& entry, int64_t* pEnd) {
  // *pEnd is -1 while nothing was dropped, 0 for no end, otherwise the latest end so far. Once 0
  // it stays 0, whatever ends later.
  if (*pEnd == 0) return;
  // Mode 2 repeats and so has no end. Otherwise start 10, 3 spawns 5 frames apart and life 20 give
  // 10 + 2 * 5 + 20 = 40. The sum is made in 64 bits because the file's values could overflow 32.
  const int64_t end = entry.m_nMode == 2
                          ? 0
                          : int64_t{entry.m_nStart} + int64_t{entry.m_nCount - 1} * entry.m_nInterval +
                                entry.m_refSrc->m_nLife;
  if (end == 0) {
    *pEnd = 0;
  } else if (end > *pEnd) {
    *pEnd = end;
  }
}

// Keeps the effect's length with an element that draws nothing.
t_EffectElemEntry Placeholder(int64_t nEnd) {
  auto* pSrc = new CEffectSrcParam_Sprite;
  pSrc->m_nType = 1;
  // An end of 0 becomes life 0, and one beyond 32 bits is cut to INT32_MAX instead of wrapping.
  pSrc->m_nLife = static_cast<int32_t>(std::min<int64_t>(nEnd, INT32_MAX));
  pSrc->m_dwColor0 = 0;
  pSrc->m_dwColor1 = 0;
  t_EffectElemEntry entry;
  entry.m_nMode = 1;
  entry.m_nInterval = 1;
  entry.m_refSrc = CEffectSrcParamRef(pSrc);
  return entry;
}

void LoadEffect(CEffectSrcManager& manager, CDataImage& image, uint32_t nAt) {
  const uint32_t uId = image.Read32(nAt + 4);
  auto pList = std::make_unique<EffectElemList>();
  int64_t nDroppedEnd = -1;
  for (uint32_t e = image.Read32(nAt + kEffectFirstElement); e != 0; e = image.Read32(e + kElementNext)) {
    t_EffectElemEntry entry;
    if (const char* pszWhy = ReadElement(manager, image, e, &entry)) {
      LogRefusal(uId, pszWhy);
      continue;
    }
    if (manager.m_bLightLoad != 0 && IsDecorative(*entry.m_refSrc)) {
      NoteDroppedEnd(entry, &nDroppedEnd);
      continue;
    }
    pList->push_back(std::move(entry));
  }
  // One placeholder stands for all the dropped elements together; -1 means none was dropped and
  // none is needed.
  if (nDroppedEnd >= 0) pList->push_back(Placeholder(nDroppedEnd));
  // The new list is complete before the one stored under this id goes, so a repeated id ends with
  // its last record.
  manager.Erase(uId);
  manager.Insert(uId, std::move(pList));
}

std::string FullPath(const std::string& name) {
  const qvk::CNFileSys* pFileSys = g_pGameInterface != nullptr ? g_pGameInterface->m_pFileSys : nullptr;
  // Without a file system the name is used as it is.
  if (pFileSys == nullptr) return name;
  char path[kMaxPath] = {};
  pFileSys->GetFilePath(path, kMaxPath, name.c_str());
  return path;
}

}  // namespace

int32_t LoadEffectImage(CEffectSrcManager& manager, uint8_t* pImage, uint32_t nSize) {
  if (LinkEffectTree(pImage, nSize) != 1) return -1;
  CDataImage image(pImage, nSize);
  int32_t nEffects = 0;
  // Counts effect records, so an id that occurs twice counts twice, and an effect left with no
  // elements still counts.
  for (uint32_t e = image.Read32(kFirstEffect); e != 0; e = image.Read32(e + kEffectNext)) {
    LoadEffect(manager, image, e);
    ++nEffects;
  }
  return nEffects;
}

void LoadEffectData(CEffectSrcManager* pManager) {
  if (pManager == nullptr) return;
  const std::string path = FullPath(pManager->m_strBasePath0 + "Zorv.Efd");
  qvk::CNFile file;
  if (!file.Open(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr)) return;
  const DWORD dwSize = file.GetSize(nullptr);
  std::vector<uint8_t> buffer;
  try {
    // resize also fills the buffer with zeros, which the short read below relies on.
    buffer.resize(dwSize);
  } catch (const std::bad_alloc&) {
    return;
  }
  DWORD dwRead = 0;
  file.Read(buffer.data(), dwSize, &dwRead);  // a short read leaves zeros, which the walk refuses
  file.Close();
  LoadEffectImage(*pManager, buffer.data(), dwSize);
}
