// Numbers of the placement window's template and controls, the window that
// makes a form of a school's design in TamselListe: the resource script and
// the code both include this file, so it holds nothing but #define lines.
#pragma once

#define IDD_DESIGN_WINDOW 210  // the window's template

#define IDC_DESIGN_FILE 1200        // the design's name
#define IDC_DESIGN_PAGE 1201        // the page and its boxes
#define IDC_DESIGN_PAGE_HINT 1202   // how the mouse and the keys move the boxes
#define IDC_BOX_CHOICE 1203         // the box whose numbers are shown
#define IDC_BOX_X 1204              // its place from the page's left, mm
#define IDC_BOX_Y 1205              // from the page's top, mm
#define IDC_BOX_WIDTH 1206          // mm
#define IDC_BOX_HEIGHT 1207         // mm
#define IDC_BOX_SIZE 1208           // its letters' size, points, 0 automatic
#define IDC_BOX_ALIGNMENT 1209      // gauche, centre, droite
#define IDC_PRESETS 1210            // the ready-made placements
#define IDC_PLACEMENT_PROBLEM 1211  // why the numbers will not do
#define IDC_DESIGN_NOTES 1212       // what the design's reading noted
#define IDC_DESIGN_PREVIEW 1213     // "Aperçu"
#define IDC_DESIGN_SAVE 1214        // "Enregistrer…"
#define IDC_DESIGN_STATUS 1215      // what the form filler is doing
#define IDC_EXTRA_FIELD 1216        // the column a box to add is for
#define IDC_ADD_BOX 1217            // "Ajouter"
#define IDC_REMOVE_BOX 1218         // "Retirer la case", an extra one
#define IDC_ADD_PICTURE 1219        // "Ajouter une image…"
#define IDC_PRINTED_PAPER 1220      // the form without the design, for printed paper
#define IDC_BOX_COLOUR 1230         // its text's colour
