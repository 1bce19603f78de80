/*
 * Keeps the skit's animated sprites in a map by id and moves, steps and draws them. Create makes
 * the animation map that Show needs to load a sprite, so it has to run first; without the map Show
 * adds nothing. Show fills the map of sprites, IsBusy advances them and drops the failed ones, and
 * Draw places what is left. Followed characters are held as ids, not pointers, and looked up again
 * at drawing time.
 */
#include "CSkitSpritePart.h"

#include "CSkitCharaPart.h"
#include "CSprAnimMap.h"

namespace {

constexpr char kSpritePackage[] = "skitsprite_amd.pkd";

}  // namespace

CSkitSpritePart::CSkitSpritePart() = default;
CSkitSpritePart::~CSkitSpritePart() = default;

bool CSkitSpritePart::Create() {
  m_pMap = CSkitAnim::MakeMap();
  return true;
}

std::string CSkitSpritePart::BankOf(const std::string& name) {
  // The comparison is by text; with the length fixed at 8, digits sort as their numbers do. So
  // "skit0007" gives "skit0007.bnd", while "skit0013" gives an empty string.
  const bool bTable = name.size() == 8 && name.compare(0, 4, "skit") == 0 &&
                      ((name >= "skit0001" && name <= "skit0012") || name == "skit0015");
  return bTable ? name + ".bnd" : std::string();
}

void CSkitSpritePart::Show(const CSkitCharaPart& charas, uint32_t dwId, const std::string& name, int16_t x,
                           int16_t y, uint32_t dwFollow, int32_t nLoop) {
  auto found = m_Sprites.find(dwId);
  if (found == m_Sprites.end()) {
    const std::string bank = BankOf(name);
    auto sprite = std::make_unique<t_Sprite>();
    // Leaving before the emplace means a refused load leaves no entry behind, so a later Show with
    // the same id tries again.
    if (bank.empty() || m_pMap == nullptr || !sprite->anim.Load(*m_pMap, bank, name, kSpritePackage)) return;
    found = m_Sprites.emplace(dwId, std::move(sprite)).first;
  }
  t_Sprite& sprite = *found->second;
  sprite.x = x;
  sprite.y = y;
  sprite.anim.SetLoop(nLoop);
  // The character must be on the stage now: an id not found here becomes -1 and the sprite stays
  // at its stage position, even if that character arrives later.
  sprite.nFollow = charas.Find(dwFollow) != nullptr ? static_cast<int32_t>(dwFollow) : -1;
}

bool CSkitSpritePart::IsBusy() {
  bool bBusy = false;
  for (auto it = m_Sprites.begin(); it != m_Sprites.end();) {
    // Step is called before the results are joined, so a busy sprite never keeps the later ones
    // from advancing. Each call of IsBusy therefore moves the animations on.
    const bool bSpriteBusy = it->second->anim.Step();
    if (it->second->anim.IsFailed()) {
      // The iterator returned by erase carries the loop on, and a failed sprite does not count as
      // busy.
      it = m_Sprites.erase(it);
      continue;
    }
    bBusy = bBusy || bSpriteBusy;
    ++it;
  }
  return bBusy;
}

const CSkitSpritePart::t_Sprite* CSkitSpritePart::Find(uint32_t dwId) const {
  const auto found = m_Sprites.find(dwId);
  return found != m_Sprites.end() ? found->second.get() : nullptr;
}

void CSkitSpritePart::Draw(IDirect3DDevice9* pDevice, int32_t nOriginX, int32_t nOriginY,
                           const CSkitCharaPart& charas) {
  for (auto& [id, sprite] : m_Sprites) {
    float x = static_cast<float>(nOriginX) + sprite->x;
    float y = static_cast<float>(nOriginY) + sprite->y;
    // While following, x and y act as an offset from the character. If the character has gone, the
    // sprite is drawn at the stage origin plus x and y.
    if (CSkitChara* pChara = sprite->nFollow >= 0 ? charas.Find(static_cast<uint32_t>(sprite->nFollow)) : nullptr) {
      const t_TweenPoint pos = pChara->m_Pos.Get();
      x += static_cast<float>(pos.x);
      y += static_cast<float>(pos.y);
    }
    sprite->anim.Draw(pDevice, x, y);
  }
}
