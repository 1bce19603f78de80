// One emote balloon over an actor: an index animation from the emote
// package and a group animation beside it (either may be absent), both on
// the emotion bank, each played once.
#pragma once

#include <d3d9.h>

#include <memory>

class CImageBankHandle;
class CImageBankMap;
class CSprAnim;
class CSprAnimData;
class CSprAnimMap;

class CEmotionIcon {
 public:
  // A balloon with its files requested, or null without the bank or without
  // either animation.
  static CEmotionIcon* Create(CSprAnimMap* pCache, CImageBankMap* pBankMap, const char* pszPackage,
                              const char* pszIndexAnim, const char* pszGroupAnim);
  ~CEmotionIcon();
  CEmotionIcon(const CEmotionIcon&) = delete;
  CEmotionIcon& operator=(const CEmotionIcon&) = delete;

  void Draw(IDirect3DDevice9* pDevice, const float pos[2], float scale);
  // One step on for each animation, then their loading driven; true once
  // every present animation has played its pass.
  bool Update();
  void Release() { delete this; }

  CSprAnim* GetIndexAnim() const { return m_pIndexAnim.get(); }
  CSprAnim* GetGroupAnim() const { return m_pGroupAnim.get(); }

 private:
  CEmotionIcon() = default;
  bool Load(CSprAnimMap* pCache, CImageBankMap* pBankMap, const char* pszPackage, const char* pszIndexAnim,
            const char* pszGroupAnim);
  std::unique_ptr<CSprAnim> MakeAnim(CSprAnimData* pData) const;

  CSprAnimData* m_pIndexData = nullptr;
  CSprAnimData* m_pGroupData = nullptr;
  CImageBankHandle* m_pBank = nullptr;
  std::unique_ptr<CSprAnim> m_pIndexAnim;
  std::unique_ptr<CSprAnim> m_pGroupAnim;
};

using CSprAnimPair = CEmotionIcon;
