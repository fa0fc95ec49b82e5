// The built resource library under Windows: its string table through LoadStringA,
// its string lists through the resource functions, and the list class export.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "spot_checks.h"
#include "strings_expected.h"

namespace {

// The static local is set on the first call and kept for the whole run, so the tests here share
// one module handle. A failed load is kept as null and not tried again.
HMODULE Library() {
  static HMODULE module = LoadLibraryA("ZTRSRC.dll");
  return module;
}

std::string LoadText(UINT id) {
  char buffer[1024];
  // The count leaves out the terminator and is 0 when the id has no text, so an absent string
  // comes back as an empty one.
  int n = LoadStringA(Library(), id, buffer, sizeof buffer);
  return std::string(buffer, n > 0 ? n : 0);
}

// The raw bytes of a STR_ list, empty when the list is missing.
std::string ListBytes(uint16_t id) {
  HRSRC found = FindResourceExA(Library(), "STR_", MAKEINTRESOURCEA(id),
                                MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
  if (!found) return {};
  HGLOBAL loaded = LoadResource(Library(), found);
  const char* data = static_cast<const char*>(LockResource(loaded));
  // The length has to come from the resource, since the bytes may hold zeros: a count below 256
  // already has a zero high byte, and building from the pointer alone would stop there.
  return std::string(data, SizeofResource(Library(), found));
}

TEST(ResourceLibrary, Loads) { ASSERT_NE(Library(), nullptr); }

TEST(ResourceLibrary, EveryStringTableTextLoads) {
  for (const auto& s : kExpectedStrings) EXPECT_EQ(LoadText(s.id), s.text) << "string " << s.id;
  for (const auto& s : kSpotStrings) EXPECT_EQ(LoadText(s.id), s.text) << "string " << s.id;
}

TEST(ResourceLibrary, AbsentStringIdsLoadNothing) {
  for (uint16_t id : kAbsentStringIds) {
    char buffer[64] = "x";
    EXPECT_EQ(LoadStringA(Library(), id, buffer, sizeof buffer), 0) << "string " << id;
  }
}

TEST(ResourceLibrary, EveryListIsStoredAsItsItems) {
  // This pointer runs on through all the lists and is not reset, so the item table must follow the
  // order of kExpectedLists, with items numbered from 1 within each list.
  const ExpectedListItem* item = kExpectedListItems;
  for (const auto& list : kExpectedLists) {
    std::string expected;
    expected += static_cast<char>(list.count & 0xFF);  // count word, low byte first
    expected += static_cast<char>(list.count >> 8);
    for (int i = 1; i <= list.count; ++i, ++item) {
      ASSERT_EQ(item->list, list.list);
      ASSERT_EQ(item->item, i);
      // Each item is a length byte and then its text. Two items "ab" and "c" give the bytes 2, 0,
      // 2, 'a', 'b', 1, 'c'.
      expected += static_cast<char>(item->length);
      expected.append(item->stored, item->length);
    }
    EXPECT_EQ(ListBytes(list.list), expected) << "STR_ " << list.list;
  }
  // Catches items left over in the table that belong to no expected list.
  EXPECT_EQ(item, std::end(kExpectedListItems));
}

TEST(ResourceLibrary, ListCountsAndTexts) {
  for (const auto& c : kSpotCounts) {
    std::string bytes = ListBytes(c.list);
    ASSERT_GE(bytes.size(), 2u) << "STR_ " << c.list;
    // The uint8_t casts keep bytes of 0x80 and above from turning negative. Bytes 0x2C, 0x01 give
    // 0x2C | 0x100 = 300.
    EXPECT_EQ(uint8_t(bytes[0]) | uint8_t(bytes[1]) << 8, c.count) << "STR_ " << c.list;
  }
  for (const auto& s : kSpotItems) {
    std::string bytes = ListBytes(s.list);
    size_t at = 2;
    // Starts after the count word and steps over one length byte and its text per item. To reach
    // item 3 behind texts of 2 and 1 bytes, it goes 2, 5, 7. The bound ends the walk if the list
    // is too short, and the assertion below then fails.
    for (int i = 1; i < s.item && at < bytes.size(); ++i) at += 1 + uint8_t(bytes[at]);
    ASSERT_LT(at, bytes.size()) << "STR_ " << s.list << " item " << s.item;
    EXPECT_EQ(bytes.substr(at + 1, uint8_t(bytes[at])), s.stored)
        << "STR_ " << s.list << " item " << s.item;
  }
}

using RegisterListClassProc = WORD(WINAPI*)(WNDPROC);

UINT g_created = 0;
LRESULT CALLBACK ListProc(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_CREATE) ++g_created;
  return DefWindowProcA(window, message, w, l);
}

TEST(ResourceLibrary, ListClassRegistersOnceAndMakesWindows) {
  auto registerListClass = reinterpret_cast<RegisterListClassProc>(
      reinterpret_cast<void*>(GetProcAddress(Library(), "_RegisterListClass@4")));
  ASSERT_NE(registerListClass, nullptr);

  WORD atom = registerListClass(ListProc);
  ASSERT_NE(atom, 0);
  // Cleared so that the error read below can only come from the second registration.
  SetLastError(0);
  EXPECT_EQ(registerListClass(ListProc), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));

  WNDCLASSA info{};
  ASSERT_TRUE(GetClassInfoA(Library(), "ZT3List", &info));
  EXPECT_EQ(info.style, UINT(CS_GLOBALCLASS | CS_OWNDC | CS_DBLCLKS));
  EXPECT_EQ(info.hInstance, Library());
  EXPECT_EQ(info.hCursor, nullptr);
  EXPECT_NE(info.hIcon, nullptr);
  // A class background may be a system colour index plus one instead of a real brush handle.
  EXPECT_EQ(info.hbrBackground, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
  EXPECT_EQ(info.lpszMenuName, nullptr);

  // A global class: any module of the process names it by its text.
  HWND window = CreateWindowA("ZT3List", "", 0, 0, 0, 50, 50, HWND_MESSAGE, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(window, nullptr) << GetLastError();
  // Shows that the procedure passed at registration is the one the new window runs.
  EXPECT_EQ(g_created, 1u);
  EXPECT_EQ(GetClassLongA(window, GCW_ATOM), atom);
  DestroyWindow(window);
}

}  // namespace
