#pragma once
// Windows' wide names and the UTF-8 the project keeps names in: every name handed to Windows goes
// through WideName, every name it gives back through Utf8Name. Only the Windows build has them.
#include <string>
#include <string_view>

std::wstring WideName(std::string_view utf8);
std::string Utf8Name(std::wstring_view wide);
