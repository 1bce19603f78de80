/*
 * Assembles a script listing in two passes. Statement reads each line, collects instructions,
 * data, tables and exports, and advances m_code so that labels get their offsets. Write then
 * places the data behind the code and only afterwards resolves names, which is why a listing may
 * use a label or variable before defining it. The sizes counted in the first pass must match what
 * the second pass writes, or every later offset is wrong. An Assembler gathers state as it runs
 * and serves one listing.
 */
#include "YsbAssembler.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace zorvtest {
namespace {

// The position in this array is the opcode number written to the file, so the order must not
// change: push is 0, return 13, or 15.
const char* const kOpcodes[] = {"push", "pop",   "store", "inc",  "dec",        "jnz",    "jz",
                                "jmp",  "switch", "call", "callnative", "drop", "reserve", "return",
                                "end",  "or",    "xor",   "and",  "eq",         "ne",     "lt",
                                "gt",   "le",    "ge",    "shl",  "shr",        "add",    "sub",
                                "mul",  "div",   "mod",   "bitnot", "not",      "plus",   "neg"};

// Grows the image when needed, so writing at out.size() appends a word.
void PutWord(std::string& out, size_t at, uint32_t value) {
  if (out.size() < at + 4) out.resize(at + 4, '\0');
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>(value >> (8 * i));
}

// Kinds are 1 immediate, 2 global offset, 4 local, 16 code-relative and 32 import; 0 stands for no
// operand.
struct Operand {
  uint8_t kind = 0;
  std::string text;  // the symbol, or the number
};

struct Insn {
  int line;
  uint16_t op;
  std::vector<Operand> operands;
  // Offset from the start of the code; the image offset is 32 more.
  size_t at = 0;
};

struct Switch {
  std::string name;
  std::vector<std::pair<int32_t, std::string>> entries;
};

class Assembler {
 public:
  Assembler(const std::vector<std::string>& natives) : m_natives(natives) {}

  std::string Run(const std::string& listing) {
    std::istringstream in(listing);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) Statement(n, line);
    return Write();
  }

 private:
  [[noreturn]] void Fail(int line, const std::string& what) const {
    throw std::runtime_error("ysb listing line " + std::to_string(line) + ": " + what);
  }

  void Statement(int n, std::string line) {
    // A semicolon after the first quote is kept, so a text may contain one. Without any quote find
    // returns npos, which is greater than cut, and the comment is removed.
    if (const size_t cut = line.find(';'); cut != std::string::npos && line.find('"') > cut) line.resize(cut);
    std::istringstream words(line);
    std::string head;
    if (!(words >> head)) return;
    if (head.back() == ':') {
      // The label takes the offset of the next instruction, which may follow on the same line. A
      // repeated label replaces the earlier one.
      m_labels[head.substr(0, head.size() - 1)] = m_code;
      if (!(words >> head)) return;
    }
    if (head == ".data") {
      std::string name;
      long long value = 0;
      if (!(words >> name >> value)) Fail(n, "data needs a name and a value");
      // Reading as long long lets both -1 and 4294967295 through; each becomes 0xFFFFFFFF.
      m_dataWords.push_back({name, static_cast<uint32_t>(value)});
    } else if (head == ".text") {
      std::string name;
      words >> name;
      const size_t open = line.find('"');
      // The text runs to the last quote on the line, so quotes inside it are kept as they are.
      const size_t close = line.rfind('"');
      if (name.empty() || open == std::string::npos || close == open) Fail(n, "text needs a name and a quoted text");
      m_texts.push_back({name, line.substr(open + 1, close - open - 1)});
    } else if (head == ".switch") {
      Switch table;
      words >> table.name;
      long long key = 0;
      std::string label;
      while (words >> key >> label) table.entries.push_back({static_cast<int32_t>(key), label});
      // Keys are ordered as signed numbers, so -1 comes before 0.
      std::sort(table.entries.begin(), table.entries.end());
      m_switches.push_back(table);
    } else if (head == ".export") {
      std::string name;
      words >> name;
      m_exports.push_back({n, name});
    } else {
      Instruction(n, head, words);
    }
  }

  void Instruction(int n, const std::string& name, std::istringstream& words) {
    const auto* found = std::find(std::begin(kOpcodes), std::end(kOpcodes), name);
    if (found == std::end(kOpcodes)) Fail(n, "unknown opcode " + name);
    Insn insn{n, static_cast<uint16_t>(found - std::begin(kOpcodes)), {}, m_code};
    std::string text;
    while (words >> text) insn.operands.push_back(ParseOperand(m_natives, text));
    m_code += 4;
    // Opcodes from 13 (return) upwards take one word when they have no operands.
    const bool binaryOrEnd = insn.op == 13 || insn.op == 14 || insn.op >= 15;
    // The other opcodes keep a zero operand word even without an operand: a bare pop takes 8
    // bytes. Write leaves that word untouched, as the code area is filled with zeros beforehand.
    if (!binaryOrEnd) m_code += insn.operands.empty() ? 4 : 0;
    // An import takes two words, so "push 5" is 8 bytes and "push x:name" is 12.
    for (const Operand& o : insn.operands) m_code += o.kind == 32 ? 8 : 4;
    m_insns.push_back(insn);
  }

  static Operand ParseOperand(const std::vector<std::string>& natives, const std::string& text) {
    auto prefixed = [&](const char* p) { return text.rfind(p, 0) == 0; };
    if (prefixed("g:")) return {2, text.substr(2)};
    if (prefixed("l:")) return {4, text.substr(2)};
    if (prefixed("x:")) return {32, text.substr(2)};
    if (prefixed("@")) return {16, text.substr(1)};
    if (prefixed("&")) return {1, text};
    if (std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-') return {1, text};
    // Native names are looked up before globals, so a variable sharing a native's name is reached
    // only through the g: prefix.
    const auto native = std::find(natives.begin(), natives.end(), text);
    if (native == natives.end()) return {2, text};
    return {1, std::to_string(native - natives.begin())};
  }

  uint32_t Symbol(int n, const std::string& name) const {
    // Labels win over data names. Data names are known only after PlaceData has run.
    if (auto it = m_labels.find(name); it != m_labels.end()) return static_cast<uint32_t>(32 + it->second);
    if (auto it = m_data.find(name); it != m_data.end()) return it->second;
    Fail(n, "unknown name " + name);
  }

  uint32_t Value(const Insn& insn, const Operand& o) const {
    switch (o.kind) {
      case 2:
        return Symbol(insn.line, o.text);
      case 4:
        return static_cast<uint32_t>(std::stoll(o.text));
      case 16:
        // The distance counts from the start of this instruction, not its end: from offset 16 to a
        // label at 8 it is -8, stored as 0xFFFFFFF8.
        return Symbol(insn.line, o.text) - static_cast<uint32_t>(32 + insn.at);
      default:
        return o.text[0] == '&' ? Symbol(insn.line, o.text.substr(1)) : static_cast<uint32_t>(std::stoll(o.text));
    }
  }

  // Gives every data name its image offset and returns the end of the data. Texts go last because
  // their lengths vary; the words and tables before them stay on 4-byte boundaries.
  size_t PlaceData(std::string& out) {
    size_t at = 32 + m_code;
    for (const auto& [name, value] : m_dataWords) {
      m_data[name] = static_cast<uint32_t>(at);
      PutWord(out, at, value);
      at += 4;
    }
    for (const Switch& table : m_switches) {
      m_data[table.name] = static_cast<uint32_t>(at);
      at += 8 * table.entries.size();
    }
    for (const auto& [name, text] : m_texts) {
      m_data[name] = static_cast<uint32_t>(at);
      // Fills the code and switch areas with zeros up to here, so the text lands at the offset
      // just recorded.
      out.resize(at);
      out += text;
      out += '\0';
      at = out.size();
    }
    return at;
  }

  void PlaceSwitches(std::string& out) {
    for (const Switch& table : m_switches) {
      size_t at = m_data[table.name];
      for (const auto& [key, label] : table.entries) {
        PutWord(out, at, label == "-" ? 0xFFFFFFFFu : Symbol(0, label));
        PutWord(out, at + 4, static_cast<uint32_t>(key));
        at += 8;
      }
    }
  }

  std::string Write() {
    std::string out(32, '\0');
    // The explicit length keeps the NUL, which would otherwise end the literal after three
    // characters.
    out.replace(0, 4, std::string("YSC\0", 4));
    PutWord(out, 8, 32);
    size_t at = PlaceData(out);
    // Without texts nothing may have grown the image past the header yet. It must reach its full
    // size here, because names are appended at its end.
    out.resize(at, '\0');
    PlaceSwitches(out);
    std::vector<std::pair<size_t, size_t>> imports;  // name offset, instruction offset
    std::map<std::string, uint32_t> names;
    // Returns the offset of a name, appending it on first use; imports and exports of the same
    // name share one copy.
    auto nameAt = [&](const std::string& name) {
      if (auto it = names.find(name); it != names.end()) return it->second;
      const uint32_t offset = static_cast<uint32_t>(out.size());
      out += name;
      out += '\0';
      return names[name] = offset;
    };
    for (const Insn& insn : m_insns) {
      size_t word = 32 + insn.at;
      const uint8_t kindA = insn.operands.empty() ? 0 : insn.operands[0].kind;
      const uint8_t kindB = insn.operands.size() > 1 ? insn.operands[1].kind : 0;
      // Opcode in the low 16 bits, first operand kind above it, second in the top byte: "store g:x
      // 5" gives 0x01020002.
      PutWord(out, word, insn.op | (kindA << 16) | (kindB << 24));
      word += 4;
      for (const Operand& o : insn.operands) {
        if (o.kind == 32) {
          // The entry points at the instruction rather than its operand, whose two words stay
          // zero.
          imports.push_back({nameAt(o.text), 32 + insn.at});
          PutWord(out, word, 0);
          PutWord(out, word + 4, 0);
          word += 8;
        } else {
          PutWord(out, word, Value(insn, o));
          word += 4;
        }
      }
    }
    std::vector<std::pair<uint32_t, uint32_t>> exports;
    // Runs before the padding below, since nameAt may still append names.
    for (const auto& [line, name] : m_exports) exports.push_back({nameAt(name), Symbol(line, name)});
    // Rounds up to a multiple of four: 45 becomes 48, and 48 stays.
    out.resize((out.size() + 3) & ~size_t{3}, '\0');
    PutWord(out, 24, static_cast<uint32_t>(out.size()));
    for (const auto& [name, value] : exports) {
      const size_t entry = out.size();
      PutWord(out, entry, name);
      PutWord(out, entry + 4, value);
    }
    // The export table ends where the import table starts, and the imports run to the end of the
    // image.
    PutWord(out, 28, static_cast<uint32_t>(out.size()));
    for (const auto& [name, insnAt] : imports) {
      const size_t entry = out.size();
      PutWord(out, entry, static_cast<uint32_t>(name));
      PutWord(out, entry + 4, static_cast<uint32_t>(insnAt));
    }
    return out;
  }

  // Held by reference, so the list must outlive the Assembler.
  const std::vector<std::string>& m_natives;
  size_t m_code = 0;
  std::vector<Insn> m_insns;
  std::map<std::string, size_t> m_labels;
  std::map<std::string, uint32_t> m_data;
  std::vector<std::pair<std::string, uint32_t>> m_dataWords;
  std::vector<std::pair<std::string, std::string>> m_texts;
  std::vector<Switch> m_switches;
  std::vector<std::pair<int, std::string>> m_exports;
};

}  // namespace

std::string AssembleYsb(const std::string& listing, const std::vector<std::string>& natives) {
  return Assembler(natives).Run(listing);
}

}  // namespace zorvtest
