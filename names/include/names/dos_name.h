#pragma once
// The names DOS can hold, and the shortening of a long name into one. The machine's directory search lists
// only such names; ktpico and the page use the same rule to name what they write for the programs.
#include <span>
#include <string>
#include <string_view>
#include <vector>

// What the directory search lists: one to eight name characters, then optionally a dot and one to three
// more. Letters of either case count, since the search reports them in upper case.
bool IsDosName(std::string_view name);
// The names Windows keeps for its devices, in any case and with any extension: CON, PRN, AUX, NUL,
// COM1 to COM9 and LPT1 to LPT9. No file can have one there, so none is written or opened under one.
bool IsDeviceName(std::string_view name);
// Upper case, 8.3, others dropped or replaced: spaces and all dots but the one before the extension are
// dropped, a character DOS refuses becomes '_', the base is cut to 8 and the extension to 3; a base that
// is a device's name (CON, LPT1, ...) gets a '_' after it.
std::string DosNameOf(std::string_view longName);
// A batch's names in input order, clashes (case ignored) resolved as long names are shortened for DOS:
// six characters and ~N (DEBIAN~1.KTP, DEBIAN~2.KTP), so a rerun gives the same names.
std::vector<std::string> DosNamesOf(std::span<const std::string> longNames);
