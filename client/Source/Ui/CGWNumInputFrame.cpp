/*
 * Builds a numeric keypad from child buttons and one text entry, with background and button faces
 * drawn from skin images. The entry's text is the working number: the editing buttons read it,
 * change it and write it back, while m_nValue changes only in SetRange and in a successful Accept.
 * Clicks reach OnCommand and pass through OnButton to the editing helpers, Accept or Close.
 * Accepting and cancelling both end in Close, which notifies the owner and then asks for delayed
 * destruction. SetRange may come before creation, because OnCreate fills the entry from m_nValue.
 */
#include "CGWNumInputFrame.h"

#include "CGWImageSrcManager.h"
#include "CGWPtInRect.h"
#include "CGWSkinPartName.h"
#include "CGWUISystem.h"

#include <DX9_CNDxGraphics.h>
#include <Sys_CNRect.h>
#include <ZivA_CNFont.h>

#include <cstdlib>
#include <string>

namespace {

constexpr char kSkinFile[] = "ui\\numinput.bcv";
// The ids run on from 3300 in this order, so kBkCenter is 3308, kEditLeft 3309 and kBtnOnRight
// 3317; a name inserted in the middle shifts those after it.
enum : uint32_t {
  kBkTL = 3300, kBkTT, kBkTR, kBkLL, kBkRR, kBkBL, kBkBB, kBkBR, kBkCenter,
  kEditLeft, kEditCenter, kEditRight,
  kBtnOffLeft, kBtnOffCenter, kBtnOffRight, kBtnOnLeft, kBtnOnCenter, kBtnOnRight,
};
constexpr CGWSkinPartName kSkinParts[] = {
    {"GW_IMG_NUMBK_TL", kBkTL},
    {"GW_IMG_NUMBK_TT", kBkTT},
    {"GW_IMG_NUMBK_TR", kBkTR},
    {"GW_IMG_NUMBK_LL", kBkLL},
    {"GW_IMG_NUMBK_RR", kBkRR},
    {"GW_IMG_NUMBK_BL", kBkBL},
    {"GW_IMG_NUMBK_BB", kBkBB},
    {"GW_IMG_NUMBK_BR", kBkBR},
    {"GW_IMG_NUMBK_CENTER", kBkCenter},
    {"GW_IMG_EDIT_LEFT", kEditLeft},
    {"GW_IMG_EDIT_CENTER", kEditCenter},
    {"GW_IMG_EDIT_RIGHT", kEditRight},
    {"GW_IMG_BTNOFF_LEFT", kBtnOffLeft},
    {"GW_IMG_BTNOFF_CENTER", kBtnOffCenter},
    {"GW_IMG_BTNOFF_RIGHT", kBtnOffRight},
    {"GW_IMG_BTNON_LEFT", kBtnOnLeft},
    {"GW_IMG_BTNON_CENTER", kBtnOnCenter},
    {"GW_IMG_BTNON_RIGHT", kBtnOnRight},
    {"dummy", CGWSkinPartName::kEnd},
};

constexpr uint32_t kButtonStyle = 0x2000024;
constexpr uint32_t kEntryStyle = 0x24;
constexpr uint32_t kEntryExStyle = 0x1080200;
constexpr int kEntryLimit = 9;  // 8 characters and the terminator
constexpr uint32_t kEntryTextColor = 0xFFF0F0F0;
constexpr uint32_t kCaptionColor = 0xFF404040;
// kEdge is the width of the side pieces of both background and buttons, kCorner the height of the
// background's corners. kButtonFaceH must stay equal to kButtonH for the face to fill the button.
constexpr int kEdge = 8, kCorner = 72, kButtonFaceH = 20;

// The index is the slot in m_Buttons and the id is what a click reports, so creation order affects
// neither. For digit d they are d and kDigit0 + d, such as 7 and 1008.
struct ButtonPlace {
  int index;
  const char16_t* caption;
  uint32_t id;
  int x, y, w;
};
// In creation order: CLR, BS, MIN, MAX, 7-8-9, 4-5-6, 1-2-3, 0, OK, CANCEL.
constexpr ButtonPlace kPlaces[] = {
    {10, u"CLR", CGWNumInputFrame::kClear, 80, 30, 34}, {11, u"BS", CGWNumInputFrame::kBack, 80, 54, 34},
    {12, u"MIN", CGWNumInputFrame::kMin, 80, 78, 34},   {13, u"MAX", CGWNumInputFrame::kMax, 80, 102, 34},
    {7, u"7", 1008, 10, 30, 18},  {8, u"8", 1009, 32, 30, 18},  {9, u"9", 1010, 54, 30, 18},
    {4, u"4", 1005, 10, 54, 18},  {5, u"5", 1006, 32, 54, 18},  {6, u"6", 1007, 54, 54, 18},
    {1, u"1", 1002, 10, 78, 18},  {2, u"2", 1003, 32, 78, 18},  {3, u"3", 1004, 54, 78, 18},
    {0, u"0", 1001, 10, 102, 18}, {14, u"OK", CGWNumInputFrame::kOk, 10, 128, 50},
    {15, u"CANCEL", CGWNumInputFrame::kCancel, 64, 128, 50},
};
constexpr int kButtonH = 20;

// Widening character by character is enough because to_string yields only ASCII digits and a minus
// sign.
std::u16string Decimal(int64_t n) {
  const std::string s = std::to_string(n);
  return std::u16string(s.begin(), s.end());
}

}  // namespace

bool CGWNumInputFrame::CreatePopup(CGWUISystem* ui, const char16_t* caption, int x, int y, uint32_t style,
                                   uint32_t exStyle, CGWBase* parent, CGWBase* owner, uint32_t ctrlID) {
  if (ui != nullptr) {
    RECT screen;
    ui->GetScreenRect(&screen);
    // With a screen right edge of 1024 and x = 1000, the keypad would end at 1124, so x becomes
    // 900.
    if (x + kWidth > screen.right) x = screen.right - kWidth;
    if (y + kHeight > screen.bottom) y = screen.bottom - kHeight;
  }
  return Create(ui, caption, x, y, kWidth, kHeight, style, exStyle, parent, owner, ctrlID, 0, 0);
}

int CGWNumInputFrame::OnCreate(const CGWCreateParams* params) {
  if (CGWBaseFrame::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  LoadSkinImages(kSkinFile, kSkinParts, &m_Skin);
  if (!m_Entry.Create(GetUISystem(), Decimal(m_nValue).c_str(), 14, 8, 106, 18, kEntryStyle, kEntryExStyle, this,
                      nullptr, kEntry, 0, 0)) {
    return GW_RESULT_FAIL;
  }
  m_Entry.SetLimitText(kEntryLimit);
  m_Entry.SetBackColor(0);
  m_Entry.SetTextColor(kEntryTextColor);
  return CreateButtons() ? GW_RESULT_HANDLED : GW_RESULT_FAIL;
}

bool CGWNumInputFrame::CreateButtons() {
  // The first button that cannot be made ends the loop and makes OnCreate fail. The keypad is also
  // the buttons' owner, to which their clicks are reported.
  for (const ButtonPlace& place : kPlaces) {
    if (!m_Buttons[place.index].Create(GetUISystem(), place.caption, place.x, place.y, place.w, kButtonH,
                                       kButtonStyle, 0, this, this, place.id, 0, 0)) {
      return false;
    }
  }
  return true;
}

// Before creation only the three numbers are stored. Afterwards the value is also shown, focused
// and fully selected, so that the first digit pressed replaces it instead of being appended.
void CGWNumInputFrame::SetRange(int32_t minimum, int32_t maximum, int32_t value) {
  m_nMin = minimum;
  m_nMax = maximum;
  m_nValue = value;
  if (!m_Entry.IsCreated()) return;
  m_Entry.SetEditText(Decimal(value).c_str());
  if (GetUISystem() != nullptr) GetUISystem()->SetFocus(&m_Entry);
  m_Entry.SetSel(0, -1);
}

int CGWNumInputFrame::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  switch (code) {
    case 1:
      // Cancels as the CANCEL button does, but the -1 keeps Close silent.
      Close(GW_NM_NUMINPUT_CANCEL, 0, -1);
      return GW_RESULT_HANDLED;
    case GWBN_CLICKED:
      // A result of 0 means the id is not one of the keypad's buttons, and the click goes on to
      // the base class.
      if (int r = OnButton(static_cast<uint32_t>(a))) return r;
      break;
    case GWBN_OWNERDRAW:
      OnDrawItem(reinterpret_cast<CGWDrawContext*>(a), static_cast<int>(b), reinterpret_cast<CGWBase*>(c));
      break;
    default:
      break;
  }
  return CGWBaseFrame::OnCommand(code, a, b, c, sender);
}

int CGWNumInputFrame::OnButton(uint32_t id) {
  CGWUISystem* ui = GetUISystem();
  if (id >= kDigit0 && id < kDigit0 + 10) {
    TypeDigit(static_cast<int>(id - kDigit0));
  } else if (id == kOk) {
    Accept();
    return GW_RESULT_HANDLED;
  } else if (id == kCancel) {
    Close(GW_NM_NUMINPUT_CANCEL, 0, 3);
    return GW_RESULT_HANDLED;
  } else if (id == kClear) {
    SetEntry(0, true);
  } else if (id == kBack) {
    // Backspace removes a character without checking for one, so an empty entry must stop here; it
    // also gets no sound.
    if (m_Entry.GetLength() == 0) return GW_RESULT_HANDLED;
    Backspace();
  } else if (id == kMin || id == kMax) {
    SetEntry(id == kMin ? m_nMin : m_nMax, true);
  } else {
    return 0;
  }
  // Only the editing buttons get this far. OK and CANCEL have already returned, and Close chooses
  // their sound.
  if (ui != nullptr) ui->PlayUISound4();
  return GW_RESULT_HANDLED;
}

int64_t CGWNumInputFrame::EntryNumber() const {
  const std::u16string text = m_Entry.CGWTextEditBox::GetText();
  // An empty text reads as 0, which lets TypeDigit and Backspace work without a special case for
  // it.
  return std::strtoll(std::string(text.begin(), text.end()).c_str(), nullptr, 10);
}

void CGWNumInputFrame::SetEntry(int64_t number, bool select) {
  std::u16string text = Decimal(number);
  // Keeps the first 8 characters. Typing 9 after 12345678 gives 123456789, which is cut back to
  // 12345678, so a ninth digit has no effect.
  if (text.size() > kEntryLimit - 1) text.resize(kEntryLimit - 1);
  m_Entry.SetEditText(text.c_str());
  if (select) m_Entry.SetSel(0, -1);
}

// A selection is deleted first, then the digit is added by arithmetic, which also drops leading
// zeros: 0 followed by 7 shows 7, and 12 followed by 3 shows 123. The new digit goes to the end
// wherever the caret stands.
void CGWNumInputFrame::TypeDigit(int digit) {
  if (m_Entry.GetSelStart() >= 0 && m_Entry.GetSelStart() != m_Entry.GetSelEnd()) m_Entry.DeleteSelection();
  SetEntry(EntryNumber() * 10 + digit, false);
}

// Needs a non-empty entry. The shortened text is read back as a number and written again, so 50
// becomes 5, while 5 becomes empty, reads as 0 and is shown as 0.
void CGWNumInputFrame::Backspace() {
  std::u16string text = m_Entry.CGWTextEditBox::GetText();
  text.pop_back();
  m_Entry.SetEditText(text.c_str());
  SetEntry(EntryNumber(), false);
}

// A number outside the range is replaced by the nearer limit and the keypad stays open, so the
// player sees the correction and must press OK again. With a range of 1 to 50, 70 turns into 50
// and nothing is sent until the next OK.
void CGWNumInputFrame::Accept() {
  const int64_t value = EntryNumber();
  if (value < m_nMin) {
    SetEntry(m_nMin, false);
  } else if (value > m_nMax) {
    SetEntry(m_nMax, false);
  } else {
    m_nValue = static_cast<int32_t>(value);
    // The step through uint32_t keeps the value to 32 bits: -1 is sent as 0xFFFFFFFF, without sign
    // extension where uintptr_t is wider.
    Close(GW_NM_NUMINPUT_OK, static_cast<uintptr_t>(static_cast<uint32_t>(m_nValue)), 0);
  }
}

void CGWNumInputFrame::Close(uint32_t code, uintptr_t value, int sound) {
  CGWUISystem* ui = GetUISystem();
  PostNotify(GetOwner(), code, value, 0, 0, this);
  if (ui == nullptr) return;
  // Destruction has to wait because Close runs inside the handling of a click from a child button,
  // and PostNcDestroy deletes the keypad together with its buttons.
  ui->DestroyWindowLater(this);
  if (sound >= 0) ui->PlayUISound(sound);
}

// Paints one button face as two fixed end pieces with a centre stretched between them, then the
// caption. At a width of 18 the ends take 8 each and leave 2 for the centre. A child that is not a
// button is left undrawn.
int CGWNumInputFrame::OnDrawItem(CGWDrawContext* ctx, int, CGWBase* child) {
  auto* button = dynamic_cast<CGWButtonCtrl*>(child);
  if (ctx == nullptr || button == nullptr) return 0;
  const RECT& rc = button->ClientRectScreen();
  const bool on = button->GetState() == CGWButtonCtrl::kPressedIn;
  CGWImageSrcManager* images = GetImageSrc();
  const RECT left{rc.left, rc.top, rc.left + kEdge, rc.top + kButtonFaceH};
  const RECT right{rc.right - kEdge, rc.top, rc.right, rc.top + kButtonFaceH};
  const RECT center{rc.left + kEdge, rc.top, rc.right - kEdge, rc.top + kButtonFaceH};
  images->DrawImage(ctx, on ? kBtnOnLeft : kBtnOffLeft, &left, nullptr);
  images->DrawImage(ctx, on ? kBtnOnRight : kBtnOffRight, &right, nullptr);
  images->DrawImage(ctx, on ? kBtnOnCenter : kBtnOffCenter, &center, nullptr);
  qvk::CNFont* font = button->GetWindowFont();
  const std::u16string& caption = button->Text();
  if (font == nullptr || caption.empty()) return GW_RESULT_HANDLED;
  RECT place;
  button->CalcTextRect(&place, &button->WindowRect(), caption.c_str(), int(caption.size()), button->GetStyle());
  font->DrawTextW(ctx->m_pd3dDevice, place.left, place.top, &button->VisibleClientRect(), caption.c_str(),
                  int(caption.size()), kCaptionColor);
  return GW_RESULT_HANDLED;
}

int CGWNumInputFrame::DrawSkinBackground(CGWDrawContext* ctx) {
  if (ctx == nullptr || qvk::CNRect(VisibleClientRect()).IsRectEmpty() || (GetStyle() & GWS_MINIMIZED))
    return GW_RESULT_HANDLED;
  const RECT& c = ClientRectScreen();
  const LONG L = c.left, T = c.top, R = c.right, B = c.bottom;
  // The corners keep their size while the edges and centre take up the rest: a client height of
  // 168 leaves a middle band of 168 - 2 * 72 = 24. The edit pieces come last so that they lie over
  // the background, starting at the entry's own corner, 14, 8.
  const struct {
    uint32_t id;
    RECT rc;
  } parts[] = {
      {kBkTL, {L, T, L + kEdge, T + kCorner}},
      {kBkTR, {R - kEdge, T, R, T + kCorner}},
      {kBkBL, {L, B - kCorner, L + kEdge, B}},
      {kBkBR, {R - kEdge, B - kCorner, R, B}},
      {kBkTT, {L + kEdge, T, R - kEdge, T + kCorner}},
      {kBkBB, {L + kEdge, B - kCorner, R - kEdge, B}},
      {kBkLL, {L, T + kCorner, L + kEdge, B - kCorner}},
      {kBkRR, {R - kEdge, T + kCorner, R, B - kCorner}},
      {kBkCenter, {L + kEdge, T + kCorner, R - kEdge, B - kCorner}},
      {kEditLeft, {L + 14, T + 8, L + 22, T + 26}},
      {kEditCenter, {L + 22, T + 8, L + 102, T + 26}},
      {kEditRight, {L + 102, T + 8, L + 110, T + 26}},
  };
  CGWImageSrcManager* images = GetImageSrc();
  for (const auto& part : parts) images->DrawImage(ctx, part.id, &part.rc, nullptr);
  return GW_RESULT_HANDLED;
}

// The whole client area counts as caption, since the keypad has no separate title bar.
int CGWNumInputFrame::HitTest(POINT screen) {
  return GWPtInRect(ClientRectScreen(), screen) ? GW_HT_CAPTION : GW_HT_NONE;
}
