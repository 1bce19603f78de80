/*
 * Parses HTML with litehtml and offers the result by element number, counted in document order.
 * Parse builds the tree and collects its elements; Layout has to run before Box, Height, Paint and
 * ActiveAt can give useful places. Attributes and texts set later are kept in maps beside the tree
 * and win over what the page wrote, but the tree is not told, so its layout does not follow them.
 * Where an element number is returned, Count() means none.
 */
#include "Page.h"

#include "Canvas.h"
#include "PageContainer.h"

#include <algorithm>
#include <cctype>

namespace layer::browser {

namespace {

// The browser's own base style: which elements are blocks, hidden, tables
// or lists, and the usual spacing.
constexpr char kBaseStyle[] = R"(
html, address, blockquote, body, dd, div, dl, dt, fieldset, form, frame, frameset, h1, h2, h3, h4, h5, h6,
noframes, ol, p, ul, center, dir, hr, menu, pre { display: block; }
head, script, style, title, meta, link, option { display: none; }
li { display: list-item; }
table { display: table; border-spacing: 2px; }
tr { display: table-row; }
thead { display: table-header-group; }
tbody { display: table-row-group; }
tfoot { display: table-footer-group; }
col { display: table-column; }
td, th { display: table-cell; padding: 1px; }
iframe { display: inline-block; width: 300px; height: 150px; border: 2px solid #a0a0a0; }
caption { display: table-caption; text-align: center; }
th { font-weight: bold; text-align: center; }
body { margin: 8px; }
h1 { font-size: 2em; margin: .67em 0; font-weight: bold; }
h2 { font-size: 1.5em; margin: .75em 0; font-weight: bold; }
h3 { font-size: 1.17em; margin: .83em 0; font-weight: bold; }
p, ul, ol, dl, blockquote { margin: 1em 0; }
ul, ol { padding-left: 40px; }
b, strong { font-weight: bold; }
i, em { font-style: italic; }
a { color: #0000ee; text-decoration: underline; }
pre { white-space: pre; }
br { display: block; }
input, select, textarea, button { display: inline-block; width: 150px; height: 20px; font-size: 13px;
  border: 1px solid #7a7a7a; background-color: #ffffff; }
textarea { width: 300px; height: 60px; }
input[type=checkbox], input[type=radio] { width: 13px; height: 13px; border-color: #333333; }
input[type=submit], input[type=button], input[type=reset], button { width: 80px; background-color: #e1e1e1;
  border-color: #adadad; }
button { width: auto; height: auto; padding: 2px 6px; }
input[type=hidden] { display: none; }
)";

// Changes ASCII letters only, whatever the locale, so the bytes of other UTF-8 characters pass
// through.
std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; });
  return text;
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; });
  return text;
}

// Elements are the nodes with a tag (text, spaces and comments have none),
// in document order; walked without recursion, as pages may nest deeply.
void Collect(const litehtml::element::ptr& root, std::vector<litehtml::element::ptr>& out) {
  // Children are pushed last to first, so the first is popped next and its whole subtree comes
  // before its siblings.
  std::vector<litehtml::element::ptr> pending{root};
  while (!pending.empty()) {
    litehtml::element::ptr node = pending.back();
    pending.pop_back();
    const char* tag = node->get_tagName();
    if (tag != nullptr && *tag != 0) out.push_back(node);
    for (size_t i = node->get_children_count(); i-- > 0;)
      pending.push_back(node->get_child(static_cast<int>(i)));
  }
}

// Tags that hold no content or that the parser closes by itself: they add
// no depth. A "/>" ends no other element: the parser ignores it.
bool AddsNoDepth(const std::string& tag) {
  static const char* const kTags[] = {"area",   "base", "br",    "col",    "embed", "hr",  "img", "input",
                                      "link",   "meta", "param", "source", "track", "wbr", "p",   "li",
                                      "option", "td",   "th",    "tr",     "dt",    "dd",  "!--", "!doctype"};
  for (const char* name : kTags)
    if (tag == name) return true;
  return false;
}

// An upper bound of how deep the page's tags nest, from the text alone.
size_t NestingEstimate(const std::string& html) {
  // Opening div, opening b, closing b and opening i give the depths 1, 2, 1, 2 and the result 2. A
  // tag left open keeps counting to the end.
  size_t depth = 0, deepest = 0;
  for (size_t at = html.find('<'); at != std::string::npos; at = html.find('<', at + 1)) {
    const bool closing = at + 1 < html.size() && html[at + 1] == '/';
    size_t end = at + (closing ? 2 : 1);
    while (end < html.size() &&
           (std::isalnum(static_cast<unsigned char>(html[end])) || html[end] == '!' || html[end] == '-'))
      ++end;
    const std::string tag = Lower(html.substr(at + (closing ? 2 : 1), end - at - (closing ? 2 : 1)));
    if (tag.empty() || AddsNoDepth(tag)) continue;
    if (closing) {
      // A closing tag with nothing open must not wrap the unsigned depth below zero.
      depth -= depth > 0 ? 1 : 0;
    } else {
      deepest = std::max(deepest, ++depth);
    }
  }
  return deepest;
}

// The page's text without its tags, as a page of plain text.
std::string PlainTextPage(const std::string& html) {
  std::string page = "<html><body><p>";
  bool inTag = false;
  for (char c : html) {
    if (c == '<') inTag = true;
    // The ampersand is escaped, so an entity in the source appears as it was written instead of
    // being decoded.
    if (!inTag) page += c == '&' ? std::string("&amp;") : std::string(1, c);
    if (c == '>') inTag = false;
  }
  return page + "</p></body></html>";
}

// Deeper pages are shown as their text: the layout walks the tree recursively.
constexpr size_t kDeepestNesting = 256;

}  // namespace

// The order of members matters: the container is built from metrics and images, and the document,
// declared after container and context, is destroyed before them. The document is given the
// addresses of both, so an Impl has to stay where it was built; holding it by unique_ptr ensures
// that.
struct Page::Impl {
  Impl(const TextMetrics& metrics, const std::u16string& location)
      : metrics(metrics), images(location), container(metrics, images) {
    context.load_master_stylesheet(kBaseStyle);
  }

  const TextMetrics& metrics;
  ImageStore images;
  PageContainer container;
  litehtml::context context;
  litehtml::document::ptr document;
  std::vector<litehtml::element::ptr> elements;
  // Raw pointers work as keys because the elements list keeps each node alive.
  std::map<const litehtml::element*, size_t> positions;
  // An inner nullopt records a removed attribute, which differs from having no entry.
  std::map<size_t, std::map<std::string, std::optional<std::string>>> attributes;
  std::map<size_t, std::string> texts;
  // No real width is -1, so the first Layout renders.
  int layoutWidth = -1;
};

std::unique_ptr<Page> Page::Parse(const std::string& html, const TextMetrics& metrics,
                                  const std::u16string& location) {
  auto impl = std::make_unique<Impl>(metrics, location);
  const std::string shown = NestingEstimate(html) > kDeepestNesting ? PlainTextPage(html) : html;
  impl->document = litehtml::document::createFromString(shown.c_str(), &impl->container, &impl->context);
  // Without a tree the list stays empty and Count() is 0.
  if (impl->document != nullptr && impl->document->root() != nullptr)
    Collect(impl->document->root(), impl->elements);
  for (size_t i = 0; i < impl->elements.size(); ++i) impl->positions[impl->elements[i].get()] = i;
  return std::unique_ptr<Page>(new Page(std::move(impl)));
}

Page::Page(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

// Defined here because destroying the unique_ptr needs the complete Impl.
Page::~Page() = default;

size_t Page::Count() const {
  return m_impl->elements.size();
}

std::string Page::Tag(size_t element) const {
  // A number not below Count() makes at() throw std::out_of_range.
  return Upper(m_impl->elements.at(element)->get_tagName());
}

std::optional<std::string> Page::Attribute(size_t element, const std::string& name) const {
  const std::string key = Lower(name);
  const auto set = m_impl->attributes.find(element);
  // Set values are looked up first, so a stored nullopt hides the attribute the page wrote.
  if (set != m_impl->attributes.end()) {
    const auto found = set->second.find(key);
    if (found != set->second.end()) return found->second;
  }
  const std::string tag = Tag(element);
  // A text area's value is its content, whatever value attribute its tag carries; an option falls
  // back to its text only when it has no such attribute.
  if (key == "value" && tag == "TEXTAREA") return Text(element);
  const char* written = m_impl->elements.at(element)->get_attr(key.c_str());
  if (written != nullptr) return std::string(written);
  if (key == "value" && tag == "OPTION") return Text(element);
  return std::nullopt;
}

void Page::SetAttribute(size_t element, const std::string& name, std::optional<std::string> value) {
  const std::string key = Lower(name);
  if (key == "value" && Tag(element) == "TEXTAREA" && value.has_value()) {
    SetText(element, *value);
    return;
  }
  m_impl->attributes[element][key] = std::move(value);
}

std::string Page::InputType(size_t element) const {
  return Lower(Attribute(element, "type").value_or("text"));
}

std::string Page::Text(size_t element) const {
  // A text that was set replaces the tree's, even when it is empty.
  const auto set = m_impl->texts.find(element);
  if (set != m_impl->texts.end()) return set->second;
  litehtml::tstring text;
  m_impl->elements.at(element)->get_text(text);
  return text;
}

void Page::SetText(size_t element, const std::string& text) {
  m_impl->texts[element] = text;
}

std::vector<size_t> Page::Options(size_t select) const {
  std::vector<size_t> options;
  // Starts after the select, since descendants follow it in document order. SelectOf climbs
  // through the parents, so options in a group count and those of another select do not.
  for (size_t i = select + 1; i < Count(); ++i)
    if (Tag(i) == "OPTION" && SelectOf(i) == select) options.push_back(i);
  return options;
}

size_t Page::SelectOf(size_t option) const {
  for (auto node = m_impl->elements.at(option)->parent(); node != nullptr; node = node->parent()) {
    const auto found = m_impl->positions.find(node.get());
    if (found != m_impl->positions.end() && Tag(found->second) == "SELECT") return found->second;
  }
  return Count();
}

std::vector<size_t> Page::Children(size_t element) const {
  std::vector<size_t> children;
  const litehtml::element::ptr& node = m_impl->elements.at(element);
  for (int i = 0; i < static_cast<int>(node->get_children_count()); ++i) {
    // Text and comment nodes have no number and are skipped.
    const auto found = m_impl->positions.find(node->get_child(i).get());
    if (found != m_impl->positions.end()) children.push_back(found->second);
  }
  return children;
}

void Page::Choose(size_t option) {
  const size_t select = SelectOf(option);
  // Clearing covers all options of the select, this one included, so the mark has to be set
  // afterwards. An option outside a select is marked without clearing others.
  if (select < Count())
    for (size_t other : Options(select)) SetAttribute(other, "selected", std::nullopt);
  SetAttribute(option, "selected", std::string("selected"));
}

void Page::Layout(int width) {
  if (m_impl->document == nullptr || width == m_impl->layoutWidth) return;
  m_impl->layoutWidth = width;
  m_impl->document->render(width);
}

int Page::Height() const {
  return m_impl->document != nullptr ? m_impl->document->height() : 0;
}

std::optional<Rect> Page::Box(size_t element) const {
  const litehtml::element::ptr& node = m_impl->elements.at(element);
  // The whole parent chain is checked, because an element inside a hidden one may itself count as
  // visible.
  for (auto shown = node; shown != nullptr; shown = shown->parent())
    if (!shown->is_visible()) return std::nullopt;
  const litehtml::position place = node->get_placement();
  // These are page coordinates; the scroll is not taken off.
  return Rect{place.x, place.y, place.width, place.height};
}

int Page::FontSize(size_t element) const {
  return m_impl->elements.at(element)->get_font_size();
}

const TextMetrics& Page::Metrics() const {
  return m_impl->metrics;
}

void Page::Paint(Canvas& canvas, int scrollY) const {
  // Cleared to opaque white first, so that areas where the page draws nothing do not keep old
  // pixels.
  canvas.Fill(0, 0, canvas.width, canvas.height, 0xFF, 0xFF, 0xFF, 0xFF);
  if (m_impl->document == nullptr) return;
  const litehtml::position clip(0, 0, canvas.width, canvas.height);
  // litehtml hands this value on to the container's drawing calls, which is how the canvas reaches
  // them. The negative offset moves the page up by the scroll.
  m_impl->document->draw(reinterpret_cast<litehtml::uint_ptr>(&canvas), 0, -scrollY, &clip);
}

std::optional<size_t> Page::ActiveAt(int x, int y) const {
  if (m_impl->document == nullptr || m_impl->document->root() == nullptr) return std::nullopt;
  // Climbs from the innermost node at the point, so a click on bold text inside a link finds the
  // link. Nodes without a number are passed over.
  for (auto node = m_impl->document->root()->get_element_by_point(x, y, x, y); node != nullptr;
       node = node->parent()) {
    const auto found = m_impl->positions.find(node.get());
    if (found == m_impl->positions.end()) continue;
    const std::string tag = Tag(found->second);
    // An A without an href does not end the climb.
    if ((tag == "A" && Attribute(found->second, "href").has_value()) || tag == "INPUT" || tag == "TEXTAREA" ||
        tag == "SELECT")
      return found->second;
  }
  return std::nullopt;
}

}  // namespace layer::browser
