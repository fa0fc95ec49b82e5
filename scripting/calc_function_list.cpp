// Rows of the function list, from the resource library's prototypes (list 7), the numbers of
// each category (list 22), the category names (list 23) and the status flags (list 28).
#include "calc_function_list.h"

#include "intl_formats.h"
#include "tb_resources.h"

namespace {

// Fills a list control with rows built from numbered string resources. A number string holds one
// prototype or flag index per byte, and each byte is turned into a row by a second lookup. The
// public function empties the list and picks the view, and the helpers append in order, so
// headings land directly above their categories.
constexpr int16_t kPrototypes = 7, kCategoryNumbers = 22, kCategoryNames = 23,
                  kStatusFlags = 28;
// Category c has its numbers in entry c + 1, so categories 3 to 13 use entries 4 to 14 and entry
// 15 is free for the Status function's own number.
constexpr int16_t kAllByNameNumbers = 1, kStatusFunctionNumber = 15;
constexpr int16_t kFirstCategory = 3, kLastCategory = 13;

void AddRow(ListHandle list, const unsigned char* text, bool header) {
  // The row count before the append is the index of the new row; if the append fails, the row is
  // skipped.
  const int32_t row = ListPtr(list)->rowCount;
  if (!ListAddRows(list, -1, 1)) return;
  ListSetRowText(list, row, text);
  if (header) ListSetRowFlag(list, row, kRowFlagHeader, 1);
}

// Swaps one byte for another in place, so the length byte stays right.
void WithSeparator(Str255 text, uint8_t separator) {
  for (int i = 1; i <= text[0]; ++i)
    if (text[i] == ',') text[i] = separator;
}

// "Status ( flag )" for one flag: the text between the prototype's "(" and its last character
// becomes a space, the flag's name and a space.
void StatusFlagRow(const Str255 prototype, const Str255 flag, Str255 row) {
  // Finds the first parenthesis only. From "F ( x )" and the flag "Abc" the row becomes "F ( Abc
  // )"; a prototype without one gives an empty row.
  int open = 0;
  for (int i = 1; i <= prototype[0] && open == 0; ++i)
    if (prototype[i] == '(') open = i;
  if (open == 0 || prototype[0] < 1) {
    row[0] = 0;
    return;
  }
  int n = 0;
  auto put = [&](uint8_t c) {
    if (n < 255) row[++n] = c;
  };
  for (int i = 1; i <= open; ++i) put(prototype[i]);
  put(' ');
  for (int i = 1; i <= flag[0]; ++i) put(flag[i]);
  put(' ');
  put(prototype[prototype[0]]);
  row[0] = uint8_t(n);
}

void AddCategory(ListHandle list, int16_t category, uint8_t separator) {
  Str255 numbers;
  GetIndString(numbers, kCategoryNumbers, int16_t(category + 1));
  if (category == kFunctionsStatus) {
    Str255 status, prototype;
    GetIndString(status, kCategoryNumbers, kStatusFunctionNumber);
    // An empty number string gives index 0 rather than a leftover byte of the buffer.
    GetIndString(prototype, kPrototypes, status[0] > 0 ? status[1] : 0);
    for (int i = 1; i <= numbers[0]; ++i) {
      Str255 flag, row;
      GetIndString(flag, kStatusFlags, numbers[i]);
      StatusFlagRow(prototype, flag, row);
      AddRow(list, row, false);
    }
    return;
  }
  for (int i = 1; i <= numbers[0]; ++i) {
    Str255 row;
    GetIndString(row, kPrototypes, numbers[i]);
    WithSeparator(row, separator);
    AddRow(list, row, false);
  }
}

}  // namespace

void FillFunctionList(FileRecord* file, ListHandle list, int16_t view) {
  if (list == nullptr) return;
  ListDeleteRows(list, 0, ListPtr(list)->rowCount);
  // Without a file the prototypes keep their commas.
  const uint8_t separator = file != nullptr ? FileFormatBlockOf(file)[kFormatListSeparator] : ',';
  if (view == kFunctionsByName) {
    Str255 numbers;
    GetIndString(numbers, kCategoryNumbers, kAllByNameNumbers);
    for (int i = 1; i <= numbers[0]; ++i) {
      Str255 row;
      GetIndString(row, kPrototypes, numbers[i]);
      WithSeparator(row, separator);
      AddRow(list, row, false);
    }
  } else if (view == kFunctionsByType) {
    for (int16_t c = kFirstCategory; c <= kLastCategory; ++c) {
      Str255 heading;
      // Heading names count from 1, so category 3 takes name 1 and category 13 takes name 11.
      GetIndString(heading, kCategoryNames, int16_t(c - 2));
      AddRow(list, heading, true);
      AddCategory(list, c, separator);
    }
  } else if (view >= kFirstCategory && view <= kLastCategory) {
    AddCategory(list, view, separator);
  }
}
