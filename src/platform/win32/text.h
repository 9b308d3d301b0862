// UTF-8 <-> UTF-16 for the Win32 calls: the logic speaks UTF-8, Windows wide strings.
#pragma once

#include <string>

namespace tarnby::win32 {

// Invalid UTF-8 is converted with replacement characters rather than dropped.
std::wstring Widen(const std::string& utf8);
std::string Narrow(const std::wstring& utf16);

}  // namespace tarnby::win32
