// The guide's speech balloon, a child of the guide frame: a page indicator,
// a minimise button, five images, animations and texts, a select menu and
// five push buttons, placed from the top down by the page's layout items.
// Its controls tell the balloon's owner (the guide frame) of their clicks.
#pragma once

#include "CBalloonImageManager.h"
#include "CGWBase.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CGWButtonCtrl;
class CGWCheckBoxCtrl;
class CGWVMBAnimation;
class CGWVMBFImage;
class CGWVMBFPageWnd;
class CGWVMBFPushButton;
class CGWVMBFSelectMenu;
class CGWVMBFText;
class CImageBankMap;
class CSprAnimMap;
class CVimmickTextManager;

class CGWVimmickBalloonFrame : public CGWBase {
 public:
  enum : uint32_t {
    kPageWndId = 1101,
    kMinimizeId = 1102,
    kButtonId = 1201,
    kMenuId = 1300,
    kCheckId = 1400,
    kImageId = 1500,
    kAnimeId = 1600,
    kTextId = 1700,
  };
  static constexpr int kControls = 5;

  CGWVimmickBalloonFrame(CImageBankMap* pBankMap, uint32_t dwFontId);
  ~CGWVimmickBalloonFrame() override;

  int OnCreate(const CGWCreateParams* params) override;
  int DrawNonClient(CGWDrawContext* ctx, uint32_t word) override;
  int OnUpdate() override;
  // 2 minimises and 4 restores the bubble without changing the visibility.
  void ShowWindow(int state) override;

  void Reset();
  void SetLayout(int32_t nKind, int32_t nWidth, int32_t nHeight);
  void AddLayoutItem(int32_t nItem);
  void SetPageInfo(int32_t nPage, int32_t nCount);
  bool SetText(int32_t nIndex, const std::u16string& text);
  bool AddSelect(const std::u16string& text);
  bool SetImage(int32_t nIndex, const std::string& name, const RECT& src);
  bool SetAnime(int32_t nIndex, const std::string& anim, const std::string& bank, const RECT& place);
  void Arrange();

  int32_t GetLayoutKind() const { return m_nLayoutKind; }
  const std::vector<int32_t>& GetLayoutItems() const { return m_Items; }
  bool IsMinimised() const { return m_bMinimised; }
  CVimmickTextManager* GetTextManager(int32_t nIndex) const;
  CGWVMBFSelectMenu* GetMenu() const { return m_pMenu.get(); }
  CGWVMBFPageWnd* GetPageWnd() const { return m_pPageWnd.get(); }
  CGWButtonCtrl* GetButton(int32_t nIndex) const;

 private:
  bool CreateControls();
  // Places a control unless the layout only shows them.
  void Place(CGWBase* pWnd, int x, int y, int w, int h, bool bSize, bool bMove);
  CGWVMBFText* Text(int32_t nIndex) const;
  void Append(int32_t nItem) { m_Items.push_back(nItem); }
  void AddIfMissing(int32_t nItem);
  bool HasItemIn(const std::vector<int32_t>& group) const;
  void ApplyPreset(int32_t nKind);

  int32_t m_nPage = 0;
  int32_t m_nPageCount = 0;
  uint32_t m_dwFontId;
  CBalloonImageManager m_Bubble;
  bool m_bMinimised = false;
  CImageBankMap* m_pBankMap;
  std::unique_ptr<CSprAnimMap> m_pAnimCache;
  int32_t m_nLayoutKind = 0;
  std::vector<int32_t> m_Items;

  std::unique_ptr<CGWVMBFPageWnd> m_pPageWnd;
  std::unique_ptr<CGWVMBFPushButton> m_pMinimize;
  std::vector<std::unique_ptr<CGWButtonCtrl>> m_Buttons;
  std::vector<std::unique_ptr<CGWCheckBoxCtrl>> m_Checks;
  std::unique_ptr<CGWVMBFSelectMenu> m_pMenu;
  std::vector<std::unique_ptr<CGWVMBFImage>> m_Images;
  std::vector<std::unique_ptr<CGWVMBAnimation>> m_Animes;
  std::vector<std::unique_ptr<CGWVMBFText>> m_Texts;
};
