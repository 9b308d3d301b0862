// The About box: the program's name and version, who made it, its dates and
// where to find its makers.
#pragma once

#include <string>

#include "platform/form.h"
#include "tarnby_version.h"  // generated from CMake's project(VERSION)

namespace tarnby {

// The maker's details, shown in lines 2, 7 and 8 of the box. The host and the
// support address are the build's (CMake's TARNBY_MAKER_HOST and TARNBY_SUPPORT_EMAIL),
// the same that the release writes into Readme.txt.
inline constexpr const char* kMakerLine = "Made by the Tarnby developers";
inline constexpr const char* kMakerWebHost = TARNBY_MAKER_HOST;
inline constexpr const char* kSupportEmail = TARNBY_SUPPORT_EMAIL;

inline constexpr int kVersionMajor = TARNBY_VERSION_MAJOR;
inline constexpr const char* kReleasedLine = "Released:  11.12.24";
inline constexpr const char* kBirthDateLine = "Birth date:  12.14.17";

// Eight lines, each ended by "\r\n".
std::string AboutText(const std::string& caption);
void mnuAbout_Click(IForm& form);

}  // namespace tarnby
