// Texts copied by hand from the library's description, to check the data tables
// themselves (the generated tables only check that the build carries them over).
#pragma once
#include <cstdint>
#include <string>

// One expected text, found by its list number and its item number within the list, which counts
// from 1.
struct SpotItem {
  uint16_t list;
  uint16_t item;
  // A std::string keeps its own length, so zero bytes can be part of the text. Item 1 of list 405
  // starts with one and therefore gives its length of 15; built from a plain literal it would come
  // out empty. A literal is split where a hex escape is followed by a letter such as "a", which
  // would otherwise be read as another hex digit.
  std::string stored;  // code page 1252 bytes as stored in the library
};

// Code page 1252: \xBB right guillemet, \xE4 a-umlaut, \xA0 no-break space.
inline const SpotItem kSpotItems[] = {
    {1, 4, "Sub-summary by ^0 (Leading)"},
    {2, 9, "Global"},
    {3, 7, "Fraction of Total of "},
    {4, 22, "<Record Missing>"},
    {7, 4, "Case ( test1 , result1\xA0[ , test2 , result2 , default\xA0result]... )"},
    {7, 77, "Year ( date )"},
    {8, 14, "There are more \")\" than there are \"(\"."},
    {8, 30,
     "This name cannot be used in a calculation formula because it\r  - contains: + - * / ^ & = < "
     "> ( , ) \" ::\r  - contains: AND, OR, XOR, NOT, or\r  - begins with a digit or a period, "
     "or\r  - has the same name as a function.\rProceed anyway?"},
    {9, 4, "YyTt"},
    {11, 27, "\x14\x15\x18'*+189=>ABCDH"},
    {12, 3, "\xBB &Move \xBB"},
    {16, 17, "<unknown>"},
    {18, 12, ""},
    {18, 16, "tmp_info.zt3"},
    {20, 22, "OLE Object\tCtrl+Z"},
    {22, 9, "\x14"},
    {22, 15, ";"},
    {25, 28, "LeftWords ( text , number\xA0of\xA0words )"},
    {28, 32, "CurrentUserName"},
    {49, 12,
     "The date and time formats associated with\r\"^1\" are different than the current system "
     "settings.  Do you wish to use the system settings for data entry?"},
    {60, 1, "Control"},
    {60, 113, "Speak"},
    {70, 2, "^12-291"},
    {70, 124, "^30356-8mm DAT"},
    {100, 5, "@@"},
    {201, 7, "\"^0\" = \"^1\""},
    {237, 3, "This file is locked or in use."},
    {237, 4, ""},
    {300, 12, "\"\"\tliteral text"},
    {402, 2, " "},
    {403, 12, ""},
    {405, 1, std::string("\x00\x7f\x01\x02\x03\x7f\x04\x05\x06\x7f\t\n\x7f\x07\x08", 15)},
    {600, 33, ">> Move >>"},
    {900, 3, "Current File (\""},
    {900, 4, "\")"},
    {950, 7, " and \"^3\""},
    {1558, 4, "\r-----\r"},
    {10046, 9, "German (\xE4 = a)"},
    {10046, 30, "ASCII"},
    {25000, 16,
     "a\x11\x12\x13\x14"
     "a"},
    {25002, 2, "Tessory Dex"},
    {26897, 15, "3.0"},
    {32767, 1, ""},
    {32767, 19, "Multi-&User"},
};

// The number of items a whole list must have, which catches items lost or added where no single
// text is checked.
struct SpotList {
  uint16_t list;
  uint16_t count;
};

// Empty items count too: list 237 has 4, and its fourth is the empty text in the table above.
// Lists without an entry here have only their texts listed.
inline const SpotList kSpotCounts[] = {
    {1, 9},    {7, 78},  {8, 47},  {16, 58},  {18, 16},    {22, 15},    {25, 78},    {60, 113},
    {70, 124}, {237, 4}, {405, 1}, {600, 36}, {10046, 30}, {25001, 22}, {26897, 17}, {32767, 19},
};

// A string that stands alone, found by one id and not by list and item.
struct SpotString {
  uint16_t id;
  std::string text;  // code page 1252
};

// The texts are raw: %s, tabs and line breaks appear as stored, before anything is filled in. An
// id listed here must not also be in the table of absent ids below.
inline const SpotString kSpotStrings[] = {
    {2000,
     "Sorry, this operation could not be completed because you have reached text block limits."},
    {2027, ","},
    {2031, "Tessory Dex Runtime 3.0v3"},
    {2051, "Cannot find the %s file."},
    {2081, ".KPL"},
    {3000,
     "Warning: System resources are low. Close some\nwindows or applications before continuing."},
    {10002, "Y"},
    {14001, "NoInPlace = 14003,7"},
    {14011, "{D3E34B21-9D75-101A-8C3D-00AA001A1652}"},
    {15000, "\tCtrl+"},
    {15200, "\xBB &Move \xBB"},
    {15203, "Building Font Menu...\n"},
    {16003, "%s cannot complete the operation because of an OLE %s error."},
};

// Ids inside and around the table that hold no string.
inline const uint16_t kAbsentStringIds[] = {0,    1,    1999, 2001,  2026, 2048,
                                            2049, 4001, 9999, 16004, 65535};
