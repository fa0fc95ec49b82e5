// Every string list and string-table text of the built library, read through the
// toolbox layer the way the program reads them (the DLL in Windows, the same
// script's .res file natively).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "sys_resource_library.h"
#include "spot_checks.h"
#include "strings_expected.h"
#include "toolbox.h"

namespace {

// Opened on the first call and shared by the tests in this file; the result is kept even if it is
// null.
void* Library() {
  static void* instance = OpenResourceLibrary("ZTRSRC");
  return instance;
}

std::string Item(int16_t list, int16_t item) {
  Str255 text;
  // The junk fill makes an untouched buffer visible: its length byte would be 0xEE, giving a
  // 238-character string, so a call that writes nothing cannot pass for one that returns an empty
  // item.
  std::memset(text, 0xEE, sizeof text);
  ML_GetIndString(Library(), text, list, item, "STR_");
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

// The Macintosh-set form of the few non-ASCII characters the spot checks use.
std::string ToMac(const std::string& stored) {
  // Bytes other than the three below pass through unchanged, so a spot text with another non-ASCII
  // character needs its own case here.
  std::string out = stored;
  for (char& c : out) {
    switch (static_cast<unsigned char>(c)) {
      case 0xBB:
        c = static_cast<char>(0xC8);
        break;  // right guillemet
      case 0xE4:
        c = static_cast<char>(0x8A);
        break;  // a-umlaut
      case 0xA0:
        c = static_cast<char>(0xCA);
        break;  // no-break space
    }
  }
  return out;
}

TEST(ResourceLibraryThroughToolbox, Opens) {
  ASSERT_NE(Library(), nullptr);
  EXPECT_TRUE(SetZTToolsResourceInstance(Library()));
}

TEST(ResourceLibraryThroughToolbox, EveryListItem) {
  for (const auto& e : kExpectedListItems) {
    // One length serves both the stored and the Macintosh form, as the conversion swaps byte for
    // byte.
    EXPECT_EQ(Item(e.list, e.item), std::string(e.mac, e.length))
        << "STR_ " << e.list << " item " << e.item;
  }
}

TEST(ResourceLibraryThroughToolbox, EveryListHasItsCount) {
  for (const auto& list : kExpectedLists) {
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    ASSERT_TRUE(ML_FindResourceBytes(Library(), "STR_", 0, list.list, &data, &size))
        << "STR_ " << list.list;
    // Both bytes of the count word must exist before they are read on the next line.
    ASSERT_GE(size, 2u);
    EXPECT_EQ(data[0] | data[1] << 8, list.count) << "STR_ " << list.list;
    // Items are numbered from 1, so 0 and count + 1 are the nearest numbers outside the list. Both
    // must give an empty text, which after the junk fill in Item means that a zero length was
    // really written.
    EXPECT_EQ(Item(list.list, 0), "");
    EXPECT_EQ(Item(list.list, static_cast<int16_t>(list.count + 1)), "") << "STR_ " << list.list;
  }
}

TEST(ResourceLibraryThroughToolbox, HandCopiedTexts) {
  for (const auto& c : kSpotCounts) {
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    ASSERT_TRUE(ML_FindResourceBytes(Library(), "STR_", 0, c.list, &data, &size));
    EXPECT_EQ(data[0] | data[1] << 8, c.count) << "STR_ " << c.list;
  }
  for (const auto& s : kSpotItems)
    EXPECT_EQ(Item(s.list, s.item), ToMac(s.stored)) << "STR_ " << s.list << " item " << s.item;
}

TEST(ResourceLibraryThroughToolbox, EveryStringTableText) {
  char buffer[1024];
  for (const auto& s : kExpectedStrings) {
    int32_t n = ML_LoadString(Library(), s.id, buffer, sizeof buffer);
    // The returned count sets the length. The buffer is reused between strings, and a count of 0
    // or less yields an empty text instead of the previous one.
    EXPECT_EQ(std::string(buffer, n > 0 ? n : 0), s.text) << "string " << s.id;
  }
  for (const auto& s : kSpotStrings) {
    int32_t n = ML_LoadString(Library(), s.id, buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer, n > 0 ? n : 0), s.text) << "string " << s.id;
  }
  for (uint16_t id : kAbsentStringIds)
    EXPECT_EQ(ML_LoadString(Library(), id, buffer, sizeof buffer), 0) << "string " << id;
}

}  // namespace
