// The embedded web browser as the game sees it: the shared interface of the
// facade and its implementation, and the command table of "cmd:" links.
// All text here is 8-bit text in the ANSI code page; int results are 1 for
// success and 0 for failure unless a comment says otherwise.
#pragma once

#include <win32.h>

struct IWebBrowser2;

namespace qvk {

// What a command callback learns of the navigation; valid during the call.
struct t_NBrowserNavigateInfo {
  const char* pszURL;
  LONG lFlags;
  const char* pszTargetFrameName;
  const void* pPostData;  // a copy of the posted bytes, or null
  uint32_t uPostDataSize;
  const char* pszHeaders;
};

typedef void (*NBrowserCommandFunc)(void* pUser, const char* pszArgument,
                                    const t_NBrowserNavigateInfo* pInfo);

// One entry of a command table; the table ends with a null name and must
// outlive the browser (it is not copied).
struct t_NBrowserCommand {
  const char* pszName;
  NBrowserCommandFunc pfnCallback;
  void* pUser;
};

class CNBrowserWindowBase {
 public:
  virtual ~CNBrowserWindowBase() = default;
  // A child window of the parent over the area (parent client coordinates).
  virtual int Create(HWND /*hParent*/, const RECT* /*pArea*/) { return 0; }
  virtual void Destroy() {}
  virtual void Navigate(const char* /*pszURL*/, const char* /*pszTargetFrame*/) {}
  // The current address, cut to size - 1 bytes and terminated.
  virtual void GetLocationURL(char* /*pszBuffer*/, uint32_t /*uSize*/) {}
  virtual void EnableContextMenu(int /*bEnable*/) {}
  virtual int IsContextMenuEnabled() { return 0; }
  virtual void SetUserOption(int /*nOption*/) {}
  virtual int GetUserOption() { return 0; }
  virtual void SetUserOption2(int /*nOption*/) {}
  virtual void SetUserOption3(int /*nOption*/) {}
  // Replaces the document with the HTML text; a failed document call's code otherwise.
  virtual int WriteHtml(const char* /*pszHtml*/) { return 0; }
  virtual void SetCommandTable(const t_NBrowserCommand* /*pTable*/) {}
  virtual HWND GetHwnd() { return nullptr; }
  // Form access: the element is the index-th (from 0) of those whose "name"
  // attribute is pszName and, when a tag is given, whose tag is pszTag.
  virtual int GetAttributeBool(const char* /*pszTag*/, const char* /*pszName*/, int /*nIndex*/,
                               const char* /*pszAttribute*/, int* /*pValue*/) {
    return 0;
  }
  virtual int GetAttributeString(const char* /*pszTag*/, const char* /*pszName*/, int /*nIndex*/,
                                 const char* /*pszAttribute*/, char* /*pszBuffer*/, uint32_t /*uSize*/) {
    return 0;
  }
  virtual int SetAttributeBool(const char* /*pszTag*/, const char* /*pszName*/, int /*nIndex*/,
                               const char* /*pszAttribute*/, int /*nValue*/) {
    return 0;
  }
  // The tag is not used: any element of that name.
  virtual int SetAttributeString(const char* /*pszTag*/, const char* /*pszName*/, int /*nIndex*/,
                                 const char* /*pszAttribute*/, const char* /*pszValue*/) {
    return 0;
  }
  virtual int GetValue(const char* /*pszName*/, int /*nIndex*/, char* /*pszBuffer*/, uint32_t /*uSize*/) {
    return 0;
  }
  virtual int SetValue(const char* /*pszName*/, int /*nIndex*/, const char* /*pszValue*/) { return 0; }
  virtual int GetChecked(const char* /*pszName*/, int /*nIndex*/, int* /*pValue*/) { return 0; }
  virtual int SetChecked(const char* /*pszName*/, int /*nIndex*/, int /*nValue*/) { return 0; }
  // The value of the select's first selected option.
  virtual int GetSelectedValue(const char* /*pszSelect*/, int /*nIndex*/, char* /*pszBuffer*/,
                               uint32_t /*uSize*/) {
    return 0;
  }
  virtual int SelectOption(const char* /*pszSelect*/, int /*nIndex*/, const char* /*pszOptionValue*/) {
    return 0;
  }
  virtual int GetOptionText(const char* /*pszSelect*/, int /*nIndex*/, const char* /*pszOptionValue*/,
                            char* /*pszBuffer*/, int /*nSize*/) {
    return 0;
  }
  virtual int SetOptionText(const char* /*pszSelect*/, int /*nIndex*/, const char* /*pszOptionValue*/,
                            const char* /*pszText*/) {
    return 0;
  }
  // The control (not counted).
  virtual IWebBrowser2* GetWebBrowser() { return nullptr; }
  virtual int IsDocumentComplete() { return 0; }
};

}  // namespace qvk
