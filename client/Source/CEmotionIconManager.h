// The emote balloons of the actors: shows the balloon an emote number
// names, advances every balloon each frame and takes it away once it has
// played. Owns the balloon list and an animation cache; main thread only.
#pragma once

#include "CEmoteBalloonList.h"

#include <cstdint>
#include <map>
#include <memory>

class CEmotionIcon;
class CImageBankMap;
class CSprAnimMap;
namespace qvk {
class CNFileSys;
class CNPkdFileMap;
}  // namespace qvk

class CEmotionIconManager {
 public:
  CEmotionIconManager();
  ~CEmotionIconManager();
  CEmotionIconManager(const CEmotionIconManager&) = delete;
  CEmotionIconManager& operator=(const CEmotionIconManager&) = delete;

  // The cache (queued loads), the balloon list file and the global emote list. True.
  bool Init(qvk::CNFileSys* pFileSys, qvk::CNPkdFileMap* pPkdMap, CImageBankMap* pBankMap);
  // The actor's new balloon, replacing the one it had; null (the old one
  // stays) when the number names no balloon or it cannot be made.
  CEmotionIcon* Show(uint64_t actorId, int32_t number);
  void Erase(uint64_t actorId);
  CEmotionIcon* Find(uint64_t actorId) const;
  // Once per frame.
  void Update();
  void Clear();

  size_t GetCount() const { return m_Icons.size(); }
  const CEmoteBalloonList& GetBalloonList() const { return m_BalloonList; }

 private:
  struct t_IconDeleter {
    void operator()(CEmotionIcon* pIcon) const;
  };

  std::map<uint64_t, std::unique_ptr<CEmotionIcon, t_IconDeleter>> m_Icons;
  CEmoteBalloonList m_BalloonList;
  std::unique_ptr<CSprAnimMap> m_pCache;
  CImageBankMap* m_pBankMap = nullptr;
};

// The game context's balloons; nothing without a game context.
void ShowEmotionIcon(uint64_t actorId, int32_t number);
void EraseEmotionIcon(uint64_t actorId);

using CSprAnimPairList = CEmotionIconManager;
