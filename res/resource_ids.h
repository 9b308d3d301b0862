// Resource ids shared by tarnby.rc and the program's code.
#pragma once

#define IDI_TARNBY 1
