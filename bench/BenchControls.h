// Windows of the benchmarks' UI scenes, owned here: frame windows with a
// caption and close box, and a frame's ten skinned stock controls (buttons
// of one face image and of three pieces, check boxes, a radio button, a
// slider, a combo box, a list box with its scroll bar, a progress bar and a
// border panel). The skins must be readable when the controls are made.
#pragma once

#include <CGWBase.h>
#include <CGWBorder.h>
#include <CGWButtonCtrl.h>
#include <CGWCheckBoxCtrl.h>
#include <CGWComboBoxCtrl.h>
#include <CGWListBox.h>
#include <CGWProgressCtrl.h>
#include <CGWRadioButtonCtrl.h>
#include <CGWSliderCtrl.h>
#include <CGWUISystem.h>

#include <memory>
#include <vector>

class BenchPanel : public CGWBase {};

class BenchWindows {
 public:
  static constexpr uint32_t kFrameStyle =
      GWS_VISIBLE | GWS_OVERLAPPED | GWS_CAPTION | GWS_BORDER | GWS_CLOSEBOX | GWS_SKINBACK;

  // The UI system need not be made yet.
  explicit BenchWindows(CGWUISystem* pUi) : m_pUi(pUi) {}

  template <class Window>
  Window* Add() {
    auto w = std::make_unique<Window>();
    Window* raw = w.get();
    m_windows.push_back(std::move(w));
    return raw;
  }
  // A 200 x 180 frame at the point.
  CGWBase* AddFrame(int x, int y, int id) {
    CGWBase* frame = Add<BenchPanel>();
    frame->Create(m_pUi, u"ウィンドウ", x, y, 200, 180, kFrameStyle, 0, nullptr, nullptr, uint32_t(id), 0, 0);
    frame->SetBackColor(0xFF304050);
    m_frames.push_back(frame);
    return frame;
  }
  // The ten stock controls in the frame; n varies their values.
  void AddStockControls(CGWBase* frame, int n) {
    auto* button = Add<CGWButtonCtrl>();
    button->Create(m_pUi, u"ボタン", 4, 4, 80, 24, GWS_VISIBLE, GWBS_EX_OWNSKIN, frame, nullptr, 1, 0, 0);
    button->SetSkin("ui/button_faces.bcv");
    auto* three = Add<CGWButtonCtrl>();
    three->Create(m_pUi, u"三つ", 92, 4, 80, 24, GWS_VISIBLE, GWBS_EX_OWNSKIN, frame, nullptr, 2, 0, 0);
    three->SetSkin("ui/button3.bcv");
    auto* check = Add<CGWCheckBoxCtrl>();
    check->Create(m_pUi, u"チェック", 4, 32, 80, 20, GWS_VISIBLE, GWCHS_EX_AUTOCHECK, frame, nullptr, 3, 0, 0);
    check->SetCheck(n % 3);
    auto* push = Add<CGWCheckBoxCtrl>();
    push->Create(m_pUi, u"押す", 92, 32, 80, 20, GWS_VISIBLE, GWCHS_EX_PUSHLIKE, frame, nullptr, 4, 0, 0);
    auto* radio = Add<CGWRadioButtonCtrl>();
    radio->Create(m_pUi, u"ラジオ", 4, 56, 80, 16, GWS_VISIBLE, 0, frame, nullptr, 5, 0, 0);
    radio->SetCheck(n % 2);
    auto* slider = Add<CGWSliderCtrl>();
    slider->Create(m_pUi, nullptr, 92, 56, 88, 20, GWS_VISIBLE, 0, frame, frame, 6, 0, 0);
    slider->SetRange(0, 100);
    slider->SetTickStep(10);
    slider->SetValue(n * 3);
    auto* combo = Add<CGWComboBoxCtrl>();
    combo->Create(m_pUi, nullptr, 4, 80, 80, 20, GWS_VISIBLE, GWCBS_EX_DROPDOWN, frame, nullptr, 7, 0, 0);
    for (const char16_t* entry : {u"一", u"二", u"三"}) combo->m_Popup.AddString(entry);
    auto* list = Add<CGWListBox>();
    list->Create(m_pUi, nullptr, 92, 80, 88, 64, GWS_VISIBLE | GWS_VSCROLL, 0, frame, nullptr, 8, 0, 0);
    for (int r = 0; r < 20; ++r) list->InsertString(-1, u"行", 0, 0);
    auto* progress = Add<CGWProgressCtrl>();
    progress->Create(m_pUi, nullptr, 4, 108, 80, 8, GWS_VISIBLE, 0, frame, nullptr, 9, 0, 0);
    progress->SetRange(0, 30);
    progress->SetPos(n);
    Add<CGWBorder>()->Create(m_pUi, nullptr, 4, 124, 80, 24, GWS_VISIBLE, 0, frame, nullptr, 10, 0, 0);
  }
  // The frames (and their controls) leave the UI system and the objects go;
  // without this the objects go with this holder.
  void DestroyAll() {
    for (CGWBase* frame : m_frames) frame->DestroyWindow();
    m_frames.clear();
    m_windows.clear();
  }

 private:
  CGWUISystem* m_pUi;
  std::vector<CGWBase*> m_frames;
  std::vector<std::unique_ptr<CGWBase>> m_windows;
};
