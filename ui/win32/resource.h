// Numbers of the program's resources, shared by the resource script and the code.
#pragma once

#define IDD_TAMSEL_DIALOG 102
#define IDR_MAINFRAME 128
