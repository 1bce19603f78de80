/*
 * Builds the battle panel's child controls, turns the player's input into network requests, and
 * paints the panel from the own actor's state. Clicks and picks enter at OnCommand and leave
 * through OnSwitch, OnListPicked or the UI request object. The answer comes back by another path:
 * the Refresh methods read the battle actor's fields and set the switches, lists and strip width
 * from them. OnUpdate stores the hovered button's index for the next OnDraw. The lists must exist
 * before FillLists runs, which is why OnCreate builds the controls first.
 */
#include "CGWBtlScutFrame.h"

#include "CGWEditCtrl.h"
#include "CGWFonts.h"
#include "CGWImageSrcManager.h"
#include "CGWOptionWnd.h"
#include "CGWUISystem.h"
#include "CGWViewportScope.h"
#include "ScutKeyLabels.h"

#include "Battle/BattleLookup.h"
#include "Battle/CBtlActorCl.h"
#include "Battle/CMyCharaBattlePart.h"
#include "CActorCl.h"
#include "CGameInterfaceCl.h"
#include "CGameContextCl.h"
#include "CMyCharaDataCl.h"
#include "CStaticGameDataCl.h"
#include "CTechListCl.h"
#include "CUIRequestCl.h"
#include "GsRecvCommon.h"
#include "MsgText.h"
#include "NetRequestSenders.h"
#include "SysMsgOutput.h"

#include <Bas_GNStr.h>
#include <ZivA_CNFont.h>

#include <algorithm>
#include <win32.h>

namespace {

// The ids tie each skin part to the numbers used when drawing: DrawSkinBackground and kListLabels
// repeat them as literals and the header's face enum repeats 1326 to 1330. Renumbering a row means
// changing those too. The kEnd row closes the table.
constexpr CGWSkinPartName kParts[] = {
    {"GW_IMG_BTL_BK_TL", 1300},          {"GW_IMG_BTL_BK_TT", 1301},
    {"GW_IMG_BTL_BK_TR", 1302},          {"GW_IMG_BTL_BK_LL", 1303},
    {"GW_IMG_BTL_BK_CENTER", 1304},      {"GW_IMG_BTL_BK_RR", 1305},
    {"GW_IMG_BTL_BK_BL", 1306},          {"GW_IMG_BTL_BK_BB", 1307},
    {"GW_IMG_BTL_BK_BR", 1308},          {"GW_IMG_BTL_COMBO_BK_L", 1309},
    {"GW_IMG_BTL_COMBO_BK_C", 1310},     {"GW_IMG_BTL_COMBO_BK_R", 1311},
    {"GW_IMG_BTL_TIMER_BK_L", 1312},     {"GW_IMG_BTL_TIMER_BK_C", 1313},
    {"GW_IMG_BTL_TIMER_BK_R", 1314},     {"GW_IMG_BTL_KEISEN_YOKO", 1315},
    {"GW_IMG_BTL_KEISEN_TATE", 1316},    {"GW_IMG_BTL_BOXBK_L", 1317},
    {"GW_IMG_BTL_BOXBK_C", 1318},        {"GW_IMG_BTL_BOXBK_R", 1319},
    {"GW_IMG_BTL_BTNOFF_L", 1320},       {"GW_IMG_BTL_BTNOFF_C", 1321},
    {"GW_IMG_BTL_BTNOFF_R", 1322},       {"GW_IMG_BTL_BTNON_L", 1323},
    {"GW_IMG_BTL_BTNON_C", 1324},        {"GW_IMG_BTL_BTNON_R", 1325},
    {"GW_IMG_BTL_MARUBTN_BASE", 1326},   {"GW_IMG_BTL_AUTOBTN_ON", 1327},
    {"GW_IMG_BTL_AUTOBTN_OFF", 1328},    {"GW_IMG_BTL_RELIEFREQBTN_OFF", 1329},
    {"GW_IMG_BTL_RELIEFREQBTN_ON", 1330}, {"GW_IMG_BTL_INFO_AI_ON", 1331},
    {"GW_IMG_BTL_INFO_AI_OFF", 1332},    {"GW_IMG_BTL_INFO_CMDTECH_ON", 1333},
    {"GW_IMG_BTL_INFO_CMDTECH_OFF", 1334}, {"GW_IMG_BTL_INFO_CMDTGT_ON", 1335},
    {"GW_IMG_BTL_INFO_CMDTGT_OFF", 1336}, {"dummy", CGWSkinPartName::kEnd}};

constexpr int kCommandX[] = {12, 48, 414};
// Command button i belongs to key slot 23 + i, so the third button shows the key of slot 25.
constexpr uint16_t kFirstCommandKey = 23;
constexpr uint32_t kAutoOffText = 9101, kAutoOnText = 9100, kReliefText = 9102;
// Indexed by mode value minus one: mode 1 takes text 9104 and mode 2 takes 9103.
constexpr uint32_t kModeTexts[] = {9104, 9103};
constexpr uint32_t kAiGroups[] = {1, 2, 3, 4};
constexpr uint32_t kAiTargets[] = {1, 2, 3, 7, 10};
constexpr uint32_t kListColor = 0xFF38B62E;
constexpr uint32_t kReliefFlag = 0x400;
constexpr uint32_t kNotInBattle = 1033, kReliefAsked = 1034;
constexpr int kChatType = 14;
constexpr uint32_t kSysColor = 68;
constexpr uint32_t kChainLeft = 114, kChainMiddle = 115, kChainRight = 116;
constexpr uint32_t kOverlayImage = 87;
// One pair per settings list, the first image for auto-battle on and the second for off; DrawFrame
// picks the column.
constexpr uint32_t kListLabels[][2] = {{1331, 1332}, {1333, 1334}, {1335, 1336}};
constexpr int kListLabelWidth[] = {36, 53, 54};
constexpr int kWideSettings = 310, kNarrowSettings = 114;

const CTechListCl* OwnTechs() {
  const CActorCl* own = GsOwnActor();
  return own != nullptr ? own->m_pTechs.get() : nullptr;
}

const t_TechRecord* OwnTech(uint32_t id) {
  const CTechListCl* techs = OwnTechs();
  return techs != nullptr ? techs->Find(id) : nullptr;
}

// A battle id of 0 means no battle, so no lookup is made. The result can be null and callers test
// it before use.
const CBtlActorCl* BattleActor() {
  const CActorCl* own = GsOwnActor();
  return own != nullptr && own->m_qwBattleId != 0
             ? FindBattleActor(own->m_dwFloorId, own->m_qwBattleId, own->m_qwUid, false)
             : nullptr;
}

// Looks at the battle id alone. A true answer does not promise that BattleActor finds an actor, so
// both are checked where the actor is needed.
bool InBattle() {
  const CActorCl* own = GsOwnActor();
  return own != nullptr && own->m_qwBattleId != 0;
}

// All four values count from the client's left top corner, the right and bottom ones too. With
// client.left 100, l 10 and r 34 give a piece from 110 to 134.
RECT Offset(const RECT& client, int l, int t, int r, int b) {
  return RECT{client.left + l, client.top + t, client.left + r, client.top + b};
}

// Selects by the stored item value, not by position, because rows can be skipped while filling. A
// value that is not in the list leaves the selection as it was.
void SelectByValue(CGWComboBoxCtrl& list, uint32_t value) {
  if (!list.IsCreated()) return;
  const int index = list.m_Popup.FindItemData(-1, value);
  if (index >= 0) list.m_Popup.SetCurSel(index);
}

// Gives an empty text without static data, which FillLists takes as a row to leave out.
std::u16string GroupText(const CStaticGameDataCl* data, uint32_t value) {
  std::u16string text;
  return data != nullptr ? data->GetBtlScutGroupText(text, int(value)) : text;
}

std::u16string CmdText(const CStaticGameDataCl* data, uint32_t value) {
  std::u16string text;
  return data != nullptr ? data->GetBtlScutCmdText(text, int(value)) : text;
}

}  // namespace

int CGWBtlScutFrame::OnCreate(const CGWCreateParams* params) {
  if (CGWLayoutFrame::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  // Holds until RefreshAutoMode finds a battle actor and sets one of its two widths.
  m_nSettingsWidth = 300;
  if (!CreateControls()) return GW_RESULT_FAIL;
  FillLists();
  LoadSkinImages("ui\\btlui.bcv", kParts, &m_Skin);
  // Hover tracking lives in OnUpdate, so the frame asks for updates here.
  EnableUpdate(true);
  return GW_RESULT_HANDLED;
}

// Stops at the first control that cannot be created, and OnCreate then fails as a whole.
bool CGWBtlScutFrame::CreateControls() {
  CGWUISystem* ui = GetUISystem();
  if (!m_Bar.Create(ui, u"", 90, 83, 312, 46, 0x24, 0, this, nullptr, kBarId, 0, 0)) return false;
  m_Bar.m_bNoBackground = true;
  for (int i = 0; i < kCommands; ++i) {
    if (!m_Commands[i].Create(ui, u"", kCommandX[i], 90, 32, 32, 0x8000024, 0xA20000, this, this,
                              kCommand1Id + uint32_t(i), 0, 0))
      return false;
    // OnCommand reads this tech id back from the button for the double click and for the icon and
    // caption. DrawCommandExtras takes it from kCommandTechs by index instead, so both must agree.
    m_Commands[i].m_dwUser[0] = kCommandTechs[i];
  }
  m_Commands[2].SetLabel(CGWScutFrame::GetKeyText(ScutPlayKeys(), kFirstCommandKey + 2).c_str());
  if (!AutoSwitch().Create(ui, GetMsgText(kAutoOffText).c_str(), 17, 126, 40, 40, 0x2000024, 0x3000, this, this,
                           kAutoId, 0, 0) ||
      !ReliefSwitch().Create(ui, GetMsgText(kReliefText).c_str(), 403, 126, 40, 40, 0x2000024, 0x2000, this, this,
                             kReliefId, 0, 0))
    return false;
  for (CGWCheckBoxCtrl& box : m_Switches) {
    box.SetStateTextColor(0, 0xFF000000);
    box.SetStateTextColor(1, 0xFFFFFFFF);
    box.SetStateTextColor(2, 0xFFFFFFFF);
  }
  return CreateList(0, u"AUTOMODETYPE", 65, 70) && CreateList(1, u"AICMDUSETECH", 143, 90) &&
         CreateList(2, u"AICMDTARGET", 241, 90);
}

// The control id is kAutoModeId + i, giving 1006, 1007 and 1008, so the three list ids must stay
// consecutive and in this order.
bool CGWBtlScutFrame::CreateList(int i, const char16_t* name, int x, int w) {
  if (!m_Lists[i].Create(GetUISystem(), name, x, 140, w, Metric(kMetricComboHeight), 0x24, 0x44, this, nullptr,
                         kAutoModeId + uint32_t(i), 0, 0))
    return false;
  m_Lists[i].m_Popup.SetTextColor(kListColor);
  return true;
}

void CGWBtlScutFrame::FillLists() {
  CGWComboPopup& mode = m_Lists[0].m_Popup;
  for (uint32_t value = 1; value <= 2; ++value) {
    mode.AddString(GetMsgText(kModeTexts[value - 1]).c_str());
    // The mode value travels as item data on the row just added; OnListPicked sends it and
    // SelectByValue searches for it.
    mode.SetItemData(mode.GetCount() - 1, value);
  }
  mode.SetCurSel(0);
  const CStaticGameDataCl* data = g_pGameInterface != nullptr ? g_pGameInterface->m_pStaticData : nullptr;
  // Widest text per list in pixels. Slot 0 stays unused because the mode list gets no measured
  // width.
  int widest[3] = {};
  auto fill = [&widest](CGWComboBoxCtrl& list, int i, uint32_t value, const std::u16string& text) {
    // Skipped rows make positions differ from values. If the text for target 3 were empty, target
    // 7 would sit at index 2, and its item data would still say 7.
    if (value >= 128 || text.empty()) return;
    list.m_Popup.AddString(text.c_str());
    list.m_Popup.SetItemData(list.m_Popup.GetCount() - 1, value);
    int width = 0;
    // Without a font the width stays 0, and the row is added all the same.
    if (qvk::CNFont* font = list.GetWindowFont())
      font->GetTextExtentW(text.c_str(), int(text.size()), 0, &width, nullptr);
    widest[i] = std::max(widest[i], width);
  };
  for (uint32_t value : kAiGroups) fill(m_Lists[1], 1, value, GroupText(data, value));
  for (uint32_t value : kAiTargets) fill(m_Lists[2], 2, value, CmdText(data, value));
  for (int i = 1; i < 3; ++i) {
    m_Lists[i].m_Popup.SetMinWidth(widest[i]);
    m_Lists[i].m_Popup.SetMaxHeight(256);
    m_Lists[i].m_Popup.SetCurSel(0);
  }
}

// Remembers the field view's rectangle and puts the panel at its left edge, 430 below its top. The
// zero width and height are ignored because of GW_SWP_NOSIZE. Until the own character's data
// exists, the old place and rectangle stay.
void CGWBtlScutFrame::UpdatePosition() {
  const CGameContextCl* context = GetGameContext();
  if (context == nullptr || context->m_pMyCharaData == nullptr) return;
  const CMyCharaDataCl& own = *context->m_pMyCharaData;
  m_rcFieldView = RECT{own.m_nViewX, own.m_nViewY, own.m_nViewX + own.m_nViewWidth, own.m_nViewY + own.m_nViewHeight};
  SetWindowPos(own.m_nViewX, own.m_nViewY + 430, 0, 0, GW_SWP_NOSIZE);
}

// Without a battle actor the state counts as 0, so the auto switch falls back to off when no
// battle is running.
void CGWBtlScutFrame::RefreshAutoState() {
  const CBtlActorCl* actor = BattleActor();
  const uint32_t state = actor != nullptr ? actor->m_dwAutoState : 0;
  if (AutoSwitch().IsCreated()) {
    // State 0 gives check 0, state 1 gives check 2 and any other state gives check 1. DrawSwitch
    // shows checks 1 and 2 with the same face.
    AutoSwitch().SetCheck(state == 0 ? 0 : (state == 1 ? 2 : 1));
    AutoSwitch().SetText(GetMsgText(state == 0 ? kAutoOffText : kAutoOnText).c_str());
  }
  const CActorCl* own = GsOwnActor();
  if (ReliefSwitch().IsCreated())
    ReliefSwitch().SetCheck(own != nullptr && (own->GetStatusFlags() & kReliefFlag) != 0 ? 1 : 0);
}

// Shows the tech and target lists in mode 2 alone and fits the strip behind them: 310 wide with
// them, 114 without. Outside a battle the lists keep their last look.
void CGWBtlScutFrame::RefreshAutoMode() {
  const CBtlActorCl* actor = InBattle() ? BattleActor() : nullptr;
  if (actor == nullptr || !m_Lists[0].IsCreated()) return;
  SelectByValue(m_Lists[0], actor->m_dwAutoMode);
  const bool ai = actor->m_dwAutoMode == 2;
  for (int i = 1; i < 3; ++i) m_Lists[i].ShowWindow(ai ? GW_SW_NORMAL : GW_SW_HIDE);
  m_nSettingsWidth = ai ? kWideSettings : kNarrowSettings;
}

// Sets both lists from the actor, whether they are shown or not, so they are already right when
// mode 2 reveals them.
void CGWBtlScutFrame::RefreshAiCommand() {
  const CBtlActorCl* actor = InBattle() ? BattleActor() : nullptr;
  if (actor == nullptr) return;
  SelectByValue(m_Lists[1], actor->m_dwAiTechGroup);
  SelectByValue(m_Lists[2], actor->m_dwAiTarget);
}

// Sends requests and leaves the check marks alone; RefreshAutoState sets those from the actor's
// state.
void CGWBtlScutFrame::OnSwitch(uint32_t id) {
  CGWUISystem* ui = GetUISystem();
  const CActorCl* own = GsOwnActor();
  if (id == kAutoId) {
    if (!InBattle()) {
      if (ui != nullptr) ui->PlayUISound5();
      PutSysMsg(kChatType, kSysColor, kNotInBattle);
      return;
    }
    if (ui != nullptr) ui->PlayUISound0();
    // One button serves both directions. With state 0 and mode 2 it sends 2 to start; with any
    // other state it sends 0 to stop.
    if (const CBtlActorCl* actor = BattleActor())
      NetSendBattleItemReq(actor->m_dwAutoState != 0 ? 0 : actor->m_dwAutoMode);
    return;
  }
  if (own == nullptr) return;
  if (!InBattle()) {
    // The relief flag on the own actor marks a request already made, so a second click prints a
    // message in place of sending again.
    PutSysMsg(kChatType, kSysColor, kNotInBattle);
  } else if (own->GetStatusFlags() & kReliefFlag) {
    PutSysMsg(kChatType, kSysColor, kReliefAsked);
  } else {
    if (ui != nullptr) ui->PlayUISound0();
    NetSendReliefReq();
  }
}

void CGWBtlScutFrame::OnListPicked(CGWBase* sender, int index) {
  if (CGWUISystem* ui = GetUISystem()) ui->PlayUISound4();
  for (int i = 0; i < 3; ++i) {
    // The notification can come from the combo box or from its popup, so both addresses are
    // compared.
    if (sender != &m_Lists[i] && sender != &m_Lists[i].m_Popup) continue;
    if (index < 0) return;
    const uint32_t value = m_Lists[i].m_Popup.GetItemData(index);
    // The mode has its own request. The other two share one, told apart by i - 1: 0 for the tech
    // group and 1 for the target.
    if (i == 0)
      NetSendBattleAuto(value);
    else
      NetSendBattleOption(0, 0, 0, uint8_t(i - 1), uint16_t(value));
    return;
  }
}

int CGWBtlScutFrame::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  auto* button = dynamic_cast<CGWIconBtnCtrl*>(sender);
  // The address range picks out the three fixed buttons from other icon buttons that may report
  // here. It also keeps the index worked out in DrawCommandExtras within 0 to 2.
  const bool command = button != nullptr && button >= &m_Commands[0] && button < &m_Commands[kCommands];
  if (code == GWCHN_CLICKED && (a == kAutoId || a == kReliefId) &&
      (sender == &m_Switches[0] || sender == &m_Switches[1])) {
    OnSwitch(uint32_t(a));
    return GW_RESULT_HANDLED;
  }
  // Does not return, so the base class sees the pick as well.
  if (code == GWCBN_PICKED) OnListPicked(sender, int(a));
  if (command && code == GWIBN_DBLCLK) {
    const CGameContextCl* context = GetGameContext();
    // The command goes out only for a tech in the own list. Otherwise the double click falls
    // through to the base class.
    if (OwnTech(button->m_dwUser[0]) != nullptr && context != nullptr && context->m_pUIRequest != nullptr) {
      context->m_pUIRequest->SendUICommand(button->m_dwUser[0], 0);
      return GW_RESULT_HANDLED;
    }
  }
  // Here b points to a structure the button wants filled. The caption copy is bounded by
  // captionMax, and an unknown tech leaves the structure untouched for the base class.
  if (command && code == GWIBN_DRAWINFO && b != 0) {
    if (const t_TechRecord* tech = OwnTech(button->m_dwUser[0])) {
      auto* info = reinterpret_cast<CGWIconBtnDrawInfo*>(b);
      info->iconSet = 1;
      info->iconId = tech->m_dwIconIndex;
      if (info->caption != nullptr && info->captionMax > 0)
        qvk::NStrCopyW(info->caption, tech->m_Name.c_str(), size_t(info->captionMax));
      return GW_RESULT_HANDLED;
    }
  }
  if (command && code == GWIBN_POSTDRAW) DrawCommandExtras(reinterpret_cast<CGWDrawContext*>(c), button);
  if (code == GWCHN_OWNERDRAW && (sender == &m_Switches[0] || sender == &m_Switches[1]))
    return DrawSwitch(reinterpret_cast<CGWDrawContext*>(a), static_cast<CGWCheckBoxCtrl*>(sender));
  return CGWLayoutFrame::OnCommand(code, a, b, c, sender);
}

// The button must be an element of m_Commands, since its index comes from pointer subtraction. A
// tech that is not in the own list gets neither the recast overlay nor the key image.
void CGWBtlScutFrame::DrawCommandExtras(CGWDrawContext* ctx, CGWIconBtnCtrl* button) {
  const int i = int(button - &m_Commands[0]);
  if (ctx == nullptr || i < 0 || i >= kCommands) return;
  const t_TechRecord* tech = OwnTech(kCommandTechs[i]);
  if (tech == nullptr) return;
  RECT box;
  button->GetWindowRect(&box);
  DrawTechRecast(ctx, RECT{box.left, box.top, box.left + 32, box.top + 32}, tech->GetRemaining(),
                 int32_t(tech->m_dwCoolTotal));
  if (CGWImageSrcManager* images = GetImageSrc())
    images->DrawImage(ctx, ScutKeyImage(ScutPlayKeys(), uint16_t(kFirstCommandKey + i)), &box, nullptr);
}

// Repeats every 1024 ms: dark for the first half, rising for 256 ms, then falling for 256 ms. At
// 640 the value is (640 - 512) * 0.5 = 64, halved to 32; the peak is 64 at 768.
uint32_t CGWBtlScutFrame::ReliefGlow(uint32_t ms) {
  const uint32_t t = ms & 0x3FF;
  double v = 0.0;
  if (t >= 512 && t < 768) v = (double(t) - 512.0) * 0.5;
  if (t >= 768) v = (256.0 - (double(t) - 768.0)) * 0.5;
  return uint32_t(v * 50.0 / 100.0);
}

int CGWBtlScutFrame::DrawSwitch(CGWDrawContext* ctx, CGWCheckBoxCtrl* box) {
  if (box == nullptr) return int(GW_RESULT_FAIL);
  const uint32_t id = box->GetCtrlID();
  CGWImageSrcManager* images = GetImageSrc();
  if ((id != kAutoId && id != kReliefId) || images == nullptr || ctx == nullptr) return GW_RESULT_HANDLED;
  const bool on = box->GetCheck() == 1 || box->GetCheck() == 2;
  RECT rc;
  box->GetWindowRect(&rc);
  rc.right = rc.left + 40;
  rc.bottom = rc.top + 40;
  images->DrawImage(ctx, kRoundBase, &rc, nullptr);
  const uint32_t face = id == kAutoId ? (on ? kAutoOn : kAutoOff) : (on ? kReliefOn : kReliefOff);
  // Zero for every face but the lit relief one, whose grey goes into all three channels: a level
  // of 64 gives 0x404040. The colour is set before each draw, so an earlier glow does not linger.
  uint32_t colour = 0;
  if (face == kReliefOn) {
    const uint32_t g = ReliefGlow(timeGetTime());
    colour = g << 16 | g << 8 | g;
  }
  images->SetImageColor(face, colour);
  images->DrawImage(ctx, face, &rc, nullptr);
  return GW_RESULT_HANDLED;
}

int CGWBtlScutFrame::OnDraw(CGWDrawContext* ctx, uint32_t) {
  if (ctx == nullptr) return GW_RESULT_HANDLED;
  RECT window;
  GetWindowRect(&window);
  CGWImageSrcManager* images = GetImageSrc();
  // Only the width of the chain rectangle counts here. The bar needs 16 pixels for its two 8 pixel
  // ends, and a narrower one is not drawn. A width of 100 leaves 84 for the middle.
  const int w = m_rcChain.right - m_rcChain.left;
  if (w >= 16 && images != nullptr) {
    const int x = window.left + 14, top = window.top + 66, bottom = window.top + 74;
    const RECT left{x, top, x + 8, bottom}, right{x + w - 8, top, x + w, bottom};
    images->DrawImage(ctx, kChainLeft, &left, nullptr);
    images->DrawImage(ctx, kChainRight, &right, nullptr);
    if (w > 16) {
      const RECT middle{x + 8, top, x + w - 8, bottom};
      images->DrawImage(ctx, kChainMiddle, &middle, nullptr);
    }
  }
  // kNoHover equals the number of buttons, one past the last index, so this test must come before
  // the array access.
  if (m_nHover != kNoHover) {
    RECT button;
    m_Commands[m_nHover].GetWindowRect(&button);
    DrawScutKeyHint(ctx, button,
                    CGWScutFrame::GetKeyText(ScutPlayKeys(), uint16_t(kFirstCommandKey + m_nHover)));
  }
  if (CMyCharaBattlePart* part = GetMyCharaBattlePart()) {
    // The scope covers this block alone; the bar and the key hint above are drawn outside it.
    CGWViewportScope scope(ctx, VisibleClientRect());
    part->m_Chain.Draw(ctx, window.left + 36, window.top + 32);
  }
  return GW_RESULT_HANDLED;
}

int CGWBtlScutFrame::DrawSkinBackground(CGWDrawContext* ctx) {
  const RECT& visible = VisibleClientRect();
  CGWImageSrcManager* images = GetImageSrc();
  if (ctx == nullptr || images == nullptr || visible.right <= visible.left || visible.bottom <= visible.top)
    return GW_RESULT_HANDLED;
  RECT c;
  GetClientRect(&c);
  ClientToScreenRect(&c);
  // The client width. Pieces measured from r follow the right edge: at width 450 the piece 1311
  // runs from 416 to 440.
  const int r = c.right - c.left;
  CGWNinePartIDs frame;
  frame.m_nTopLeft = 1300, frame.m_nTop = 1301, frame.m_nTopRight = 1302, frame.m_nLeft = 1303;
  frame.m_nCenter = 1304, frame.m_nRight = 1305, frame.m_nBottomLeft = 1306, frame.m_nBottom = 1307;
  frame.m_nBottomRight = frame.m_nBottomRightNoGrip = 1308;
  CGWEditCtrl::DrawNinePart(ctx, &c, images, &frame, false);
  // Drawn in table order, after the nine-part frame and before the overlay image. The last two
  // rows use m_nSettingsWidth: at 310 the middle ends at 340 and the end piece at 354.
  const struct {
    uint32_t id;
    RECT at;
  } pieces[] = {
      {1309, Offset(c, 10, 8, 34, 56)},          {1311, Offset(c, r - 34, 8, r - 10, 56)},
      {1310, Offset(c, 34, 8, r - 34, 56)},       {1312, Offset(c, 10, 62, 22, 78)},
      {1314, Offset(c, r - 22, 62, r - 10, 78)}, {1313, Offset(c, 22, 62, r - 22, 78)},
      {1315, Offset(c, 6, 85, r - 6, 88)},        {1315, Offset(c, 38, 126, r - 38, 129)},
      {1316, Offset(c, 90, 85, 93, 126)},         {1316, Offset(c, 408, 85, 411, 126)},
      {1317, Offset(c, 16, 132, 30, 160)},        {1318, Offset(c, 30, 132, 30 + m_nSettingsWidth, 160)},
      {1319, Offset(c, 30 + m_nSettingsWidth, 132, 44 + m_nSettingsWidth, 160)},
  };
  for (const auto& piece : pieces) images->DrawImage(ctx, piece.id, &piece.at, nullptr);
  images->DrawImageAt(ctx, kOverlayImage, c.left, c.top);
  return GW_RESULT_HANDLED;
}

int CGWBtlScutFrame::DrawFrame(CGWDrawContext* ctx) {
  CGWImageSrcManager* images = GetImageSrc();
  if (ctx != nullptr && images != nullptr && !IsVisibleRectEmpty()) {
    const bool autoOn = AutoSwitch().GetCheck() != 0;
    for (int i = 0; i < 3; ++i) {
      // A hidden tech or target list loses its label too, while the mode list needs only to exist.
      if (!m_Lists[i].IsCreated() || (i > 0 && !m_Lists[i].IsWindowVisible(false))) continue;
      RECT list;
      m_Lists[i].GetWindowRect(&list);
      // The label is 13 high and reaches one pixel into the list: a list top of 200 gives 188 to
      // 201.
      const RECT label{list.left, list.top + 1 - 13, list.left + kListLabelWidth[i], list.top + 1};
      images->DrawImage(ctx, kListLabels[i][autoOn ? 0 : 1], &label, nullptr);
    }
  }
  return CGWLayoutFrame::DrawFrame(ctx);
}

// Starts from no hover each time, so a pointer that has left clears the hint. The right and bottom
// edges count as outside, and the first button that matches wins.
int CGWBtlScutFrame::OnUpdate() {
  m_nHover = kNoHover;
  const CGWUISystem* ui = GetUISystem();
  if (ui == nullptr) return GW_RESULT_HANDLED;
  const POINT at = ui->GetMousePos();
  for (int i = 0; i < kCommands; ++i) {
    RECT rc;
    m_Commands[i].GetWindowRect(&rc);
    if (at.x >= rc.left && at.x < rc.right && at.y >= rc.top && at.y < rc.bottom) {
      m_nHover = i;
      break;
    }
  }
  return GW_RESULT_HANDLED;
}
