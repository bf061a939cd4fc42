// Made by res/generate_borrowed_letters.py from the table of res/generate_diplome.py: run it
// again rather than edit this file.

#pragma once

namespace tamsel {

// A letter that the form filler has no glyph name for, and the character
// sent in its place: the form's fonts draw the letter, and read it back, at
// the code that the character's glyph name is given.
struct BorrowedLetter {
    char32_t letter;
    char32_t sent;
};

// In the order of their letters.
// clang-format off
inline constexpr BorrowedLetter kBorrowedLetters[] = {
    {0x021A, 0xF6BE},  // Ț as dotlessj
    {0x021B, 0xF6BF},  // ț as LL
    {0x0394, 0x2206},  // Δ as Delta
    {0x03A9, 0x2126},  // Ω as Omega
    {0x03BC, 0x00B5},  // μ as mu
    {0x0400, 0xF6C0},  // Ѐ as ll
    {0x040D, 0xF6C3},  // Ѝ as commaaccent
    {0x0450, 0xF6C9},  // ѐ as Acute
    {0x045D, 0xF6CA},  // ѝ as Caron
    {0x1EA0, 0xF6CB},  // Ạ as Dieresis
    {0x1EA1, 0xF6CC},  // ạ as DieresisAcute
    {0x1EA2, 0xF6CD},  // Ả as DieresisGrave
    {0x1EA3, 0xF6CE},  // ả as Grave
    {0x1EA4, 0xF6CF},  // Ấ as Hungarumlaut
    {0x1EA5, 0xF6D0},  // ấ as Macron
    {0x1EA6, 0xF6D1},  // Ầ as cyrBreve
    {0x1EA7, 0xF6D2},  // ầ as cyrFlex
    {0x1EA8, 0xF6D3},  // Ẩ as dblGrave
    {0x1EA9, 0xF6D4},  // ẩ as cyrbreve
    {0x1EAA, 0xF6D5},  // Ẫ as cyrflex
    {0x1EAB, 0xF6D6},  // ẫ as dblgrave
    {0x1EAC, 0xF6D7},  // Ậ as dieresisacute
    {0x1EAD, 0xF6D8},  // ậ as dieresisgrave
    {0x1EAE, 0xF6D9},  // Ắ as copyrightserif
    {0x1EAF, 0xF6DA},  // ắ as registerserif
    {0x1EB0, 0xF6DB},  // Ằ as trademarkserif
    {0x1EB1, 0xF6DC},  // ằ as onefitted
    {0x1EB2, 0xF6DD},  // Ẳ as rupiah
    {0x1EB3, 0xF6DE},  // ẳ as threequartersemdash
    {0x1EB4, 0xF6DF},  // Ẵ as centinferior
    {0x1EB5, 0xF6E0},  // ẵ as centsuperior
    {0x1EB6, 0xF6E1},  // Ặ as commainferior
    {0x1EB7, 0xF6E2},  // ặ as commasuperior
    {0x1EB8, 0xF6E3},  // Ẹ as dollarinferior
    {0x1EB9, 0xF6E4},  // ẹ as dollarsuperior
    {0x1EBA, 0xF6E5},  // Ẻ as hypheninferior
    {0x1EBB, 0xF6E6},  // ẻ as hyphensuperior
    {0x1EBC, 0xF6E7},  // Ẽ as periodinferior
    {0x1EBD, 0xF6E8},  // ẽ as periodsuperior
    {0x1EBE, 0xF6E9},  // Ế as asuperior
    {0x1EBF, 0xF6EA},  // ế as bsuperior
    {0x1EC0, 0xF6EB},  // Ề as dsuperior
    {0x1EC1, 0xF6EC},  // ề as esuperior
    {0x1EC2, 0xF6ED},  // Ể as isuperior
    {0x1EC3, 0xF6EE},  // ể as lsuperior
    {0x1EC4, 0xF6EF},  // Ễ as msuperior
    {0x1EC5, 0xF6F0},  // ễ as osuperior
    {0x1EC6, 0xF6F1},  // Ệ as rsuperior
    {0x1EC7, 0xF6F2},  // ệ as ssuperior
    {0x1EC8, 0xF6F3},  // Ỉ as tsuperior
    {0x1EC9, 0xF6F4},  // ỉ as Brevesmall
    {0x1ECA, 0xF6F5},  // Ị as Caronsmall
    {0x1ECB, 0xF6F6},  // ị as Circumflexsmall
    {0x1ECC, 0xF6F7},  // Ọ as Dotaccentsmall
    {0x1ECD, 0xF6F8},  // ọ as Hungarumlautsmall
    {0x1ECE, 0xF6F9},  // Ỏ as Lslashsmall
    {0x1ECF, 0xF6FA},  // ỏ as OEsmall
    {0x1ED0, 0xF6FB},  // Ố as Ogoneksmall
    {0x1ED1, 0xF6FC},  // ố as Ringsmall
    {0x1ED2, 0xF6FD},  // Ồ as Scaronsmall
    {0x1ED3, 0xF6FE},  // ồ as Tildesmall
    {0x1ED4, 0xF6FF},  // Ổ as Zcaronsmall
    {0x1ED5, 0xF721},  // ổ as exclamsmall
    {0x1ED6, 0xF724},  // Ỗ as dollaroldstyle
    {0x1ED7, 0xF726},  // ỗ as ampersandsmall
    {0x1ED8, 0xF730},  // Ộ as zerooldstyle
    {0x1ED9, 0xF731},  // ộ as oneoldstyle
    {0x1EDA, 0xF732},  // Ớ as twooldstyle
    {0x1EDB, 0xF733},  // ớ as threeoldstyle
    {0x1EDC, 0xF734},  // Ờ as fouroldstyle
    {0x1EDD, 0xF735},  // ờ as fiveoldstyle
    {0x1EDE, 0xF736},  // Ở as sixoldstyle
    {0x1EDF, 0xF737},  // ở as sevenoldstyle
    {0x1EE0, 0xF738},  // Ỡ as eightoldstyle
    {0x1EE1, 0xF739},  // ỡ as nineoldstyle
    {0x1EE2, 0xF73F},  // Ợ as questionsmall
    {0x1EE3, 0xF760},  // ợ as Gravesmall
    {0x1EE4, 0xF761},  // Ụ as Asmall
    {0x1EE5, 0xF762},  // ụ as Bsmall
    {0x1EE6, 0xF763},  // Ủ as Csmall
    {0x1EE7, 0xF764},  // ủ as Dsmall
    {0x1EE8, 0xF765},  // Ứ as Esmall
    {0x1EE9, 0xF766},  // ứ as Fsmall
    {0x1EEA, 0xF767},  // Ừ as Gsmall
    {0x1EEB, 0xF768},  // ừ as Hsmall
    {0x1EEC, 0xF769},  // Ử as Ismall
    {0x1EED, 0xF76A},  // ử as Jsmall
    {0x1EEE, 0xF76B},  // Ữ as Ksmall
    {0x1EEF, 0xF76C},  // ữ as Lsmall
    {0x1EF0, 0xF76D},  // Ự as Msmall
    {0x1EF1, 0xF76E},  // ự as Nsmall
    {0x1EF4, 0xF76F},  // Ỵ as Osmall
    {0x1EF5, 0xF770},  // ỵ as Psmall
    {0x1EF6, 0xF771},  // Ỷ as Qsmall
    {0x1EF7, 0xF772},  // ỷ as Rsmall
    {0x1EF8, 0xF773},  // Ỹ as Ssmall
    {0x1EF9, 0xF774},  // ỹ as Tsmall
};
// clang-format on

}  // namespace tamsel
