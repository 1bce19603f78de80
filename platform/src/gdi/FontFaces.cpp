/*
 * Turns a face name into a font file and face index, and keeps the FreeType faces opened from such
 * files. ResolveFace tries the added names, then the alias table, then fontconfig, and ends with a
 * fallback family; OpenFace turns the result into a shared face. AddPrivateFont and
 * RemovePrivateFont maintain the added names, counted per key. The library, the faces and the
 * added names live in one state object that is used under the font lock. That lock is not
 * recursive, so OpenFace leaves the locking to its caller.
 */
#include "FontFaces.h"

#include "kernel/CodePage.h"

#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include <fontconfig/fontconfig.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <map>
#include <memory>
#include <vector>

namespace gdi {
namespace {

struct FaceDeleter {
  void operator()(FT_FaceRec_* face) const { FT_Done_Face(face); }
};

// One family name of one face. A face with several names has several entries, and the key ties
// them all to the addition that RemovePrivateFont undoes.
struct AddedFace {
  std::u16string family;  // folded
  FaceFile file;
  std::string key;
};

// The count is the number of additions not yet taken back; faces is the result repeated to later
// additions of the same key.
struct AddedFile {
  int count = 0;
  int faces = 0;
};

struct FontState {
  FT_Library library = nullptr;
  // Keyed by path and face index. Removing a private font leaves its entry here, because fonts
  // made earlier still hold the raw face pointer.
  std::map<std::pair<std::string, int>, std::unique_ptr<FT_FaceRec_, FaceDeleter>> faces;
  std::vector<AddedFace> added;  // later additions win
  std::map<std::string, AddedFile> addedFiles;
};

// Kept for the run: faces are shared by every font made from them.
FontState& State() {
  static FontState* state = [] {
    auto* created = new FontState;
    // When this fails the library stays null, and OpenFace then returns null for a face not yet
    // opened.
    FT_Init_FreeType(&created->library);
    return created;
  }();
  return *state;
}

// Face names compare without regard to the case of ASCII letters.
std::u16string Fold(std::u16string name) {
  for (char16_t& c : name) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  return name;
}

// The Japanese system faces and the IPA families that stand in for them.
struct FaceAlias {
  const char16_t* name;
  const char* family;
};
// Fold leaves full-width letters alone, so the full-width and the ASCII spellings each need an
// entry.
const FaceAlias kAliases[] = {
    {u"ＭＳ ゴシック", "IPAGothic"},    {u"MS ゴシック", "IPAGothic"},   {u"MS Gothic", "IPAGothic"},
    {u"ＭＳ Ｐゴシック", "IPAPGothic"}, {u"MS Pゴシック", "IPAPGothic"}, {u"MS P ゴシック", "IPAPGothic"},
    {u"MS PGothic", "IPAPGothic"},      {u"MS UI Gothic", "IPAPGothic"}, {u"ＭＳ 明朝", "IPAMincho"},
    {u"MS 明朝", "IPAMincho"},          {u"MS Mincho", "IPAMincho"},     {u"ＭＳ Ｐ明朝", "IPAPMincho"},
    {u"MS P明朝", "IPAPMincho"},        {u"MS PMincho", "IPAPMincho"},
};

// A family name record of the naming table, or empty when it is none.
std::u16string FamilyRecord(const FT_SfntName& name) {
  if (name.name_id != TT_NAME_ID_FONT_FAMILY && name.name_id != TT_NAME_ID_TYPOGRAPHIC_FAMILY) return {};
  std::u16string text;
  if (name.platform_id == TT_PLATFORM_MICROSOFT) {
    // Microsoft name records hold big-endian UTF-16: the bytes 0x30 0x42 give U+3042. The bound i
    // + 1 drops an odd last byte.
    for (FT_UInt i = 0; i + 1 < name.string_len; i += 2)
      text += static_cast<char16_t>(name.string[i] << 8 | name.string[i + 1]);
  } else if (name.platform_id == TT_PLATFORM_MACINTOSH && name.encoding_id == TT_MAC_ID_ROMAN) {
    // Mac Roman and Unicode agree only below 0x80, so the name is cut at the first byte beyond
    // that.
    for (FT_UInt i = 0; i < name.string_len && name.string[i] < 0x80; ++i) text += name.string[i];
  }
  return text;
}

std::vector<std::u16string> FamilyNames(FT_Face face) {
  std::vector<std::u16string> names;
  if (face->family_name) names.push_back(Fold(kernel::Utf8ToUtf16(face->family_name)));
  const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
  for (FT_UInt i = 0; i < count; ++i) {
    FT_SfntName name;
    if (FT_Get_Sfnt_Name(face, i, &name) != 0) continue;
    std::u16string family = Fold(FamilyRecord(name));
    if (!family.empty()) names.push_back(std::move(family));
  }
  return names;
}

bool FindAdded(const std::u16string& folded, FaceFile& file) {
  const auto& added = State().added;
  // Faces are added in index order, so among faces of one file that share a family name this finds
  // the one with the highest index.
  for (auto it = added.rbegin(); it != added.rend(); ++it) {
    if (it->family == folded) {
      file = it->file;
      return true;
    }
  }
  return false;
}

// Fontconfig leaves parts of its parsed configuration unreachable; they live
// for the run, so the leak checker is told not to count them.
FcConfig* LoadFontconfig() {
#if defined(__SANITIZE_ADDRESS__)
  __lsan::ScopedDisabler keepForTheRun;
#endif
  return FcInitLoadConfigAndFonts();
}

bool HasFamily(FcPattern* pattern, const std::u16string& folded) {
  FcChar8* family = nullptr;
  // A font can carry several family names, for instance one per language, so each is compared
  // until fontconfig reports no further one.
  for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
    if (Fold(kernel::Utf8ToUtf16(reinterpret_cast<const char*>(family))) == folded) return true;
  }
  return false;
}

// Fontconfig's best face for a family; with `exact`, only one of that family.
bool FindFontconfig(const std::u16string& name, bool exact, FaceFile& file) {
  // Loaded once, on the first search. A failed load is kept as null, and later searches then fail
  // at once.
  static FcConfig* config = LoadFontconfig();
  if (config == nullptr) return false;
  FcPattern* pattern = FcPatternCreate();
  const std::string utf8 = kernel::Utf16ToUtf8(name);
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(utf8.c_str()));
  // FcFontMatch needs a pattern that has been through both substitutions.
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr) return false;
  FcChar8* path = nullptr;
  int index = 0;
  // FcFontMatch offers its nearest font even for a family it does not know, so an exact search has
  // to check the names of the match.
  const bool found = FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch &&
                     (!exact || HasFamily(match, Fold(name)));
  if (found) {
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    // The path belongs to the match, so it is copied before the match is destroyed.
    file = FaceFile{reinterpret_cast<const char*>(path), index};
  }
  FcPatternDestroy(match);
  return found;
}

const char* AliasFamily(const std::u16string& folded) {
  for (const FaceAlias& alias : kAliases) {
    if (Fold(alias.name) == folded) return alias.family;
  }
  return nullptr;
}

}  // namespace

std::mutex& FontLock() {
  static std::mutex* lock = new std::mutex;
  return *lock;
}

FT_Face OpenFace(const FaceFile& file) {
  FontState& state = State();
  // Creates an empty slot for a new file. A failed open leaves it empty, so the next call tries
  // again.
  auto& slot = state.faces[{file.path, file.index}];
  if (!slot) {
    FT_Face face = nullptr;
    if (state.library == nullptr || FT_New_Face(state.library, file.path.c_str(), file.index, &face) != 0)
      return nullptr;
    slot.reset(face);
  }
  return slot.get();
}

FaceFile ResolveFace(const std::u16string& faceName, bool fixedPitch) {
  const std::u16string folded = Fold(faceName);
  FaceFile file;
  {
    // Held just for the search of the added names. The caller must not hold the font lock already,
    // since this would then lock it twice.
    std::lock_guard guard(FontLock());
    if (!folded.empty() && FindAdded(folded, file)) return file;
  }
  if (const char* family = AliasFamily(folded)) {
    if (FindFontconfig(kernel::Utf8ToUtf16(family), true, file)) return file;
  }
  if (!folded.empty() && FindFontconfig(faceName, true, file)) return file;
  const std::u16string fallback = fixedPitch ? u"IPAGothic" : u"IPAPGothic";
  if (FindFontconfig(fallback, true, file)) return file;
  // The last resort takes whatever fontconfig finds nearest. If that fails too, the returned path
  // is empty.
  FindFontconfig(fallback, false, file);
  return file;
}

int AddPrivateFont(const std::string& key, const std::string& hostPath) {
  std::lock_guard guard(FontLock());
  FontState& state = State();
  // A new key gets an entry with count 0, which is erased below when the file yields no face; an
  // entry that stays has a count of at least 1.
  AddedFile& entry = state.addedFiles[key];
  if (entry.count > 0) {
    ++entry.count;
    return entry.faces;
  }
  // The first face is opened to learn how many the file holds, which is more than one for a
  // collection.
  FT_Face first = OpenFace(FaceFile{hostPath, 0});
  const int faces = first ? static_cast<int>(first->num_faces) : 0;
  for (int index = 0; index < faces; ++index) {
    FT_Face face = OpenFace(FaceFile{hostPath, index});
    if (face == nullptr) continue;
    for (std::u16string& family : FamilyNames(face))
      state.added.push_back(AddedFace{std::move(family), FaceFile{hostPath, index}, key});
  }
  if (faces == 0) {
    state.addedFiles.erase(key);
    return 0;
  }
  entry = AddedFile{1, faces};
  return faces;
}

bool RemovePrivateFont(const std::string& key) {
  std::lock_guard guard(FontLock());
  FontState& state = State();
  auto it = state.addedFiles.find(key);
  if (it == state.addedFiles.end()) return false;
  // After two additions the first removal lowers the count from 2 to 1 and keeps the names; the
  // second erases them.
  if (--it->second.count > 0) return true;
  state.addedFiles.erase(it);
  std::erase_if(state.added, [&](const AddedFace& face) { return face.key == key; });
  return true;
}

}  // namespace gdi
