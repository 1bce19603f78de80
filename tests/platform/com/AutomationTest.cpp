// Automation values: safe arrays, variants that own strings, interfaces and
// arrays, and the events a source raises through its connection point into
// an ATL-style sink.
#include <atlcom.h>
#include <layer/connection_point.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Exercises automation values by building them by hand and checking error codes, bounds and
// reference counts after copies and clears. For events, a test calls Source::Fire, which wraps its
// values in a DISPPARAMS and passes them to the layer's connection point; the sink's map then
// picks OnFirst or OnSecond by dispatch id. The sink has to be advised on the source first, and
// both sides share this interface id as the key of the connection.
const IID DIID_TestEvents = {0x11111111, 0x2222, 0x3333, {1, 2, 3, 4, 5, 6, 7, 8}};

// A dispatch object that only counts its references.
class CountedDispatch : public IDispatch {
 public:
  ULONG refs = 1;
  HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  ULONG AddRef() override { return ++refs; }
  ULONG Release() override { return --refs; }
  HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }
};

TEST(SafeArray, VectorOfVariantsOwnsItsStringsAndReportsItsBounds) {
  SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, 1);
  ASSERT_NE(array, nullptr);
  VARIANT* items = nullptr;
  ASSERT_EQ(SafeArrayAccessData(array, reinterpret_cast<void**>(&items)), S_OK);
  // New elements start out empty, so the string below can be stored without clearing anything
  // first.
  EXPECT_EQ(items[0].vt, VT_EMPTY);
  items[0].vt = VT_BSTR;
  items[0].bstrVal = SysAllocString(u"<p>ページ</p>");
  // The access above still holds a lock, so the destroy is refused and the array stays usable for
  // the checks that follow.
  EXPECT_EQ(SafeArrayDestroy(array), DISP_E_ARRAYISLOCKED);
  ASSERT_EQ(SafeArrayUnaccessData(array), S_OK);
  // The lock count is already back to zero, so a second unlock has nothing to undo.
  EXPECT_EQ(SafeArrayUnaccessData(array), E_UNEXPECTED);
  LONG lower = -1, upper = -1;
  EXPECT_EQ(SafeArrayGetLBound(array, 1, &lower), S_OK);
  EXPECT_EQ(SafeArrayGetUBound(array, 1, &upper), S_OK);
  EXPECT_EQ(lower, 0);
  EXPECT_EQ(upper, 0);
  // Dimensions count from 1 and a vector has just one, so 2 is out of range.
  EXPECT_EQ(SafeArrayGetUBound(array, 2, &upper), DISP_E_BADINDEX);
  EXPECT_EQ(SafeArrayDestroy(array), S_OK);  // frees the string: the leak checker watches
}

TEST(SafeArray, ByteArrayCountIsUpperMinusLowerPlusOne) {
  // The arguments are the lower bound and the element count, not the upper bound: 5 and 3 give
  // indices 5 to 7, and 7 - 5 + 1 = 3.
  SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 5, 3);
  ASSERT_NE(array, nullptr);
  LONG lower = 0, upper = 0;
  SafeArrayGetLBound(array, 1, &lower);
  SafeArrayGetUBound(array, 1, &upper);
  EXPECT_EQ(upper - lower + 1, 3);
  // VT_ARRAY is a flag to combine with an element type, not an element type itself.
  EXPECT_EQ(SafeArrayCreateVector(VT_ARRAY, 0, 1), nullptr);
  SafeArrayDestroy(array);
}

TEST(Variant, ClearAndCopyCountInterfacesAndCopyStringsAndArrays) {
  CountedDispatch object;
  VARIANT held;
  VariantInit(&held);
  held.vt = VT_DISPATCH;
  held.pdispVal = &object;
  // The variant needs a reference of its own because VariantClear releases one. The count goes
  // from 1 to 2 here, to 3 with the copy, and back to 1 after both clears.
  object.AddRef();
  VARIANT copy;
  VariantInit(&copy);
  ASSERT_EQ(VariantCopy(&copy, &held), S_OK);
  EXPECT_EQ(object.refs, 3u);
  EXPECT_EQ(VariantClear(&copy), S_OK);
  EXPECT_EQ(VariantClear(&held), S_OK);
  EXPECT_EQ(object.refs, 1u);
  EXPECT_EQ(held.vt, VT_EMPTY);

  VARIANT text;
  VariantInit(&text);
  text.vt = VT_BSTR;
  text.bstrVal = SysAllocStringLen(u"abcdef", 3);
  ASSERT_EQ(VariantCopy(&copy, &text), S_OK);
  // Differing pointers show that each variant owns its own string, so both can be cleared.
  EXPECT_NE(copy.bstrVal, text.bstrVal);
  EXPECT_EQ(std::u16string(copy.bstrVal), u"abc");
  EXPECT_EQ(SysStringLen(copy.bstrVal), 3u);
  VariantClear(&copy);

  VARIANT array;
  VariantInit(&array);
  array.vt = VT_ARRAY | VT_VARIANT;
  array.parray = SafeArrayCreateVector(VT_VARIANT, 0, 2);
  VARIANT* items = nullptr;
  SafeArrayAccessData(array.parray, reinterpret_cast<void**>(&items));
  VariantCopy(&items[1], &text);
  SafeArrayUnaccessData(array.parray);
  ASSERT_EQ(VariantCopy(&copy, &array), S_OK);
  // items now points into the copy's elements; finding the string there shows that the copy
  // reaches into the array.
  SafeArrayAccessData(copy.parray, reinterpret_cast<void**>(&items));
  EXPECT_EQ(std::u16string(items[1].bstrVal), u"abc");
  SafeArrayUnaccessData(copy.parray);
  VariantClear(&copy);
  VariantClear(&array);
  VariantClear(&text);
}

// A source with one connection point for the test events.
class Source : public IConnectionPointContainer {
 public:
  layer::ConnectionPoint* point = layer::ConnectionPoint::Create(DIID_TestEvents);
  ~Source() { point->Release(); }
  HRESULT QueryInterface(REFIID iid, void** ppv) override {
    if (iid != IID_IConnectionPointContainer) return E_NOINTERFACE;
    *ppv = this;
    return S_OK;
  }
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** ppCP) override {
    *ppCP = nullptr;
    if (iid != DIID_TestEvents) return CONNECT_E_NOCONNECTION;
    point->AddRef();
    *ppCP = point;
    return S_OK;
  }
  // The vector is taken by value because DISPPARAMS wants a mutable pointer; it stays alive until
  // the call returns.
  void Fire(DISPID id, std::vector<VARIANT> lastFirst) {
    DISPPARAMS params{lastFirst.data(), nullptr, static_cast<UINT>(lastFirst.size()), 0};
    point->Fire(id, &params);
  }
};

VARIANT Long(LONG value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = value;
  return v;
}

class SinkBase : public ATL::CComObjectRootEx<ATL::CComSingleThreadModel>,
                 public ATL::IDispEventImpl<0, SinkBase, &DIID_TestEvents> {
 public:
  std::vector<std::string> seen;
  Source* unadviseOnFirst = nullptr;

  // Both ids lead to the same IDispatch, so the sink can be asked for the event interface by its
  // own id.
  BEGIN_COM_MAP(SinkBase)
  COM_INTERFACE_ENTRY_IID(DIID_TestEvents, IDispatch)
  COM_INTERFACE_ENTRY_IID(IID_IDispatch, IDispatch)
  END_COM_MAP()

  BEGIN_SINK_MAP(SinkBase)
  SINK_ENTRY_EX(0, DIID_TestEvents, 1, OnFirst)
  SINK_ENTRY_EX(0, DIID_TestEvents, 2, OnSecond)
  END_SINK_MAP()

  void OnFirst(DISPPARAMS* params) {
    // Arguments are stored in reverse, so index 1 is the first one: {Long(2), Long(1)} is recorded
    // as "first 1,2".
    seen.push_back("first " + std::to_string(params->rgvarg[1].lVal) + "," +
                   std::to_string(params->rgvarg[0].lVal));
    // Disconnects while the point is still delivering this event, so the point has to cope with
    // losing a sink in mid-call.
    if (unadviseOnFirst != nullptr) DispEventUnadvise(unadviseOnFirst);
  }
  void OnSecond(DISPPARAMS*) { seen.push_back("second"); }
};

TEST(ConnectionPoint, SinkMapGetsEventsInOrderUntilItDisconnects) {
  Source source;
  ATL::CComObject<SinkBase>* sink = nullptr;
  ASSERT_EQ(ATL::CComObject<SinkBase>::CreateInstance(&sink), S_OK);
  // CreateInstance hands back an object with a count of zero; this reference keeps it alive.
  // Advising makes it 2, hence the 3 below.
  sink->AddRef();
  ASSERT_EQ(sink->DispEventAdvise(&source), S_OK);
  EXPECT_EQ(sink->AddRef(), 3u);  // the point holds one
  sink->Release();

  source.Fire(1, {Long(2), Long(1)});  // arguments come last first
  source.Fire(7, {});                  // not in the map: ignored
  source.Fire(2, {});
  EXPECT_EQ(sink->seen, (std::vector<std::string>{"first 1,2", "second"}));

  sink->unadviseOnFirst = &source;
  source.Fire(1, {Long(4), Long(3)});
  // The sink left during the previous event, so this one must not reach it and "first 3,4" stays
  // last.
  source.Fire(2, {});
  EXPECT_EQ(sink->seen.back(), "first 3,4");
  EXPECT_FALSE(source.point->HasSinks());
  EXPECT_EQ(sink->DispEventUnadvise(&source), CONNECT_E_NOCONNECTION);
  // Reaching zero shows that the point gave its reference back; the sink deletes itself here and
  // must not be used afterwards.
  EXPECT_EQ(sink->Release(), 0u);
}

TEST(ConnectionPoint, RefusesSinksWithoutDispatchAndUnknownCookies) {
  IConnectionPoint* point = layer::ConnectionPoint::Create(DIID_TestEvents);
  CountedDispatch noInterfaces;  // answers no QueryInterface
  // Starts non-zero so that the check below proves a refused Advise writes 0.
  DWORD cookie = 99;
  EXPECT_EQ(point->Advise(&noInterfaces, &cookie), CONNECT_E_CANNOTCONNECT);
  EXPECT_EQ(cookie, 0u);
  EXPECT_EQ(point->Unadvise(5), CONNECT_E_NOCONNECTION);
  IID iid{};
  EXPECT_EQ(point->GetConnectionInterface(&iid), S_OK);
  EXPECT_TRUE(iid == DIID_TestEvents);
  // Create's reference was the only one left, so the refused sink and the failed Unadvise changed
  // no count.
  EXPECT_EQ(point->Release(), 0u);
}

}  // namespace
