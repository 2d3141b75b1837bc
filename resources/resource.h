// Resource numbers shared by the resource script and the program.
#pragma once

#define IDI_TESSAREL 1
