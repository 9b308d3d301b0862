// The program's version, in one place: the version resource reads it from here.
#pragma once

#define TARNBY_VERSION_MAJOR 19
#define TARNBY_VERSION_MINOR 0
#define TARNBY_VERSION_TEXT "19.00"
#define TARNBY_FILE_VERSION_TEXT "19.0.0.0"
