// A list against a model: add, delete, set-text, set-flag and set-data steps read from
// bytes, each checked against a vector of rows. Shared by the model test and the fuzz
// target; returns a description of the first difference, empty when none.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "list_control.h"
#include "list_window_fakes.h"
#include "tb_memory.h"

namespace list_model {

// Bytes() is what one row adds to the list's row text: two bytes of overhead, four more while
// kRowHasData is set, then the text. A row with data and the text "abc" counts 2 + 4 + 3 = 9; a
// fresh one counts 2, hence the 2 * count in the add step.
struct ModelRow {
  uint8_t attribute = 0;
  int32_t data = 0;
  std::string text;
  int32_t Bytes() const { return 2 + ((attribute & kRowHasData) ? 4 : 0) + int32_t(text.size()); }
};

// Steps the model expected to be refused for the 32767-byte limit, over all runs.
inline int& Refusals() {
  // One counter for the whole program; Run does not reset it.
  static int n = 0;
  return n;
}

inline int32_t Total(const std::vector<ModelRow>& rows) {
  int32_t t = 0;
  for (const auto& r : rows) t += r.Bytes();
  return t;
}

inline std::string Check(ListHandle list, const std::vector<ModelRow>& rows, const std::string& step) {
  ListRecord* r = ListPtr(list);
  if (r->rowCount != int32_t(rows.size()))
    return step + ": count " + std::to_string(r->rowCount) + " want " + std::to_string(rows.size());
  // The total size catches bytes left over or lost between rows, which reading the rows one by one
  // need not show.
  if (GetHandleSize(r->rowText) != Total(rows))
    return step + ": row text " + std::to_string(GetHandleSize(r->rowText)) + " want " +
           std::to_string(Total(rows));
  for (size_t i = 0; i < rows.size(); ++i) {
    Str255 t;
    ListGetRowText(list, int32_t(i), t);
    if (std::string(reinterpret_cast<char*>(t + 1), t[0]) != rows[i].text)
      return step + ": text of row " + std::to_string(i);
    const ModelRow& m = rows[i];
    // In the order of the selectors below: the check value as stored, the data (0 without
    // kRowHasData), and the flag bits as 0 or 1.
    int32_t want[] = {m.attribute & kRowCheckMask, (m.attribute & kRowHeader) ? 1 : 0,
                      (m.attribute & kRowNoMove) ? 1 : 0, (m.attribute & kRowNoCheck) ? 1 : 0,
                      (m.attribute & kRowHasData) ? m.data : 0, (m.attribute & kRowStyled) ? 1 : 0,
                      (m.attribute & kRowDisabled) ? 1 : 0};
    const int16_t selectors[] = {2, 3, 4, 5, 12, 15, 17};
    for (int s = 0; s < 7; ++s)
      if (ListGetRowFlag(list, int32_t(i), selectors[s]) != want[s])
        return step + ": selector " + std::to_string(selectors[s]) + " of row " + std::to_string(i);
  }
  return "";
}

// Runs the steps of the bytes on a fresh list keeping rows with data (texts up to 250).
inline std::string Run(const uint8_t* data, size_t size) {
  ResetFakeListWindow();
  Rect bounds{0, 0, 200, 144};
  ListHandle list = ListNew(nullptr, &bounds, 0, 0, 12, 0, kListBarInside, false);
  if (!list) return "no list";
  ListSetAdd(ListPtr(list)->options, kListKeepsRows);
  ListSetAdd(ListPtr(list)->options, kListRowData);
  std::vector<ModelRow> rows;
  std::string failure;
  size_t at = 0;
  // Past the end it gives 0, so a step cut short still runs to its end: the single byte 2 sets the
  // text of row -8 to an empty string.
  auto next = [&]() -> uint8_t { return at < size ? data[at++] : 0; };
  int stepNumber = 0;
  while (at < size && failure.empty()) {
    uint8_t op = next() % 5;
    int32_t n = int32_t(rows.size());
    int32_t a = int32_t(next()) - 8;  // a few negative and past-the-end rows
    uint8_t b = next();
    std::string step = "step " + std::to_string(stepNumber++) + " op " + std::to_string(op);
    switch (op) {
      case 0: {
        int32_t count = b % 60;
        // New rows are empty and take 2 bytes each. With 32700 bytes in use 33 rows fit (32766)
        // and 34 do not (32768).
        bool fits = Total(rows) + 2 * count <= kListRowTextLimit;
        if (!fits) ++Refusals();
        bool ok = ListAddRows(list, a, count);
        if (ok != fits) failure = step + ": add result";
        if (!ok && count > 0 && MemLastError() != memFullErr) failure = step + ": add error";
        if (ok) {
          // A negative row or one past the end appends; otherwise the new rows go before row a.
          int32_t before = a < 0 || a > n ? n : a;
          rows.insert(rows.begin() + before, size_t(count), ModelRow{});
        }
        break;
      }
      case 1: {
        // From -1 to 18, so that "all rows" and "no rows" both come up.
        int32_t count = int32_t(b % 20) - 1;
        ListDeleteRows(list, a, count);
        if (a >= 0 && a < n) {
          // A negative count, or one that reaches the number of rows, clears the list wherever a
          // lies. Of 5 rows, count 5 at row 3 removes all five, while count 4 there removes only
          // rows 3 and 4.
          if (count < 0 || count >= n) rows.clear();
          else rows.erase(rows.begin() + a, rows.begin() + (a + count > n ? n : a + count));
        }
        break;
      }
      case 2: {
        uint8_t length = next();
        Str255 t;
        t[0] = length;
        for (int i = 1; i <= length; ++i) t[i] = uint8_t('a' + (i + b) % 26);
        ListSetRowText(list, a, t);
        if (a >= 0 && a < n) {
          ModelRow changed = rows[size_t(a)];
          // Texts longer than 250 bytes are cut, not refused.
          changed.text.assign(reinterpret_cast<char*>(t + 1), length > 250 ? 250 : length);
          // The new total swaps the row's old size for its new one; when that passes the limit the
          // row keeps its old text.
          if (Total(rows) - rows[size_t(a)].Bytes() + changed.Bytes() <= kListRowTextLimit)
            rows[size_t(a)] = changed;
          else
            ++Refusals();
        }
        break;
      }
      case 3: {
        // Selector 12, the data, is left to step 4 because it changes the size of the row.
        const int16_t selectors[] = {2, 3, 4, 5, 15, 17};
        int16_t selector = selectors[b % 6];
        int32_t value = next() % 5;
        ListSetRowFlag(list, a, selector, value);
        if (a >= 0 && a < n) {
          ModelRow& m = rows[size_t(a)];
          if (selector == 2) {
            // A row with kRowNoCheck keeps the check value it has; on others 1 to 3 are stored and
            // 0 or 4 clear it.
            if (!(m.attribute & kRowNoCheck))
              m.attribute = uint8_t((m.attribute & ~kRowCheckMask) | (value >= 1 && value <= 3 ? value : 0));
          } else {
            uint8_t bit = selector == 3 ? kRowHeader : selector == 4 ? kRowNoMove : selector == 5 ? kRowNoCheck
                        : selector == 15 ? kRowStyled : kRowDisabled;
            // Only the value 1 sets a flag; 2 to 4 clear it just as 0 does.
            m.attribute = value == 1 ? uint8_t(m.attribute | bit) : uint8_t(m.attribute & ~bit);
          }
        }
        break;
      }
      case 4: {
        // Odd b clears the data and reads no further byte. Even b gives a value that is never 0,
        // thanks to the low 7: b = 2 and a next byte of 3 make 0x02000307.
        int32_t value = (b & 1) ? 0 : int32_t(uint32_t(b) << 24 | uint32_t(next()) << 8 | 7u);
        ListSetRowFlag(list, a, kRowFlagData, value);
        if (a >= 0 && a < n) {
          ModelRow changed = rows[size_t(a)];
          if (value == 0) {
            changed.attribute = uint8_t(changed.attribute & ~kRowHasData);
            changed.data = 0;
          } else {
            changed.attribute |= kRowHasData;
            changed.data = value;
          }
          // Only a row that had no data grows, by 4 bytes; if that does not fit, its flag and data
          // stay as they were.
          if (Total(rows) - rows[size_t(a)].Bytes() + changed.Bytes() <= kListRowTextLimit)
            rows[size_t(a)] = changed;
        }
        break;
      }
    }
    if (failure.empty()) failure = Check(list, rows, step);
    // A selection never names a row past the end.
    if (failure.empty() && ListPtr(list)->selectedRow >= ListPtr(list)->rowCount)
      failure = step + ": selection past the end";
    // With the last row selected, a following delete that shortens the list has to move the
    // selection.
    if (failure.empty() && ListPtr(list)->rowCount > 0) ListSelectRow(list, ListPtr(list)->rowCount - 1, true);
  }
  ListDispose(&list);
  return failure;
}

}  // namespace list_model
