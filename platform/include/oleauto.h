// Automation strings and variants, as far as the layer's objects hand them
// out: BSTR (UTF-16, length-prefixed, terminated) and VARIANT holding an
// empty value, a 32-bit integer (signed or not), a BSTR or a VARIANT_BOOL.
#pragma once

#include <win32.h>

typedef WCHAR OLECHAR;
typedef OLECHAR* BSTR;
typedef const OLECHAR* LPCOLESTR;
typedef WORD VARTYPE;

#define VT_EMPTY 0
#define VT_I4 3
#define VT_BSTR 8
#define VT_BOOL 11
#define VT_UI4 19
typedef short VARIANT_BOOL;
#define VARIANT_TRUE ((VARIANT_BOOL)-1)
#define VARIANT_FALSE ((VARIANT_BOOL)0)
#define DISP_E_TYPEMISMATCH ((HRESULT)0x80020005)

typedef struct tagVARIANT {
  VARTYPE vt;
  WORD wReserved1;
  WORD wReserved2;
  WORD wReserved3;
  union {
    LONG lVal;
    ULONG ulVal;
    BSTR bstrVal;
    VARIANT_BOOL boolVal;
  };
} VARIANT, *LPVARIANT;

// A copy of a terminated string; null for null or when memory runs out.
BSTR SysAllocString(const OLECHAR* psz);
void SysFreeString(BSTR bstr);
// The string's length in characters (without the terminator); 0 for null.
UINT SysStringLen(BSTR bstr);

void VariantInit(VARIANT* pvarg);
// Frees what the variant owns and makes it empty.
HRESULT VariantClear(VARIANT* pvarg);
