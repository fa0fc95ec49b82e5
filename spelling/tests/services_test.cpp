// The shared services without windows: message texts and captions, property lists.
#include <gtest/gtest.h>

#include <string>

#include <algorithm>
#include <vector>

#include "hv_maker_directory.h"
#include "hv_message_format.h"
#include "hv_property_lists.h"

namespace {

// The template is read once from left to right, and a null pointer stands for an insert that was
// not given. In the last case the insert "%2" is therefore shown as it is, although a second
// insert "b" exists.
TEST(HalvardMessage, InsertsAndWhatStaysAsWritten) {
  struct Case { const char* tmpl; const char* i1; const char* i2; const char* i3; const char* shown; };
  const Case cases[] = {
    {"%1 requires a newer version of %2.  Please reinstall the %1 software.", "Tessory", "HVLNGENU", nullptr,
     "Tessory requires a newer version of HVLNGENU.  Please reinstall the Tessory software."},
    {"%1 and %2", "one", nullptr, nullptr, "one and %2"},   // a missing insert stays as written
    {"100%% %4 %x %", "a", "b", "c", "100%% %4 %x %"},        // other characters after % stay
    {"The name of the file is %s.", "x", nullptr, nullptr, "The name of the file is %s."},
    {"%3%2%1", "a", "b", "c", "cba"},
    {"%1", "%2", "b", nullptr, "%2"},                        // an insert is not searched again
  };
  for (const Case& c : cases) EXPECT_EQ(FormatHalvardMessage(c.tmpl, c.i1, c.i2, c.i3), c.shown) << c.tmpl;
}

TEST(HalvardMessage, Captions) {
  const std::string fallback = "Halvard Error";
  std::string caption44(44, 'c'), caption45(45, 'c');
  // The limit is 44 characters. A text of 44 becomes the caption, while one of 45 is not shortened
  // but gives way to the fallback.
  EXPECT_EQ(ChooseHalvardCaption(0, "", caption44.c_str(), fallback), caption44);
  EXPECT_EQ(ChooseHalvardCaption(0, "", caption45.c_str(), fallback), fallback);
  EXPECT_EQ(ChooseHalvardCaption(0, "", nullptr, fallback), fallback);
  // With a nonzero number and a first insert, the insert is preferred to the text, and it is cut
  // to the limit: 50 characters become 44.
  EXPECT_EQ(ChooseHalvardCaption(5122, std::string(50, 'i'), "text", fallback), std::string(44, 'i'));
}

// The arguments are list, window, property and value. Zero is the answer for a property that is
// absent, so the values stored here are all nonzero.
TEST(PropertyLists, SetGetRemove) {
  const auto L = PropertyList::Windows;
  EXPECT_EQ(GetListProperty(L, 10, 1), 0u);  // never set
  EXPECT_EQ(SetListProperty(L, 10, 1, 111), 1);
  EXPECT_EQ(SetListProperty(L, 10, 2, 222), 1);
  EXPECT_EQ(SetListProperty(L, 10, 1, 333), 1);  // replaces
  EXPECT_EQ(GetListProperty(L, 10, 1), 333u);
  EXPECT_EQ(GetListProperty(PropertyList::Process, 10, 1), 0u);  // lists are apart
  EXPECT_EQ(RemoveListProperty(L, 10, 3), 0u);
  EXPECT_EQ(RemoveListProperty(L, 10, 1), 333u);
  // Window 10 still holds property 2, so it is still counted.
  EXPECT_EQ(ListWindowCount(L), 1);
  EXPECT_EQ(RemoveListProperty(L, 10, 2), 222u);
  EXPECT_EQ(ListWindowCount(L), 0);  // the last property takes the window's node
  EXPECT_EQ(SetListProperty(L, 10, 2, 5), 1);
  EXPECT_EQ(ListWindowCount(L), 1);
  // The lists outlive the test, so the last property is taken out again.
  EXPECT_EQ(RemoveListProperty(L, 10, 2), 5u);
}

}  // namespace

namespace {

// A fake file system: the directories that exist.
struct FakeFolders {
  // Paths are compared exactly, so a doubled backslash or a different case counts as a folder that
  // does not exist.
  std::vector<std::string> existing;
  bool operator()(const std::string& path) const {
    return std::find(existing.begin(), existing.end(), path) != existing.end();
  }
};

// The places are tried in order: the recorded directory, then HALVARD in the Windows folder, in
// the root of its drive and beside the module. The second case has both C:\WINDOWS\HALVARD and
// C:\HALVARD, and the former wins. The choice is marked for writing only when it was found
// somewhere other than the recorded place.
TEST(FindHalvardFile, MakerDirectoryOnAFakeFileSystem) {
  struct Case {
    const char* what;
    std::string recorded, windows, module;
    std::vector<std::string> existing;
    std::string chosen;
    bool written;
  };
  const Case cases[] = {
    {"recorded and there", "D:\\MAKER", "C:\\WINDOWS", "E:\\APP", {"D:\\MAKER", "C:\\WINDOWS\\HALVARD"}, "D:\\MAKER", false},
    {"recorded but gone: the Windows folder's", "D:\\GONE", "C:\\WINDOWS", "E:\\APP", {"C:\\WINDOWS\\HALVARD", "C:\\HALVARD"},
     "C:\\WINDOWS\\HALVARD", true},
    {"the drive's root", "", "D:\\WIN", "E:\\APP", {"D:\\HALVARD", "E:\\APP\\HALVARD"}, "D:\\HALVARD", true},
    {"no drive letter: drive C", "", "\\\\server\\win", "", {"C:\\HALVARD"}, "C:\\HALVARD", true},
    {"the module's folder", "", "C:\\WINDOWS", "E:\\APP\\", {"E:\\APP\\HALVARD"}, "E:\\APP\\HALVARD", true},
    {"nothing: ask", "", "C:\\WINDOWS", "E:\\APP", {}, "", false},
  };
  for (const Case& c : cases) {
    MakerDirectoryChoice got = ChooseMakerDirectory(c.recorded, c.windows, c.module, FakeFolders{c.existing});
    EXPECT_EQ(got.directory, c.chosen) << c.what;
    EXPECT_EQ(got.writeToIni, c.written) << c.what;
  }
  // The fallback is the root of the Windows folder's drive, or drive C when the path has no drive
  // letter, as with a network path.
  EXPECT_EQ(MakerDirectoryFallback("D:\\WIN"), "D:\\");
  EXPECT_EQ(MakerDirectoryFallback("\\\\server\\win"), "C:\\");
}

}  // namespace
