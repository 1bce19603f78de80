// A small, consistent set of the client's static data files, written with the
// format writers into a folder, for the tests of the loaders that read them
// together (and as a start for sample data).
#pragma once

#include <string>
#include <vector>

#include "Sms2Writer.h"

class ScratchFolder;

namespace zorvtest {

// Character types PC_A (1), PC_B (2), NPC_C (5) and a nameless type 6
// (largest id 9); resource sets hero (1, kind 1), mage (2, kind 2); part ids
// BODY_01 (10), HAIR_01 (11); pairs PC_A -> hero, PC_B -> unknown set,
// NOBODY -> mage, NPC_C -> mage, PC_A -> mage (a later pair of a known type).
// Written as resource/cid0.idt, resource/crsid.crs, resource/cty2rs.nnt and
// resource/cid1.idt below the folder's sub-folder `root`.
void WriteIdDataFiles(const ScratchFolder& folder, const std::string& root);

// The word list N (1 to 9) holds u"ng" followed by its number (u"ng3"),
// list 1 also u"悪口".
std::u16string NgWordOfList(int list);
// The first message table's default messages: 1300 "戦士", 1301 "%d", 1307
// "なし", 3040 "sixteen", 5104 "(chat)", 5106 "(items)".
std::vector<Sms2Message> DefaultMessages();

// A battle action data file (version 2) with action 1: part 0, a move that
// starts with the action, and part 1, the motion "F_WAIT" started by part 0's
// end.
std::string DefaultBtlActData();

// Everything the start-up loads: the ID data above, the motion and part
// tables of both resource sets (chr/<set>/<set>.atd and .cpd), face part
// and palette tables without rows, the battle action data
// above as resource/btlact.dat, the nine word lists
// resource/dataf01.dat to dataf09.dat, the three message tables (the first
// with the given messages, the others with message 1000), the icon file and
// the status icon animations and the screen shot's strip (PlayOverlayFiles.h)
// and the normal cursor.
void WriteStaticDataFiles(const ScratchFolder& folder, const std::string& root,
                          const std::vector<Sms2Message>& messages = DefaultMessages());
// The normal cursor (resource/cursor_amd.pkd): a 16-pixel square of the
// target marker's colour from resource/icom.bnd, written with it.
void WriteCursorFiles(const ScratchFolder& folder, const std::string& root);
// resource/icon_item.icd: one 24-pixel icon in group "Weapon".
void WriteIconFile(const ScratchFolder& folder, const std::string& root);

}  // namespace zorvtest
