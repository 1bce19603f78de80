/*
 * Checks the tag tree built from XML text: its links, attributes, error codes and file encodings.
 * Parse takes UTF-16 text and Load reads a file first; on success the tree hangs from m_pRoot, and
 * after a failed Parse the root is null and m_nError holds the reason. Walk flattens a tree into
 * short strings so that a whole document can be compared at once. Many expected values record
 * lenient reading, such as end tags whose names do not match.
 */
#include "AssertRecorder.h"
#include "ChunkWriter.h"
#include "ScratchFolder.h"
#include "Sys_CXml.h"
#include "Sys_CustomAssert.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using qvk::CNXML_Tag;
using qvk::CXml;

class XmlTest : public ::testing::Test {
 protected:
  void SetUp() override { qvk::NSetAssertOptions(11); }
};

// The tags in document order up to the document's last tag, as their names
// marked + opening, - end tag, * last tag.
std::vector<std::string> Walk(const CXml& xml) {
  std::vector<std::string> out;
  const CNXML_Tag* pTag = xml.m_pRoot;
  while (pTag != nullptr) {
    std::string entry = zorvtest::Utf8(pTag->m_strName);
    if (pTag->m_bOpen) entry = "+" + entry;
    if (pTag->m_bClose) entry = "-" + entry;
    if (pTag->m_bTerminate) entry += "*";
    out.push_back(entry);
    // Has to come before the descent and the climb, so that tags linked in behind the last one
    // stay out of the list.
    if (pTag->m_bTerminate) break;
    // The end tag is the last of the parsed children, so going down first lists the opening tag,
    // its content and then its end tag.
    if (pTag->m_pChild != nullptr) {
      pTag = pTag->m_pChild;
      continue;
    }
    // Climbs to the nearest tag with a following sibling: in <r><a><b/></a><c/></r> it goes from
    // the end tag of a up to a, whose next is c. A top-level tag is its own parent, and without
    // the test for that the climb would never end.
    while (pTag != nullptr && pTag->m_pNext == nullptr)
      pTag = pTag->m_pParent == pTag ? nullptr : pTag->m_pParent;
    if (pTag != nullptr) pTag = pTag->m_pNext;
  }
  return out;
}

TEST_F(XmlTest, ContentAndEndTagAreChildrenOfTheOpeningTag) {
  CXml xml;
  ASSERT_TRUE(xml.Parse(u"<A><B/></A>"));
  EXPECT_EQ(xml.m_nError, 0);
  const CNXML_Tag* pA = xml.m_pRoot;
  ASSERT_NE(pA, nullptr);
  EXPECT_EQ(pA->m_strName, u"A");
  EXPECT_TRUE(pA->m_bOpen);
  EXPECT_EQ(pA->m_pParent, pA);

  const CNXML_Tag* pB = pA->m_pChild;
  ASSERT_NE(pB, nullptr);
  EXPECT_EQ(pB->m_strName, u"B");
  // A self-closing tag carries none of the flags and gets no end tag; the last-tag mark goes to
  // </A>.
  EXPECT_FALSE(pB->m_bOpen || pB->m_bClose || pB->m_bTerminate);
  EXPECT_EQ(pB->m_pChild, nullptr);
  EXPECT_EQ(pB->m_pParent, pA);

  const CNXML_Tag* pEnd = pB->m_pNext;
  ASSERT_NE(pEnd, nullptr);
  EXPECT_EQ(pEnd->m_strName, u"A");
  EXPECT_TRUE(pEnd->m_bClose);
  EXPECT_TRUE(pEnd->m_bTerminate);
  EXPECT_EQ(pEnd->m_pParent, pA);
  EXPECT_EQ(pEnd->m_pPrev, pB);
}

TEST_F(XmlTest, WalkVisitsTagsInDocumentOrder) {
  // Declaration, DOCTYPE and text between tags leave nothing in the tree. The last-tag mark goes
  // to whichever tag comes last: in <r><a><b/> that is b, and the two elements left open are no
  // error.
  const struct {
    const char16_t* text;
    std::vector<std::string> tags;
  } kCases[] = {
      {u"<?xml version=\"1.0\"?><!DOCTYPE r><r><a><b/></a><c/></r>", {"+r", "+a", "b", "-a", "c", "-r*"}},
      {u"<r>text <a>more</a> tail</r>", {"+r", "+a", "-a", "-r*"}},
      {u"<r><a></b></r>", {"+r", "+a", "-b", "-r*"}},           // end names are not matched
      {u"<r><a><b/>", {"+r", "+a", "b*"}},                      // never closed
      {u"<r><!-- a > b <x/></r>", {"+r", "x", "-r*"}},          // a comment ends at its first '>'
      {u"<r></r><s><t/></s>", {"+r", "-r", "+s", "t", "-s*"}},  // a second top-level element
      {u"<r\r\n\tk = \"v\"\n></r>", {"+r", "-r*"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(zorvtest::Utf8(c.text));
    CXml xml;
    ASSERT_TRUE(xml.Parse(c.text));
    EXPECT_EQ(Walk(xml), c.tags);
  }
}

TEST_F(XmlTest, AttributesKeepTheirOrderAndLoseTheirQuotes) {
  CXml xml;
  ASSERT_TRUE(
      xml.Parse(u"<r><a x=\"1\" y = \"two words\" z=\"q\"\"q\" e=\"\" g=\"1>2\" u=abc w=\"a=b\"/></r>"));
  const CNXML_Tag* pA = xml.m_pRoot->m_pChild;
  ASSERT_NE(pA, nullptr);
  // Values lose their first and last character even without quotes, so u=abc gives b. A doubled
  // quote gives one quote, and a '>' between quotes does not end the tag.
  const std::vector<CNXML_Tag::Attribute> expected = {{u"x", u"1"},  {u"y", u"two words"}, {u"z", u"q\"q"},
                                                      {u"e", u""},   {u"g", u"1>2"},       {u"u", u"b"},
                                                      {u"w", u"a=b"}};
  EXPECT_EQ(pA->m_vecAttributes, expected);
  ASSERT_NE(pA->FindAttribute(u"y"), nullptr);
  EXPECT_EQ(pA->FindAttribute(u"y")->second, u"two words");
  // Names are compared with case, and a null name finds nothing.
  EXPECT_EQ(pA->FindAttribute(u"Y"), nullptr);
  EXPECT_EQ(pA->FindAttribute(nullptr), nullptr);
}

TEST_F(XmlTest, MalformedTextGivesItsErrorAndNoTree) {
  // The nested '<' comes from <a><<b>. The two stray '>' come from a> and from the comment case,
  // where the first '>' has already ended the comment.
  testsupport::ExpectAssert("Sys_CXml.cpp: !\"ネスト <\"");
  testsupport::ExpectAssert("Sys_CXml.cpp: !\"NoStart >\"", 2);
  // UNCLOSED is about a '<' whose '>' never arrives, not about an element without an end tag.
  // UNBALANCED is about an end tag with no open element left, as in <a></a></a>.
  const struct {
    const char16_t* text;
    int error;
  } kCases[] = {
      {u"", qvk::NXML_ERROR_NO_TAG},
      {u"just text", qvk::NXML_ERROR_NO_TAG},
      {u"<a", qvk::NXML_ERROR_UNCLOSED},
      {u"<a x=\"y>", qvk::NXML_ERROR_UNCLOSED},  // an unterminated quote hides the '>'
      {u"<a><<b>", qvk::NXML_ERROR_BAD_TAG},
      {u"a>", qvk::NXML_ERROR_BAD_TAG},
      {u"<r><!-- a > b --></r>", qvk::NXML_ERROR_BAD_TAG},  // the comment's own "-->" is a stray '>'
      {u"<a x=>", qvk::NXML_ERROR_BAD_TAG},
      {u"<a x \"y\" z>", qvk::NXML_ERROR_BAD_TAG},
      {u"<>", qvk::NXML_ERROR_BAD_TAG},
      {u"<a></>", qvk::NXML_ERROR_BAD_TAG},
      {u"<a/>", qvk::NXML_ERROR_EMPTY_ROOT},
      {u"<a></a></a>", qvk::NXML_ERROR_UNBALANCED},
      {u"</a>", qvk::NXML_ERROR_UNBALANCED},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(zorvtest::Utf8(c.text));
    CXml xml;
    // Starts from a valid tree, so the null root below shows that a failed Parse discards the
    // previous one.
    ASSERT_TRUE(xml.Parse(u"<old></old>"));
    EXPECT_FALSE(xml.Parse(c.text));
    EXPECT_EQ(xml.m_nError, c.error);
    EXPECT_EQ(xml.m_pRoot, nullptr);
  }
  CXml xml;
  EXPECT_FALSE(xml.Parse(nullptr));
  EXPECT_EQ(xml.m_nError, qvk::NXML_ERROR_NO_TAG);
}

TEST_F(XmlTest, DeepNestingParsesAndFreesWithoutRecursion) {
  // Deep enough that parsing or freeing with one nested call per level would risk exhausting the
  // stack.
  constexpr int kDepth = 200000;
  std::u16string text;
  for (int i = 0; i < kDepth; ++i) text += u"<a>";
  CXml xml;
  ASSERT_TRUE(xml.Parse(text.c_str()));
  const CNXML_Tag* pTag = xml.m_pRoot;
  // Counts the root as 1, so the innermost tag stands at kDepth. Nothing is closed, which makes
  // that opening tag the last tag as well.
  int depth = 1;
  while (pTag->m_pChild != nullptr) pTag = pTag->m_pChild, ++depth;
  EXPECT_EQ(depth, kDepth);
  EXPECT_TRUE(pTag->m_bTerminate);
  xml.Clear();
  EXPECT_EQ(xml.m_pRoot, nullptr);
}

TEST_F(XmlTest, LoadReadsEachEncoding) {
  ScratchFolder folder;
  const std::u16string doc = u"<r><a v=\"あ\"/></r>";
  std::string utf16 = "\xFF\xFE";
  for (char16_t ch : doc) utf16 += {static_cast<char>(ch & 0xFF), static_cast<char>(ch >> 8)};
  const struct {
    const char* name;
    std::string bytes;
  } kFiles[] = {
      {"UTF-16LE", utf16},
      {"UTF-8 with its mark", "\xEF\xBB\xBF" + zorvtest::Utf8(doc)},
      {"UTF-8", zorvtest::Utf8(doc)},
      {"code page 932", "<r><a v=\"\x82\xA0\"/></r>"},
  };
  for (const auto& f : kFiles) {
    SCOPED_TRACE(f.name);
    folder.Write("d.xml", f.bytes);
    CXml xml;
    int size = 0;
    ASSERT_TRUE(xml.Load((folder.Path() / "d.xml").string().c_str(), &size));
    // The size is the file's length in bytes, its mark included, not a number of characters.
    EXPECT_EQ(size, static_cast<int>(f.bytes.size()));
    ASSERT_NE(xml.m_pRoot->m_pChild, nullptr);
    EXPECT_EQ(xml.m_pRoot->m_pChild->m_vecAttributes.at(0).second, u"あ");
  }
}

TEST_F(XmlTest, LoadFailsOnUnreadableFiles) {
  ScratchFolder folder;
  CXml xml;
  // Any value but -1 would do: it shows that Load writes the size even when the file is missing.
  int size = 7;
  EXPECT_FALSE(xml.Load((folder.Path() / "missing.xml").string().c_str(), &size));
  EXPECT_EQ(size, -1);
  EXPECT_EQ(xml.m_nError, qvk::NXML_ERROR_FILE);

  // A one-byte file counts as a file error rather than a parse error, though its size is still
  // reported.
  folder.Write("short.xml", "<");
  EXPECT_FALSE(xml.Load((folder.Path() / "short.xml").string().c_str(), &size));
  EXPECT_EQ(size, 1);
  EXPECT_EQ(xml.m_nError, qvk::NXML_ERROR_FILE);

  // Here the file can be read, so the parser's own error comes through. The size pointer may be
  // null.
  folder.Write("bad.xml", "<r><a x=></r>");
  EXPECT_FALSE(xml.Load((folder.Path() / "bad.xml").string().c_str(), nullptr));
  EXPECT_EQ(xml.m_nError, qvk::NXML_ERROR_BAD_TAG);
  EXPECT_EQ(xml.m_pRoot, nullptr);
}

TEST_F(XmlTest, LinkingACopyLeavesTheOriginalsSubtreeAlone) {
  CXml xml;
  ASSERT_TRUE(xml.Parse(u"<r><a k=\"v\"><b/></a></r>"));
  CNXML_Tag* pA = xml.m_pRoot->m_pChild;
  // The copy takes name, attributes and flags but no children. Sharing m_pChild would hang <b/>
  // under two tags, while its m_pParent can name just one.
  CNXML_Tag* pCopy = xml.m_pRoot->AddChild(pA, true);
  ASSERT_NE(pCopy, pA);
  EXPECT_EQ(pCopy->m_strName, u"a");
  EXPECT_EQ(pCopy->m_vecAttributes, pA->m_vecAttributes);
  EXPECT_TRUE(pCopy->m_bOpen);
  EXPECT_EQ(pCopy->m_pChild, nullptr);
  EXPECT_EQ(pCopy->m_pParent, xml.m_pRoot);
  EXPECT_EQ(pCopy->m_pNext, nullptr);
  EXPECT_EQ(pA->m_pNext->m_pNext, pCopy);  // behind the root's end tag
  // The copy is missing from the list because Walk stops at the root's end tag, which still
  // carries the last-tag mark.
  EXPECT_EQ(Walk(xml), (std::vector<std::string>{"+r", "+a", "b", "-a", "-r*"}));
}

}  // namespace
