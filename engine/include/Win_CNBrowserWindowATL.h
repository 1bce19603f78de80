// The embedded browser's implementation: the web-browser control in the
// ActiveX host's child window "AtlAxWin71", its event sink, and the form
// access of the shared interface. Every operation does nothing and returns 0
// while there is no control (before Create, after Destroy or a failed Create).
#pragma once

#include "Win_CNBrowserWindowBase.h"

#include <exdisp.h>
#include <mshtml.h>

#include <string>

namespace qvk {

class CIESink_DWebBrowserEvents2;

class CNBrowserWindowATL : public CNBrowserWindowBase {
 public:
  ~CNBrowserWindowATL() override;

  int Create(HWND hParent, const RECT* pArea) override;
  void Destroy() override;
  void Navigate(const char* pszURL, const char* pszTargetFrame) override;
  void GetLocationURL(char* pszBuffer, uint32_t uSize) override;
  int WriteHtml(const char* pszHtml) override;
  void SetCommandTable(const t_NBrowserCommand* pTable) override;
  HWND GetHwnd() override { return m_hWnd; }
  int GetAttributeBool(const char* pszTag, const char* pszName, int nIndex, const char* pszAttribute,
                       int* pValue) override;
  int GetAttributeString(const char* pszTag, const char* pszName, int nIndex, const char* pszAttribute,
                         char* pszBuffer, uint32_t uSize) override;
  int SetAttributeBool(const char* pszTag, const char* pszName, int nIndex, const char* pszAttribute,
                       int nValue) override;
  int SetAttributeString(const char* pszTag, const char* pszName, int nIndex, const char* pszAttribute,
                         const char* pszValue) override;
  int GetValue(const char* pszName, int nIndex, char* pszBuffer, uint32_t uSize) override;
  int SetValue(const char* pszName, int nIndex, const char* pszValue) override;
  int GetChecked(const char* pszName, int nIndex, int* pValue) override;
  int SetChecked(const char* pszName, int nIndex, int nValue) override;
  int GetSelectedValue(const char* pszSelect, int nIndex, char* pszBuffer, uint32_t uSize) override;
  int SelectOption(const char* pszSelect, int nIndex, const char* pszOptionValue) override;
  int GetOptionText(const char* pszSelect, int nIndex, const char* pszOptionValue, char* pszBuffer,
                    int nSize) override;
  int SetOptionText(const char* pszSelect, int nIndex, const char* pszOptionValue,
                    const char* pszText) override;
  IWebBrowser2* GetWebBrowser() override { return m_pWebBrowser; }
  int IsDocumentComplete() override { return m_bDocumentComplete; }

  // Set by the event sink when the top-level document has loaded.
  void SetDocumentComplete(int bComplete) { m_bDocumentComplete = bComplete; }

 private:
  IHTMLDocument2* GetDocument() const;
  // The index-th element named pszName (and with the tag, when given), counted.
  IHTMLElement* FindElement(const char* pszTag, const char* pszName, int nIndex) const;
  // The first option of the select whose value is pszOptionValue, counted.
  IHTMLOptionElement* FindOption(const char* pszSelect, int nIndex, const char* pszOptionValue) const;
  // getAttribute of the element into v (cleared by the caller); false on failure.
  bool ReadAttribute(const char* pszTag, const char* pszName, int nIndex, const char* pszAttribute,
                     VARIANT* v) const;
  int WriteAttribute(const char* pszTag, const char* pszName, int nIndex, const char* pszAttribute,
                     VARIANT value) const;

  HWND m_hWnd = nullptr;
  IWebBrowser2* m_pWebBrowser = nullptr;
  CIESink_DWebBrowserEvents2* m_pSink = nullptr;
  int m_bDocumentComplete = 0;
};

}  // namespace qvk
