// Numbers of the program's resources and of the main dialog's controls, the
// one place they are written: the resource script and the code both include
// this file, so it holds nothing but #define lines.
#pragma once

#define IDD_TAMSEL_DIALOG 102  // the main dialog's template
#define IDR_MAINFRAME 128      // the application icon
#define IDC_NOM 1000           // the family name's edit control
#define IDC_PRENOM 1001        // the first name's edit control
#define IDC_STATIC (-1)        // the labels, which nothing addresses
