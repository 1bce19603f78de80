// The windows of the title screens: the skinned bases they share and the
// title start and terms screens. The windows never act themselves: their
// buttons write a title request into the title state, which the task of the
// current screen reads, acts on and clears.
#pragma once

#include "CGWButtonCtrl.h"
#include "CGWLayoutFrame.h"
#include "CGWModelessMsgBox.h"
#include "CGWMsgTextListCtrl.h"
#include "CGWSkinPartName.h"

#include <cstdint>

// Title requests the windows write.
constexpr int32_t kTtlReqStart = 2;
constexpr int32_t kTtlReqQuit = 3;
constexpr int32_t kTtlReqAgree = 4;
constexpr int32_t kTtlReqDecline = 5;
constexpr int32_t kTtlReqWorldOk = 6;
constexpr int32_t kTtlReqWorldBack = 7;
constexpr int32_t kTtlReqLoginOk = 8;
constexpr int32_t kTtlReqLoginBack = 9;
constexpr int32_t kTtlReqMake = 10;
constexpr int32_t kTtlReqDelete = 11;
constexpr int32_t kTtlReqStartChara = 12;
constexpr int32_t kTtlReqConfirmStart = 13;
constexpr int32_t kTtlReqCharaBack = 14;
constexpr int32_t kTtlReqDeleteYes = 15;
constexpr int32_t kTtlReqDeleteNo = 16;
constexpr int32_t kTtlReqCreate = 17;
constexpr int32_t kTtlReqMakeBack = 18;
// Requests the error screens hand back when their box closes.
constexpr int32_t kTtlReqErrWorldList = 19;
constexpr int32_t kTtlReqErrLogin = 20;
constexpr int32_t kTtlReqErrRetry = 21;
constexpr int32_t kTtlReqErrReload = 24;
constexpr int32_t kTtlReqErrAccount = 26;

// Colours shared by the title screens.
constexpr uint32_t kTtlTextColor = 0xFF504640;
constexpr uint32_t kTtlButtonUp = 0xFF386D26;
constexpr uint32_t kTtlButtonPressed = 0xFFFFFFFF;
constexpr uint32_t kTtlButtonHover = 0xFF386D26;
constexpr uint32_t kTtlInnerBack = 0x80000000;
constexpr uint32_t kTtlFrameBack = 0x00000000;
constexpr char kTtlButtonSkin[] = "ui/btn02.bcv";
constexpr uint32_t kTtlInnerWndStyle = 0x100128;

// Writes the title request into the game context's title state.
void WriteTitleRequest(int32_t nRequest);
// A button of a title screen: caption from the message table, skin and the shared colours.
bool CreateTtlButton(CGWButtonCtrl& button, CGWBase* parent, uint32_t nId, uint32_t nCaption, int x, int y, int w,
                     int h, const char* pszSkin);
RECT ClientRectOf(const CGWBase& window);
// The web-page button (control 100) of a full-screen title frame: its click
// opens the screen's page. True when the notification was that click.
constexpr uint32_t kTtlWebButton = 100;
bool OpenTtlWebPage(uint32_t code, uintptr_t a, int32_t nPage);

// One control of a table for CreateControlsFromTable.
struct TtlCtrlDesc {
  // 0 static text, 1 edit, 2 button, 3 check box, 4 end of table; others skipped.
  uint32_t m_nKind;
  uint32_t m_nCtrlId;
  // Message number of the caption; 0 none.
  uint32_t m_nCaption;
  int32_t m_nX, m_nY, m_nW, m_nH;
  // Skin of buttons and check boxes; null or empty none.
  const char* m_pszSkin;
  uint32_t m_dwStyle;
  uint32_t m_dwExStyle;
  // Taken only when above 0.
  int32_t m_nFont;
};

// Makes the table's controls as children of the parent, each deleting
// itself when destroyed, until the end record; false at the first control
// that cannot be made (those made stay) or without parent or table. A table
// without end record throws CNInfinityLoopException at its millionth record.
bool CreateControlsFromTable(CGWBase* parent, const TtlCtrlDesc* table);

// The frame rows the inner windows, the message boxes and the making window share.
inline constexpr CGWSkinPartName kTtlFrameRows[] = {{"GW_IMG_IDX_CAPTION_BAR_LEFT", 2},
                                                      {"GW_IMG_IDX_CAPTION_BAR_CENTER", 3},
                                                      {"GW_IMG_IDX_CAPTION_BAR_RIGHT", 4},
                                                      {"GW_IMG_IDX_CAPTION_BAR_SYSBTN_DOMAIN", 6},
                                                      {"GW_IMG_IDX_BORDER_TL", 7},
                                                      {"GW_IMG_IDX_BORDER_TT", 8},
                                                      {"GW_IMG_IDX_BORDER_TR", 9},
                                                      {"GW_IMG_IDX_BORDER_LL", 10},
                                                      {"GW_IMG_IDX_BORDER_RR", 11},
                                                      {"GW_IMG_IDX_BORDER_BL", 12},
                                                      {"GW_IMG_IDX_BORDER_BB", 13},
                                                      {"GW_IMG_IDX_BORDER_BR", 14},
                                                      {"GW_IMG_IDX_BORDER_BR_NO_RESIZE", 15},
                                                      {"GW_IMG_IDX_BORDER_CENTER", 16}};

// The border and caption bar of a skinned title window (frame parts 2-16).
void DrawTtlFrameBorder(CGWBase& window, CGWDrawContext* ctx);

// An inner window of a title screen: its skin ("ui/ttlfrm3.bcv") draws the
// frame, the caption bar and a filter; no stock frame or background.
class CGWSkinTtlBaseWnd : public CGWBase {
 public:
  // Adds the parts of the file to the window's images; nothing when it does not load.
  void LoadFrameSkin(const char* pszBcvFile);
  int OnDraw(CGWDrawContext* ctx, uint32_t value) override;
  int DrawSkinBackground(CGWDrawContext*) override { return 1; }
  int DrawNonClient(CGWDrawContext*, uint32_t) override { return 1; }
  int DrawFrame(CGWDrawContext*) override { return 1; }
};

// The message box of the title screens: frame parts of its own skin, the
// caption text alone on its bar.
class CGWSkinModelessMsgBox : public CGWModelessMsgBox {
 public:
  // The frame's parts to the box, the button's parts to each made button;
  // false when either file does not load (what was added stays).
  bool LoadSkins(const char* pszFrameBcv, const char* pszButtonBcv);
  int OnDraw(CGWDrawContext* ctx, uint32_t value) override;
  int DrawSkinBackground(CGWDrawContext*) override { return 1; }
  int DrawNonClient(CGWDrawContext*, uint32_t) override { return 1; }
  int DrawFrame(CGWDrawContext* ctx) override;
};

// A skinned box owned by the window, which gets its answer (notification 85,
// a = 0, b = the pressed button's result); false when it cannot be made.
bool ShowTtlMsgBox(CGWBase* owner, const char16_t* text, const char16_t* caption, uint32_t flags);
// The error box of the title windows: caption "Error", one OK button.
bool ShowTtlErrorBox(CGWBase* owner, const char16_t* text);
// The title boxes' skins and colours, for a created box.
void DressTtlMsgBox(CGWSkinModelessMsgBox& box);

// A full-screen frame of a title screen.
class CGWndTtlBaseFrame : public CGWLayoutFrame {};

// The text list of the terms, drawn with the list skin ("ui/ttlfrm4.bcv").
class CGWSkinTtlMsgTextListCtrl : public CGWMsgTextListCtrl {
 public:
  void LoadListSkin(const char* pszBcvFile);
  int DrawSkinBackground(CGWDrawContext* ctx) override;
};

// The title menu: start (101), quit (102) and the web-page button (100).
class CGWndTtlTitleStartFrame : public CGWndTtlBaseFrame {
 public:
  static constexpr uint32_t kCtrlId = 36;
  static constexpr uint32_t kWebButton = 100;
  static constexpr uint32_t kStartButton = 101;
  static constexpr uint32_t kQuitButton = 102;
  static constexpr int32_t kWebPage = 0;

  int OnCreate(const CGWCreateParams* params) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;

 private:
  CGWButtonCtrl m_StartButton;
  CGWButtonCtrl m_QuitButton;
  CGWButtonCtrl m_WebButton;
};

// The terms window: the text of "resource/licence.uni" with agree (105) and
// decline (106).
class CGWndTtlLicenceWnd : public CGWSkinTtlBaseWnd {
 public:
  static constexpr uint32_t kTextList = 104;
  static constexpr uint32_t kAgreeButton = 105;
  static constexpr uint32_t kDeclineButton = 106;
  static constexpr char kTermsFile[] = "resource/licence.uni";

  int OnCreate(const CGWCreateParams* params) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;
  // Fills the list from the terms file, a line a row; one line of message
  // 1921 when the file cannot be read.
  void LoadText();
  CGWSkinTtlMsgTextListCtrl& GetTextList() { return m_TextList; }

 private:
  CGWSkinTtlMsgTextListCtrl m_TextList;
  CGWButtonCtrl m_AgreeButton;
  CGWButtonCtrl m_DeclineButton;
};

// The terms screen: the terms window (103) centred, and the web-page button (100).
class CGWndTtlLicenceFrame : public CGWLayoutFrame {
 public:
  static constexpr uint32_t kCtrlId = 37;
  static constexpr uint32_t kWebButton = 100;
  static constexpr uint32_t kLicenceWnd = 103;
  static constexpr int32_t kWebPage = 1;

  int OnCreate(const CGWCreateParams* params) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;
  CGWndTtlLicenceWnd& GetLicenceWnd() { return m_LicenceWnd; }

 private:
  CGWndTtlLicenceWnd m_LicenceWnd;
  CGWButtonCtrl m_WebButton;
};
