// Automation strings and variants, as far as the layer's objects hand them
// out: BSTR (UTF-16, length-prefixed, terminated) and VARIANT holding an
// empty or null value, a 32-bit integer (signed or not) or a smaller one, a
// boolean, a BSTR, an interface, a safe array (oaidl.h) or a reference to one
// of these.
#pragma once

#include <win32.h>

struct IUnknown;
struct IDispatch;
struct tagSAFEARRAY;

typedef WCHAR OLECHAR;
typedef OLECHAR* BSTR;
typedef OLECHAR* LPOLESTR;
typedef const OLECHAR* LPCOLESTR;
typedef WORD VARTYPE;

typedef SHORT VARIANT_BOOL;
#define VARIANT_TRUE ((VARIANT_BOOL)-1)
#define VARIANT_FALSE ((VARIANT_BOOL)0)

#define VT_EMPTY 0
#define VT_NULL 1
#define VT_I2 2
#define VT_I4 3
#define VT_BSTR 8
#define VT_DISPATCH 9
#define VT_BOOL 11
#define VT_VARIANT 12
#define VT_UNKNOWN 13
#define VT_UI1 17
#define VT_UI4 19
#define VT_ARRAY 0x2000
#define VT_BYREF 0x4000
#define DISP_E_TYPEMISMATCH ((HRESULT)0x80020005)
#define DISP_E_BADVARTYPE ((HRESULT)0x80020008)

typedef struct tagVARIANT {
  VARTYPE vt;
  WORD wReserved1;
  WORD wReserved2;
  WORD wReserved3;
  union {
    LONG lVal;
    ULONG ulVal;
    BYTE bVal;
    SHORT iVal;
    VARIANT_BOOL boolVal;
    BSTR bstrVal;
    IUnknown* punkVal;
    IDispatch* pdispVal;
    struct tagSAFEARRAY* parray;
    VARIANT_BOOL* pboolVal;
    struct tagVARIANT* pvarVal;
    BSTR* pbstrVal;
    IDispatch** ppdispVal;
    void* byref;
  };
} VARIANT, *LPVARIANT;

// A copy of a terminated string; null for null or when memory runs out.
BSTR SysAllocString(const OLECHAR* psz);
void SysFreeString(BSTR bstr);
// A string of len characters copied from psz (or left as zeros for a null
// psz), terminated; null when memory runs out.
BSTR SysAllocStringLen(const OLECHAR* psz, UINT len);
// The string's length in characters (without the terminator); 0 for null.
UINT SysStringLen(BSTR bstr);

void VariantInit(VARIANT* pvarg);
// Frees what the variant owns (a string, an interface reference, an array;
// nothing for a reference) and makes it empty.
HRESULT VariantClear(VARIANT* pvarg);
// Clears dest, then makes it a copy of src: strings and arrays copied,
// interfaces counted once more.
HRESULT VariantCopy(VARIANT* pvargDest, const VARIANT* pvargSrc);
