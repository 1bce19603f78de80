// Writes compiled script files (.ysb) from a readable listing, one statement
// per line ("; " starts a comment):
//   name:                   a label at the current code position
//   op [A [B]]              an instruction; the opcode names are the machine's
//                           without "OP_", in lower case (push, callnative, ...)
//   .data name value        a global word (32 bits) in the data area
//   .text name "text"       an 8-bit text (NUL added) in the data area
//   .switch name key label ...   a switch table (keys sorted by the writer)
//   .export name            exports a label or a data name
// Operands: 5 or -3 immediate; &name the image offset of a data name, label
// or table (immediate); g:name a global (its offset); l:-8 a local (bytes
// from the frame pointer); @label code-relative; x:name an import (linked);
// a native function's name (from the list given) its index; any other name
// a global (a label as a jump target, a data name as a variable).
// Layout: header, code at 32, data, names, export table, import table.
// Errors in the listing throw std::runtime_error with the line number.
#pragma once

#include <string>
#include <vector>

namespace zorvtest {

std::string AssembleYsb(const std::string& listing, const std::vector<std::string>& natives = {});

}  // namespace zorvtest
