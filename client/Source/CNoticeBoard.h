// Short battle notices that slide in over a banner, rest and slide out, one
// after the other: the next starts sliding in when the one before starts
// sliding out. Notices move only while the battle draws them. Main thread
// only.
#pragma once

#include <d3d9.h>

#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <string>

class CImageBankHandle;
class CImageBankMap;
class CSprAnim;
class CSprAnimData;
class CSprAnimMap;
namespace qvk {
class CNFileSys;
class CNPkdFileMap;
}  // namespace qvk

struct t_Notice {
  std::u16string strText;
  uint32_t dwColor = 0xFFFFFFFF;  // ARGB of the text
  float fSpeed = 1.0f;            // speed x 32 pixels a frame
  uint32_t dwHold = 0;            // frames at rest
  uint32_t dwFrame = 0;           // frames drawn so far
};

class CNoticeBoard {
 public:
  static constexpr int kNoticeFont = 21;

  CNoticeBoard();
  ~CNoticeBoard();
  CNoticeBoard(const CNoticeBoard&) = delete;
  CNoticeBoard& operator=(const CNoticeBoard&) = delete;

  // An empty list, its own animation cache (throws the integer -1 when it
  // cannot be made), the bank "resource/help.bnd" and the banner animation
  // "text_01.amd" of "resource/battlefont_amd.pkd", whose frames 0, 1 and 2
  // are the banner's left cap, middle and right cap. Missing files leave the
  // banner without images.
  void Init(qvk::CNFileSys* pFileSys, qvk::CNPkdFileMap* pPkdMap, CImageBankMap* pBankMap);
  // Releases the banner, its data and bank, the cache and the list.
  void Term();
  // Queues a notice; unless silent its text also goes to the chat windows as
  // a system line (chat type 14) in the colour of the colour id.
  void AddNotice(const char16_t* pszText, uint32_t dwColor, float fSpeed, uint32_t dwHold, bool bSilent,
                 uint32_t dwChatColorId);
  // Drops every queued notice.
  void Clear() { m_Notices.clear(); }
  // Once a frame in battle: moves and draws the notices on their course
  // around the rest point (origin + (160.5, 194.5)).
  void Draw(IDirect3DDevice9* pDevice, float fOriginX, float fOriginY);

  const std::list<t_Notice>& GetNotices() const { return m_Notices; }

 private:
  void DrawBanner(IDirect3DDevice9* pDevice, float x, float y, float w);

  std::list<t_Notice> m_Notices;
  std::array<std::unique_ptr<CSprAnim>, 3> m_Pieces;
  std::unique_ptr<CSprAnimMap> m_pAnimCache;
  CImageBankHandle* m_pBank = nullptr;
  CSprAnimData* m_pAnimData = nullptr;
};

using CNoticeTextList = CNoticeBoard;
