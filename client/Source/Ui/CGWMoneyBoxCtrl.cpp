/*
 * Shows an amount as static text and runs a drag of that amount from press to release.
 * OnButtonDown asks the owner, or the parent when there is no owner, and BeginDragMoney then
 * registers an image and takes the mouse capture. OnMouseMove moves the image and reports to the
 * owner, and OnButtonUp ends the drag with a drop notification. Losing the capture or cancelling
 * ends it silently. m_bDrag, m_pDragImage and the capture belong together and are set and cleared
 * as one.
 */
#include "CGWMoneyBoxCtrl.h"

#include "CGWUISystem.h"

#include <string>

namespace {

constexpr uint32_t kLeftButton = 1;
constexpr int kInset = 4;
constexpr uint32_t kAmountStyle = 0x10000024;
constexpr uint32_t kAmountExStyle = 0x200;
constexpr uint32_t kHalfBlack = 0x80000000;
constexpr uint32_t kDragFontID = 2;
constexpr char kDragKind[] = "DragMoney";

}  // namespace

// The drag image control is told to end the drag, so that it does not go on with an image whose
// box is gone.
CGWMoneyBoxCtrl::~CGWMoneyBoxCtrl() {
  if (m_pDragImage.Get() != nullptr && GetUISystem() != nullptr) {
    GetUISystem()->GetDragImageControl()->EndDrag(m_pDragImage.Get());
  }
}

int CGWMoneyBoxCtrl::OnCreate(const CGWCreateParams* params) {
  if (CGWBase::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  m_bDrag = false;
  RECT client;
  GetClientRect(&client);
  // Until SetMoney is called the box shows these ten digits.
  if (!m_Amount.Create(GetUISystem(), u"0123456789", kInset, kInset, client.right - 2 * kInset,
                       client.bottom - 2 * kInset, kAmountStyle, kAmountExStyle, this, this, 0, 0, 0)) {
    return GW_RESULT_FAIL;
  }
  m_Amount.m_dwBackColor = kHalfBlack;
  return GW_RESULT_HANDLED;
}

void CGWMoneyBoxCtrl::SetMoney(int32_t amount) {
  const std::string digits = std::to_string(amount);
  // Digits and a minus sign are plain ASCII, so widening each char is enough; -50 becomes "-50",
  // without any grouping.
  m_Amount.SetText(std::u16string(digits.begin(), digits.end()).c_str());
}

int CGWMoneyBoxCtrl::OnButtonDown(uint32_t buttons, uint32_t keys, int x, int y) {
  CGWUISystem* ui = GetUISystem();
  // Only the left button alone starts a drag, and only while no window holds the capture.
  if (buttons == kLeftButton && ui != nullptr && ui->GetCapture() == nullptr && !m_bDrag) {
    POINT pt{x, y};
    CGWBase* owner = NotifyTarget();
    // The point lives on the stack, so the owner must read it during the call. With nobody to ask,
    // the answer 0 lets the drag start.
    const int answer = owner != nullptr ? PostNotify(owner, GW_NM_MONEY_BEGINDRAG, keys,
                                                     reinterpret_cast<uintptr_t>(&pt), 0, this)
                                        : 0;
    if (answer != GW_RESULT_FAIL) {
      BeginDragMoney();
      return GW_RESULT_HANDLED;
    }
  }
  return CGWBase::OnButtonDown(buttons, keys, x, y);
}

void CGWMoneyBoxCtrl::BeginDragMoney() {
  CGWUISystem* ui = GetUISystem();
  if (m_bDrag || ui == nullptr) return;
  const POINT screen = ui->GetMousePos();
  POINT client = screen;
  ScreenToClient(&client);
  qvk::TNref_ptr<CGWDragMoneyImage> image(new CGWDragMoneyImage);
  image->m_strKind = kDragKind;
  image->m_ptPos = screen;
  // A press at client (10, 6) gives (-10, -6), which added to the mouse position is the box's own
  // client origin.
  image->m_ptOffset = {-client.x, -client.y};
  image->m_dwFontID = kDragFontID;
  image->m_strAmount = m_Amount.Text();
  image->m_dwColor = 0xFFFFFFFF;
  image->m_pImages = ui->GetImageSrc();
  m_pDragImage = image;
  ui->GetDragImageControl()->BeginDrag(qvk::TNref_ptr<CGWUIDragImage>(image));
  m_bDrag = true;
  m_ptDragStart = client;
  ui->SetCapture(this);
}

int CGWMoneyBoxCtrl::OnMouseMove(uint32_t keys, int x, int y) {
  CGWUISystem* ui = GetUISystem();
  if ((keys & kLeftButton) && ui != nullptr && ui->GetCapture() == this && m_bDrag) {
    POINT pt{x, y};
    POINT screen = pt;
    ClientToScreen(&screen);
    if (m_pDragImage.Get() != nullptr) m_pDragImage->m_ptPos = screen;
    if (CGWBase* owner = NotifyTarget()) {
      PostNotify(owner, GW_NM_MONEY_DRAGMOVE, keys, reinterpret_cast<uintptr_t>(&pt), 0, this);
    }
  }
  return CGWBase::OnMouseMove(keys, x, y);
}

int CGWMoneyBoxCtrl::OnButtonUp(uint32_t buttons, uint32_t keys, int x, int y) {
  CGWUISystem* ui = GetUISystem();
  if ((buttons & kLeftButton) && ui != nullptr && ui->GetCapture() == this) EndDragMoney();
  return CGWBase::OnButtonUp(buttons, keys, x, y);
}

void CGWMoneyBoxCtrl::EndDragMoney() {
  if (!m_bDrag) return;
  // Clears m_bDrag before the capture is released, so an OnCaptureLost raised by the release finds
  // no drag to abort.
  DropDragImage();
  CGWUISystem* ui = GetUISystem();
  if (ui == nullptr) return;
  ui->ReleaseCapture();
  POINT pt = ui->GetMousePos();
  ScreenToClient(&pt);
  if (CGWBase* owner = NotifyTarget()) {
    PostNotify(owner, GW_NM_MONEY_DROP, 0, reinterpret_cast<uintptr_t>(&pt), 0, this);
  }
}

void CGWMoneyBoxCtrl::DropDragImage() {
  if (m_pDragImage.Get() != nullptr && GetUISystem() != nullptr) {
    GetUISystem()->GetDragImageControl()->EndDrag(m_pDragImage.Get());
  }
  m_pDragImage = qvk::TNref_ptr<CGWDragMoneyImage>();
  m_bDrag = false;
}

// The drag is aborted here without a drop notification.
void CGWMoneyBoxCtrl::OnCaptureLost(CGWBase* window) {
  if (m_bDrag) DropDragImage();
  CGWBase::OnCaptureLost(window);
}

int CGWMoneyBoxCtrl::OnCancelMode() {
  CGWUISystem* ui = GetUISystem();
  if (m_bDrag) {
    DropDragImage();
    if (ui != nullptr && ui->GetCapture() == this) ui->ReleaseCapture();
  }
  return CGWBase::OnCancelMode();
}
