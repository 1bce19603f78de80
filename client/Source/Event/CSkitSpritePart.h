// The animated sprites of the skit stage by sprite id, each from a bank named
// in the sprite table, placed on the stage or following a stage character.
#pragma once

#include "CSkitAnim.h"

#include <d3d9.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class CSkitCharaPart;
class CSprAnimMap;

class CSkitSpritePart {
 public:
  struct t_Sprite {
    CSkitAnim anim;
    float x = 0.0f;
    float y = 0.0f;
    int32_t nFollow = -1;
  };

  CSkitSpritePart();
  ~CSkitSpritePart();
  CSkitSpritePart(const CSkitSpritePart&) = delete;
  CSkitSpritePart& operator=(const CSkitSpritePart&) = delete;

  bool Create();
  // Record 220: a sprite already shown keeps its animation and only moves.
  void Show(const CSkitCharaPart& charas, uint32_t dwId, const std::string& name, int16_t x, int16_t y,
            uint32_t dwFollow, int32_t nLoop);
  void Remove(uint32_t dwId) { m_Sprites.erase(dwId); }
  // Steps every sprite; those whose load failed go.
  bool IsBusy();
  void Clear() { m_Sprites.clear(); }
  void Draw(IDirect3DDevice9* pDevice, int32_t nOriginX, int32_t nOriginY, const CSkitCharaPart& charas);
  const t_Sprite* Find(uint32_t dwId) const;

  // The sprite table's bank of a name; empty when it is not in the table.
  static std::string BankOf(const std::string& name);

 private:
  std::unique_ptr<CSprAnimMap> m_pMap;
  std::map<uint32_t, std::unique_ptr<t_Sprite>> m_Sprites;
};
