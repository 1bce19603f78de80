// A UI system with its desktop on an 800x600 screen, and a window that
// writes the slots it receives to a shared log.
#pragma once

#include "CAnimCursorManager.h"
#include "CGWBase.h"
#include "CGWScreen.h"
#include "CGWToolTipCtrl.h"
#include "CGWUISystem.h"

#include <memory>
#include <string>
#include <vector>

namespace uitest {

class LogWindow : public CGWBase {
 public:
  LogWindow(std::string name, std::vector<std::string>* log) : m_name(std::move(name)), m_log(log) {}

  // Noted before the base runs: destruction may delete the window.
  int OnDestroy() override { return Note("destroy", 0), CGWBase::OnDestroy(); }
  int OnNcDestroy() override { return Note("ncdestroy", 0), CGWBase::OnNcDestroy(); }
  int OnActivate(bool active) override {
    return Note(active ? "activate" : "deactivate", 0), CGWBase::OnActivate(active);
  }
  int OnSetFocus(CGWBase* prev) override { return Note("setfocus", 0), CGWBase::OnSetFocus(prev); }
  int OnKillFocus(CGWBase* next) override { return Note("killfocus", 0), CGWBase::OnKillFocus(next); }
  void OnCaptureLost(CGWBase* w) override { Note("capturelost", 0), CGWBase::OnCaptureLost(w); }
  int OnParentShow(bool shown) override { return Note(shown ? "parentshow1" : "parentshow0", 1); }
  int OnMessage30(uint32_t, uint32_t, uint32_t) override { return Note("msg30", 0); }
  int OnKeyDown(int key, uint32_t) override { return Note("key" + std::to_string(key), m_keyAnswer); }
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override {
    Note("cmd" + std::to_string(code), 0);
    m_lastSender = sender;
    return CGWBase::OnCommand(code, a, b, c, sender);
  }
  int QueryKillFocus(CGWBase*) override { return m_queryAnswer; }

  using CGWBase::m_bAutoDelete;
  using CGWBase::m_nPlacement;
  using CGWBase::m_ptPlacement;

  int m_keyAnswer = 0;
  int m_queryAnswer = 1;
  CGWBase* m_lastSender = nullptr;

 private:
  int Note(const std::string& what, int answer) {
    m_log->push_back(m_name + ":" + what);
    return answer;
  }

  std::string m_name;
  std::vector<std::string>* m_log;
};

class UiFixture {
 public:
  UiFixture() : m_ui(std::make_unique<CGWUISystem>(800, 600)) {
    auto* desktop = new CGWScreen;
    desktop->InitScreenWindow(m_ui.get(), 0, 0, 800, 600, GWS_INPUTPASS);
    m_ui->Init(&m_cursors, desktop);
  }
  ~UiFixture() { m_ui.reset(); }  // the tree goes before the window objects

  // A created window; x, y relative to the parent's client origin.
  LogWindow* Make(const std::string& name, CGWBase* parent, RECT rc, uint32_t style, uint32_t ctrlID = 0) {
    m_windows.push_back(std::make_unique<LogWindow>(name, &m_log));
    LogWindow* w = m_windows.back().get();
    w->Create(m_ui.get(), nullptr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, style, 0, parent,
              nullptr, ctrlID, 0, 0);
    return w;
  }
  CGWUISystem& Ui() { return *m_ui; }
  CGWBase* Desktop() { return m_ui->GetDesktop(); }
  // The desktop's children besides the tooltip window the UI system keeps there.
  std::vector<CGWBase*> TopLevels() {
    std::vector<CGWBase*> out;
    for (CGWBase* w : Desktop()->GetChildren())
      if (w != m_ui->GetToolTipCtrl()) out.push_back(w);
    return out;
  }

  std::vector<std::string> m_log;
  // The shapes the UI asks for (none registered: the manager keeps the id).
  CAnimCursorManager m_cursors;

 private:
  std::vector<std::unique_ptr<LogWindow>> m_windows;
  std::unique_ptr<CGWUISystem> m_ui;
};

}  // namespace uitest
