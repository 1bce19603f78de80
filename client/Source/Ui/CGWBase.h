// The window object of the in-game UI: a tree of windows drawn inside the one
// game window, talking through toolkit messages and notifications. Abstract:
// every window and control derives from it and changes behaviour only by
// overriding its numbered virtual operations, declared here in slot order.
#pragma once

#include "CGWCreateParams.h"
#include "CGWDrawContext.h"
#include "CGWPlacement.h"
#include "CGWSkinPartName.h"
#include "CGWUIObject.h"

#include <win32.h>

#include <cstdint>
#include <list>
#include <memory>
#include <set>
#include <string>

class CGWUISystem;
class CGWImageSrcManager;
class CGWScrollBarCtrl;
class CGWUiSkinManager;

namespace qvk {
class CNFont;
}

// Handler answers.
constexpr int GW_RESULT_UNHANDLED = 0;
constexpr int GW_RESULT_HANDLED = 1;
constexpr int GW_RESULT_PASS = 2;  // handled, input not consumed
constexpr int GW_RESULT_FAIL = static_cast<int>(0x80000000u);

// Routes: targets of SendMessage and PostNotify that address a set of windows.
// They are small numbers that no window pointer takes.
enum GWRoute : uintptr_t {
  GW_ROUTE_NONE = 0,
  GW_ROUTE_DESKTOP = 1,
  GW_ROUTE_TOPLEVEL = 3,
  GW_ROUTE_CHILDREN_BACK = 4,
  GW_ROUTE_ALL = 5,
  GW_ROUTE_CHILDREN_FRONT = 6,
  GW_ROUTE_DESCENDANTS = 7,
  GW_ROUTE_CHILDREN_BACK_NOTIFY = 8,
};
inline CGWBase* GWRouteTarget(GWRoute route) {
  return reinterpret_cast<CGWBase*>(route);
}

// Style bits.
constexpr uint32_t GWS_SCREENCOORD = 0x1;
constexpr uint32_t GWS_OVERLAPPED = 0x2;
constexpr uint32_t GWS_CHILD = 0x4;
constexpr uint32_t GWS_POPUP = 0x8;
constexpr uint32_t GWS_FACESTRIP = 0x10;
constexpr uint32_t GWS_VISIBLE = 0x20;
constexpr uint32_t GWS_DISABLED = 0x40;
constexpr uint32_t GWS_CAPTION = 0x80;
constexpr uint32_t GWS_BORDER = 0x100;
constexpr uint32_t GWS_STATUSBAR = 0x200;
constexpr uint32_t GWS_CLOSEBOX = 0x400;
constexpr uint32_t GWS_NORMALBOX = 0x800;
constexpr uint32_t GWS_MINBOX = 0x1000;
constexpr uint32_t GWS_SIZEEDGE = 0x2000;
constexpr uint32_t GWS_FRAMELOOK = 0x4000;
constexpr uint32_t GWS_VSCROLL = 0x8000;
constexpr uint32_t GWS_HSCROLL = 0x10000;
constexpr uint32_t GWS_MINIMIZED = 0x20000;
constexpr uint32_t GWS_MAXIMIZED = 0x40000;
constexpr uint32_t GWS_HIDEPROTECT = 0x80000;
constexpr uint32_t GWS_SKINBACK = 0x100000;
constexpr uint32_t GWS_STAYFRONT = 0x200000;
constexpr uint32_t GWS_MOVELOCK = 0x800000;
constexpr uint32_t GWS_NOBORDERDRAW = 0x1000000;
constexpr uint32_t GWS_TOOLTIPHOVER = 0x8000000;
constexpr uint32_t GWS_MOUSETRANSPARENT = 0x10000000;
constexpr uint32_t GWS_INPUTPASS = 0x40000000;
constexpr uint32_t GWS_MODAL = 0x80000000;

// Extended-style bits of the core.
constexpr uint32_t GWS_EX_INNERBORDER = 0x1;
constexpr uint32_t GWS_EX_VCAPTION = 0x800;
constexpr uint32_t GWS_EX_KEYSCROLL = 0x2000;

// Hit codes of the default hit test.
constexpr int GW_HT_NONE = 0;
constexpr int GW_HT_CLIENT = 1;
constexpr int GW_HT_STATUSBAR = 2;
constexpr int GW_HT_CAPTION = 3;
constexpr int GW_HT_CLOSE = 5;
constexpr int GW_HT_MINIMIZE = 6;
constexpr int GW_HT_NORMALIZE = 7;
constexpr int GW_HT_RESIZE_TOP = 16;
constexpr int GW_HT_RESIZE_BOTTOM = 17;
constexpr int GW_HT_RESIZE_LEFT = 18;
constexpr int GW_HT_RESIZE_RIGHT = 19;
constexpr int GW_HT_RESIZE_TOPLEFT = 20;
constexpr int GW_HT_RESIZE_TOPRIGHT = 21;
constexpr int GW_HT_RESIZE_BOTTOMLEFT = 22;
constexpr int GW_HT_RESIZE_BOTTOMRIGHT = 23;

// Show states and commands.
constexpr int GW_SW_HIDE = 0;
constexpr int GW_SW_NORMAL = 1;
constexpr int GW_SW_MINIMIZE = 2;
constexpr int GW_SW_MAXIMIZE = 4;
constexpr int GW_SW_ACTIVATE = 0x400;

// List flags the UI system keeps in a window.
constexpr uint32_t GW_LIST_POPUP = 0x1;
constexpr uint32_t GW_LIST_MODAL = 0x2;

// Scroll bars: the bar argument of the single-bar operations, and the bits of a set of bars.
constexpr int GW_SB_VERT = 1;
constexpr int GW_SB_HORZ = 2;
constexpr uint32_t GW_SB_BOTH = GW_SB_VERT | GW_SB_HORZ;

// Alignment bits of CalcTextRect; neither centres the text.
constexpr uint32_t GW_TEXT_LEFT = 0x100;
constexpr uint32_t GW_TEXT_RIGHT = 0x200;

// Size of the fixed buffers of the window object's text copies.
constexpr int GW_TEXT_BUF = 128;

// SetWindowPosScreen flags.
constexpr uint32_t GW_SWP_NOMOVE = 0x1;
constexpr uint32_t GW_SWP_NOSIZE = 0x2;
constexpr uint32_t GW_SWP_NOKEEPONSCREEN = 0x4;

class CGWBase {
 public:
  CGWBase();
  CGWBase(const CGWBase&) = delete;
  CGWBase& operator=(const CGWBase&) = delete;

  // ---- virtual operations, in slot order ----
  /* 0 */ virtual ~CGWBase();
  /* 1 */ virtual void DrawCaptionText(CGWDrawContext* ctx, const RECT* frame);
  /* 2 */ virtual void DrawDefaultFace(CGWDrawContext* ctx, const RECT* frame, const RECT* clip);
  /* 3 */ virtual int GetControlType() { return 0; }
  /* 4 */ virtual uint32_t GetID() { return m_dwID; }
  /* 5 */ virtual int Hook5(uint32_t) { return 1; }
  /* 6 */ virtual int LoadSkin(const char*) { return 1; }
  /* 7 */ virtual bool PreCreateWindow(CGWCreateParams*) { return true; }
  /* 8 */ virtual int WindowProc(CGWBase* sender, uint32_t msg, uintptr_t a, uintptr_t b, uintptr_t c);
  /* 9 */ virtual int OnNcCreate(const CGWCreateParams* params);
  /* 10 */ virtual int OnCreate(const CGWCreateParams* params);
  /* 11 */ virtual int OnClose();
  /* 12 */ virtual int OnDestroy();
  /* 13 */ virtual int OnNcDestroy();
  /* 14 */ virtual bool OnEnable(bool enable);
  /* 15 */ virtual int OnActivate(bool active);
  /* 16 */ virtual int OnParentShow(bool) { return 1; }
  /* 17 */ virtual int OnParentActivate(bool) { return 1; }
  /* 18 */ virtual int OnShowStateChanged();
  /* 19 */ virtual int OnSetFocus(CGWBase*) { return 1; }
  /* 20 */ virtual int OnKillFocus(CGWBase*) { return 1; }
  /* 21 */ virtual int QueryKillFocus(CGWBase*) { return 1; }
  /* 22 */ virtual int OnButtonDown(uint32_t, uint32_t, int, int) { return MouseDefault(); }
  /* 23 */ virtual int OnButtonUp(uint32_t buttons, uint32_t keys, int x, int y);
  /* 24 */ virtual int OnButtonDblClk(uint32_t, uint32_t, int, int) { return MouseDefault(); }
  /* 25 */ virtual int OnMouseMove(uint32_t keys, int x, int y);
  /* 26 */ virtual int OnMouseWheel(uint32_t keys, int x, int y, int delta);
  /* 27 */ virtual int OnMouseReserved27(uint32_t, uint32_t, uint32_t) { return MouseDefault(); }
  /* 28 */ virtual int OnMouseReserved28(uint32_t, uint32_t, uint32_t) { return MouseDefault(); }
  /* 29 */ virtual int OnNcMouseLeave(uint32_t, uint32_t, uint32_t);
  /* 30 */ virtual int SetWindowText(const char16_t* text);
  /* 31 */ virtual int GetWindowText(char16_t* buf, int max);
  /* 32 */ virtual int GetWindowTextLength() { return static_cast<int>(m_strText.size()); }
  /* 33 */ virtual void OnCaptureLost(CGWBase*) {}
  /* 34 */ virtual int OnKeyDown(int key, uint32_t modifiers);
  /* 35 */ virtual int Hook35(uint32_t, uint32_t) { return 0; }
  /* 36 */ virtual int OnHotKey(uint32_t, uint32_t, uint32_t) { return 0; }
  /* 37 */ virtual int KeepInsideArea(int w, int h, uint32_t);
  /* 38 */ virtual int OnMessage29(uint32_t) { return 0; }
  /* 39 */ virtual int OnMessage30(uint32_t, uint32_t, uint32_t) { return 0; }
  /* 40 */ virtual int OnMessage31(uint32_t, uint32_t, uint32_t) { return 0; }
  /* 41 */ virtual int OnMessage33(uint32_t, uint32_t, uint32_t) { return 0; }
  /* 42 */ virtual int OnMessage32(uint32_t, uint32_t, uint32_t) { return 0; }
  /* 43 */ virtual int OnMessage34(uint32_t, uint32_t, uint32_t) { return 0; }
  /* 44 */ virtual int OnSetCursor(int hit);
  /* 45 */ virtual int OnToolTip(int event, uint32_t time, CGWBase* window);
  /* 46 */ virtual int Hook46(uint32_t, uint32_t) { return 0; }
  /* 47 */ virtual int Hook47(uint32_t) { return 0; }
  /* 48 */ virtual int SetVisibleFlag(bool visible);
  /* 49 */ virtual int ApplySizingRect(int side, const RECT* rect);
  /* 50 */ virtual int OnResize(int w, int h);
  /* 51 */ virtual int OnMoveTo(int x, int y);
  /* 52 */ virtual int ApplySkin();
  /* 53 */ virtual int PrepareDraw();
  /* 54 */ virtual int OnDraw(CGWDrawContext*, uint32_t) { return 1; }
  /* 55 */ virtual int GetMinMaxSize(RECT* out);
  /* 56 */ virtual int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender);
  /* 57 */ virtual int DispatchNotify(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender);
  /* 58 */ virtual int OnShowWindow(int cmd, int previousState);
  /* 59 */ virtual int Hook59() { return 0; }
  /* 60 */ virtual int Hook60() { return 1; }
  /* 61 */ virtual int Hook61() { return 1; }
  /* 62 */ virtual int OnContextMenu(uint32_t, int, int) { return 1; }
  /* 63 */ virtual int OnCancelMode();
  /* 64 */ virtual int SetStyle(uint32_t style) {
    m_dwStyle = style;
    return 1;
  }
  /* 65 */ virtual int SetStyle2(uint32_t style) { return CGWBase::SetStyle(style); }
  /* 66 */ virtual int OnMessage37(uint32_t, uint32_t) { return -2; }
  /* 67 */ virtual int OnMessage38(uint32_t, uint32_t, uint32_t) { return 0; }
  /* 68 */ virtual int OnMessage39(uint32_t, uint32_t, uint32_t) { return 0; }
  /* 69 */ virtual int OnDrawItem(CGWDrawContext*, int, CGWBase*) { return 0; }
  /* 70 */ virtual int OnMessage36(uint32_t, uint32_t, uint32_t) { return 0; }
  /* 71 */ virtual int HitTest(POINT screen) { return HitTestPoint(&screen); }
  /* 72 */ virtual int OnNcButtonDown(uint32_t buttons, uint32_t keys, int x, int y);
  /* 73 */ virtual int OnNcButtonUp(uint32_t, uint32_t, int, int) { return 1; }
  /* 74 */ virtual int OnNcButtonDblClk(uint32_t buttons, uint32_t keys, int x, int y);
  /* 75 */ virtual int OnNcMouseMove(uint32_t keys, int x, int y);
  /* 76 */ virtual int Hook76(uint32_t, uint32_t, uint32_t, uint32_t) { return 1; }
  /* 77 */ virtual int Hook77(uint32_t, uint32_t, uint32_t) { return 1; }
  /* 78 */ virtual int Hook78(uint32_t, uint32_t, uint32_t) { return 1; }
  /* 79 */ virtual int Hook79(uint32_t, uint32_t, uint32_t) { return 1; }
  /* 80 */ virtual int DrawSkinBackground(CGWDrawContext* ctx);
  /* 81 */ virtual int DrawNonClient(CGWDrawContext* ctx, uint32_t word);
  /* 82 */ virtual int DrawFrame(CGWDrawContext* ctx);
  /* 83 */ virtual int OnNcContextMenu(uint32_t, int, int) { return 1; }
  /* 84 */ virtual int OnUpdate();
  /* 85 */ virtual int OnMessage42(uint32_t, uint32_t) { return 0; }
  /* 86 */ virtual int GetPlacement(CGWPlacement* out);
  /* 87 */ virtual int SetPlacement(const CGWPlacement* in);
  /* 88 */ virtual int GetByteParam(uint8_t* out);
  /* 89 */ virtual int SetByteParam(uint8_t value);
  /* 90 */ virtual int GetBkColor(uint32_t* out);
  /* 91 */ virtual int SetBkColor(uint32_t argb);
  /* 92 */ virtual void PostNcDestroy();
  /* 93 */ virtual int SendMessage(CGWBase* target, uint32_t msg, uintptr_t a, uintptr_t b, uintptr_t c);
  // The three values are pointer-sized: some codes carry a draw context or a record.
  /* 94 */ virtual int PostNotify(CGWBase* target, uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c,
                                  CGWBase* sender);
  /* 95 */ virtual bool SetMinimizedPos(int, int) { return false; }
  /* 96 */ virtual void SetExStyle(uint32_t exStyle) { m_dwExStyle = exStyle; }
  /* 97 */ virtual void ShowWindow(int state);
  /* 98 */ virtual CGWBase* ChildWindowFromPoint(const POINT* screen);

  // ---- creation and destruction ----
  bool Create(CGWUISystem* ui, const char16_t* text, int x, int y, int w, int h, uint32_t style,
              uint32_t exStyle, CGWBase* parent, CGWBase* owner, uint32_t ctrlID, uint32_t param,
              uint32_t id);
  // Makes this window the desktop; no slot is called.
  bool InitScreenWindow(CGWUISystem* ui, int x, int y, int w, int h, uint32_t style);
  bool DestroyWindow();
  static bool IsCreated(const CGWBase* w) { return w != nullptr && w->m_bCreated != 0; }
  static bool IsDestroyedOrNull(const CGWBase* w) { return w == nullptr || w->m_bDestroying != 0; }
  bool IsCreated() const { return IsCreated(this); }
  bool IsDestroying() const { return m_bDestroying != 0; }

  // ---- tree ----
  CGWBase* GetParent() const { return m_pParent; }
  CGWBase* GetOwner() const { return m_pOwner; }
  void SetParentField(CGWBase* parent) { m_pParent = parent; }
  void SetOwner(CGWBase* owner) { m_pOwner = owner; }
  bool IsDesktop() const;
  bool IsTopLevel() const;
  CGWBase* GetTopLevelParent() const;
  bool IsSelfOrAncestorOf(const CGWBase* w) const;
  CGWBase* FindChildByCtrlID(uint32_t id) const;
  bool RemoveChild(CGWBase* child);
  void PushFrontChild(CGWBase* child) { m_listChild.push_front(child); }
  // where: 3 front (behind the stay-in-front children), 0 or 4 back, else the sibling to insert before.
  bool InsertChild(uintptr_t where, CGWBase* child);
  bool BringChildToFront(CGWBase* child);
  bool BringToFront();
  bool SendToBack();
  const std::list<CGWBase*>& GetChildren() const { return m_listChild; }

  // ---- geometry ----
  void GetWindowRect(RECT* out) const { *out = m_rcWindow; }
  void GetClientRect(RECT* out) const;
  void GetVisibleRect(RECT* out) const { *out = m_rcVisible; }
  bool IsVisibleRectEmpty() const;
  const RECT& WindowRect() const { return m_rcWindow; }
  const RECT& ClientRectScreen() const { return m_rcClient; }
  const RECT& VisibleClientRect() const { return m_rcVisibleClient; }
  void GetClientRectForStyle(RECT* out, uint32_t style) const;
  void GetVisibleClientRect(RECT* out) const;
  void CalcClientRect(RECT* out, const RECT* window, uint32_t style, uint32_t exStyle) const;
  void GetMinimizedFrameRect(RECT* out) const;
  void UpdateVisibleRects(bool recursive);
  void ScreenToClientRect(RECT* rc) const;
  void ScreenToClient(POINT* pt) const;
  void ScreenToClientRectCopy(RECT* out, const RECT* in) const;
  void ScreenToClientPt(POINT* out, const POINT* in) const;
  void ClientToScreenRect(RECT* rc) const;
  void ClientToScreen(POINT* pt) const;
  void ClientToScreenRectCopy(RECT* out, const RECT* in) const;
  void ClientToScreenPt(POINT* out, const POINT* in) const;
  void SetWindowPos(int x, int y, int w, int h, uint32_t flags);
  void SetWindowPosScreen(int x, int y, int w, int h, uint32_t flags);
  void SetSize(int w, int h);
  void SetWindowRect(const RECT* screen);
  void KeepInsideScreen(int* x, int* y, int w, int h, bool useScreenRect) const;
  bool IsWindowVisible(bool minimisedHides) const;
  bool IsEnabledAndVisible() const;
  bool IsMoveLocked() const;
  bool EnableWindow(bool enable);

  // ---- non-client area ----
  // The hit code of a screen point.
  int HitTestPoint(const POINT* screen) const;
  void LayoutCaption(int width);
  void LayoutEdges(int w, int h);
  CGWUIObject* GetUIObject() const { return m_pUIObject.get(); }
  int GetPressedHit() const { return m_nPressedHit; }
  // The non-client part is not empty and lies in the visible rectangle.
  bool PartShown(int part) const;
  int GetShowState() const;

  // ---- style, text, colour, skin ----
  uint32_t GetStyle() const { return m_dwStyle; }
  uint32_t GetExStyle() const { return m_dwExStyle; }
  uint32_t GetCtrlID() const { return m_dwCtrlID; }
  void SetStyleWord(uint32_t style) { m_dwStyle = style; }
  void SetText(const char16_t* text) { SetWindowText(text); }
  int GetText(char16_t* buf, int max) { return GetWindowText(buf, max); }
  int GetTextLength() { return GetWindowTextLength(); }
  const std::u16string& Text() const { return m_strText; }
  void SetCaptionColors(uint32_t active, uint32_t inactive);
  void SetBackColor(uint32_t argb) { SetBkColor(argb); }
  bool GetBackColor(uint32_t* out) { return GetBkColor(out) == 1; }
  bool SetSkin(const char* bcvFile);
  // The window's own image source, made on first use.
  CGWImageSrcManager* GetImageSrc();
  bool HasImageSrc() const { return m_pImageSrc != nullptr; }
  void EnableUpdate(bool on);
  bool GetPlacementRecord(CGWPlacement* out) { return GetPlacement(out) == 1; }
  bool GetByteParamValue(uint8_t* out) { return GetByteParam(out) == 1; }
  int SetPlacementRecord(const CGWPlacement* in) { return SetPlacement(in); }
  CGWUISystem* GetUISystem() const { return m_pUISystem; }
  uint32_t GetFontID() const { return m_nFontID; }
  void SetFontID(uint32_t fontID) { m_nFontID = fontID; }
  uint32_t GetListFlags() const { return m_dwListFlags; }
  void SetListFlags(uint32_t flags) { m_dwListFlags = flags; }
  bool IsInUpdateList() const { return m_bInUpdateList != 0; }
  void SetInUpdateList(bool in) { m_bInUpdateList = in ? 1 : 0; }

  // ---- scroll bars (bar 1 vertical, 2 horizontal) ----
  // Makes and creates each bar of the set that is missing, with its style bit; false when a creation fails.
  bool CreateScrollBar(uint32_t bars);
  // Creates the bar when needed, shows or hides it with the style bit, then lays the bars out.
  bool ShowScrollBar(int bar, bool show);
  // Shows or hides the created bars of the set; a shown bar goes back to its edge.
  void SetScrollBarsShown(uint32_t bars, bool show);
  // The shown bars along the client's right and bottom edges.
  void LayoutScrollBars();
  bool HasScrollBar(int bar) const;
  bool IsScrollBarVisible(int bar) const;
  void SetScrollPos(int bar, int pos);
  void SetScrollRange(int bar, int min, int max);
  void SetScrollPage(int bar, int page);
  // 0 without the bar object.
  int GetScrollPos(int bar) const;
  // -1 without the bar object, 0 while it is not created.
  int GetScrollMax(int bar) const;
  int GetScrollPage(int bar) const;
  // The bar object, or null.
  CGWScrollBarCtrl* GetScrollBarCtrl(int bar) const;

  // ---- text helpers (the window font) ----
  // The font manager's font of the window's font id, or null.
  qvk::CNFont* GetWindowFont() const;
  // The font's pixel height; 12 without the font.
  int GetFontHeight() const;
  // Places the text in the box by the alignment bits (0x100 left, 0x200 right, else centred);
  // a right-aligned text wider than the box answers len less the characters that fit.
  int CalcTextRect(RECT* out, const RECT* box, const char16_t* text, int len, uint32_t align) const;
  // The text's first 127 characters, cut with "..." to fit maxWidth; null font: the window font.
  void EllipsizeText(std::u16string* out, const char16_t* text, int maxWidth, qvk::CNFont* font) const;
  static void CopyText(char16_t (&dst)[GW_TEXT_BUF], const char16_t* src);
  static void AppendText(char16_t (&dst)[GW_TEXT_BUF], const char16_t* src);
  static void CopyTextN(char16_t (&dst)[GW_TEXT_BUF], const char16_t* src, int count);
  // Appends the formatted text to dst, a buffer of max bytes, keeping its terminator inside it.
  static void AppendFormat(char* dst, uint32_t max, const char* fmt, ...)
      __attribute__((format(printf, 3, 4)));

  // ---- notification codes ----
  bool AddForwardCode(int code);
  void ClearForwardCodes() { m_setForwardCode.clear(); }
  bool IsReflectCode(int code) const { return m_setReflectCode.count(code) != 0; }
  bool IsForwardCode(int code) const { return m_setForwardCode.count(code) != 0; }

 protected:
  // The default answer of the mouse slots: handled, or passed on with style 0x40000000.
  int MouseDefault() const { return (m_dwStyle & GWS_INPUTPASS) ? GW_RESULT_PASS : GW_RESULT_HANDLED; }
  // The metric of an index from the UI system, or the default table without one.
  int Metric(int index) const;
  // A draw context and a UI system, and a client area that is neither empty nor hidden:
  // what a control's drawing needs.
  bool ClientShown(const CGWDrawContext* ctx) const;
  // The client rectangle, or the minimised frame rectangle of a minimised window.
  RECT BackgroundRect() const;
  // The skin file's parts registered in the window's image source, read into `keep` when given;
  // 1, or 0x80000000 for a file that cannot be read.
  int LoadSkinImages(const char* bcvFile, const CGWSkinPartName* table, CGWUiSkinManager* keep = nullptr);
  // The shown bars along the right and bottom edges of an area of the client (client coordinates).
  void LayoutScrollBarsIn(const RECT& area);

  uint8_t m_bAutoDelete = 0;
  int m_nDrawWait = 0;
  uint8_t m_byParam[4] = {255, 255, 255, 255};
  uint32_t m_dwBkColor = 0xFFFFFFFF;
  std::set<int> m_setReflectCode;
  std::set<int> m_setForwardCode;
  std::u16string m_strText;
  int m_nPressedHit = 0;
  int m_nFrameLook = 0;
  uint32_t m_dwCaptionColor = 0xFFFFFFFF;
  uint32_t m_dwCaptionColorInactive = 0xFFC4C4C4;
  int m_nPlacement = 0;  // first normal show: 0 stays, 1 centring area, 2 screen centre, 3 m_ptPlacement
  POINT m_ptPlacement{0, 0};

 private:
  // Destroys the children and takes the window out of the UI system's state
  // and lists (capture, focus, modal, popup, hot keys, tooltip).
  void LeaveUISystem();
  void MoveChildrenBy(int dx, int dy);
  // One mouse report of the tooltip hover, in screen coordinates.
  void ToolTipHover(const POINT& screen);
  bool IsFrameLike() const { return (m_dwStyle & (GWS_OVERLAPPED | GWS_POPUP)) != 0; }
  // UI cursor ids of the non-client parts.
  static constexpr int kCursorCaption = 3, kCursorBox = 5, kCursorDiagonal = 9, kCursorMirrored = 10;
  static constexpr int kCursorVertical = 11, kCursorHorizontal = 12;
  // The UI cursor of a hit code; -1 for codes that set none.
  int CursorForHit(int hit) const;

  bool HitsPart(int part, const POINT& pt) const;
  void PlaceParts();
  void RelayoutParts(int w, int h);
  // Moves or resizes the window by the mouse during a drag mode.
  void DragTo(const POINT& screen);
  // Sets the style bits of a show command; false for a command that stops there.
  bool ApplyShowCommand(int cmd);
  int ApplyFirstPlacement();
  void NotifyOwnerMoved();
  // Calls fn(window, sender at that level) for each window of a route, in its order;
  // descendantsFirst picks the message order of route 7 over the notification order.
  template <typename Fn>
  bool VisitRoute(uintptr_t route, bool descendantsFirst, bool notify, const Fn& fn);
  template <typename Fn>
  void VisitDescendants(bool descendantsFirst, const Fn& fn);
  bool IsPendingDestroy(const CGWBase* w) const;
  std::unique_ptr<CGWScrollBarCtrl>& ScrollBarSlot(int bar) {
    return bar == GW_SB_VERT ? m_pVScroll : m_pHScroll;
  }
  // Creates the bar window of a made bar object at its edge; false when that fails.
  bool CreateScrollBarWindow(int bar);
  // Moves a bar along its edge: the vertical one at the right, the horizontal one at the bottom.
  void PlaceScrollBar(int bar, int length);
  // The key's move of the bar; false for a key that moves none.
  bool ScrollByKey(int key);

  std::unique_ptr<CGWUIObject> m_pUIObject;  // the non-client parts, from Create to OnNcDestroy
  std::unique_ptr<CGWImageSrcManager> m_pImageSrc;
  std::unique_ptr<CGWScrollBarCtrl> m_pVScroll;  // made on demand, freed by OnNcDestroy
  std::unique_ptr<CGWScrollBarCtrl> m_pHScroll;
  std::list<CGWBase*> m_listChild;           // front (topmost) first
  uint8_t m_bInUpdateList = 0;
  uint32_t m_dwListFlags = 0;
  CGWUISystem* m_pUISystem = nullptr;
  uint32_t m_dwStyle = 0;
  uint32_t m_dwExStyle = 0;
  uint32_t m_dwCtrlID = 0;
  RECT m_rcWindow{0, 0, 0, 0};
  RECT m_rcClient{0, 0, 0, 0};
  RECT m_rcVisible{0, 0, 0, 0};
  RECT m_rcVisibleClient{0, 0, 0, 0};
  CGWBase* m_pParent = nullptr;
  CGWBase* m_pOwner = nullptr;
  uint8_t m_bCreated = 0;
  uint8_t m_bDestroying = 0;
  uint32_t m_nFontID = 0;
  uint32_t m_dwID = 0;
};
