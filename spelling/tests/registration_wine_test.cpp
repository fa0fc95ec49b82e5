// Under Wine: the dictionary file types registered over a registry where they never were,
// and over one where another program owns ".msp" (Windows Installer's patches use it).
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <string>

#include "front_end_fixture.h"

namespace {

using namespace front_end_test;

std::string DefaultValue(const std::string& key) {
  HKEY k = nullptr;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return "<no key>";
  char value[512] = {};
  DWORD size = sizeof value;
  const LONG read = RegQueryValueExA(k, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size);
  RegCloseKey(k);
  return read == ERROR_SUCCESS ? value : "<no value>";
}

void Forget(const char* key) { RegDeleteTreeA(HKEY_CLASSES_ROOT, key); }

constexpr const char* kOurKeys[] = {".msp", ".usp", ".mth", ".chy", "Halvard.MainDictionary", "Halvard.UserDictionary",
                                    "Halvard.Thesaurus", "Halvard.Hyphenation"};

// With none of the keys there, every extension gets its program identifier, and each of
// those its description and the library's icon. The test's driver (TESSORY_KEEP_REGISTRATION)
// removes the keys itself first and reads what was left with the registry tool.
TEST(Registration, AFreshRegistryGetsEveryType) {
  const bool forDriver = std::getenv("TESSORY_KEEP_REGISTRATION") != nullptr;
  if (!forDriver)
    for (const char* key : kOurKeys) Forget(key);
  for (const char* key : kOurKeys) ASSERT_EQ(DefaultValue(key), "<no key>") << key;
  {
    FrontEnd fe(BinFolder());
    fe.Call<void(__stdcall*)()>("UpdateRegistryForDictionary")();
  }
  const std::string icon = BinFolder() + "\\HVLNGENU.dll,-101";
  const struct {
    const char *extension, *progId, *description;
  } types[] = {{".msp", "Halvard.MainDictionary", "Halvard Main Dictionary"},
               {".usp", "Halvard.UserDictionary", "Halvard User Dictionary"},
               {".mth", "Halvard.Thesaurus", "Halvard Thesaurus"},
               {".chy", "Halvard.Hyphenation", "Halvard Hyphenation"}};
  for (const auto& t : types) {
    EXPECT_EQ(DefaultValue(t.extension), t.progId);
    EXPECT_EQ(DefaultValue(t.progId), t.description);
    EXPECT_EQ(DefaultValue(std::string(t.progId) + "\\DefaultIcon"), icon) << t.progId;
  }
  if (!forDriver)
    for (const char* key : kOurKeys) Forget(key);
}

TEST(Registration, TypesAreRegisteredAndAForeignValueStays) {
  for (const char* key : kOurKeys) Forget(key);
  HKEY k = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, ".msp", 0, nullptr, 0, KEY_WRITE, nullptr, &k, nullptr), ERROR_SUCCESS);
  RegSetValueExA(k, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>("Msi.Patch"), 10);
  RegCloseKey(k);

  const std::string dir = Scratch("installed");
  CopyInto("HVLNGENU.dll", dir);
  {
    FrontEnd fe(dir);
    fe.Call<void(__stdcall*)()>("UpdateRegistryForDictionary")();
    fe.Call<void(__stdcall*)()>("UpdateRegistryForDictionary")();  // twice changes nothing
  }
  EXPECT_EQ(DefaultValue(".msp"), "Msi.Patch");
  EXPECT_EQ(DefaultValue(".usp"), "Halvard.UserDictionary");
  EXPECT_EQ(DefaultValue(".mth"), "Halvard.Thesaurus");
  EXPECT_EQ(DefaultValue(".chy"), "Halvard.Hyphenation");
  EXPECT_EQ(DefaultValue("Halvard.MainDictionary"), "Halvard Main Dictionary");
  EXPECT_EQ(DefaultValue("Halvard.Hyphenation"), "Halvard Hyphenation");
  const std::string icon = DefaultValue("Halvard.UserDictionary\\DefaultIcon");
  EXPECT_EQ(icon, dir + "\\HVLNGENU.dll,-101");
  for (const char* key : kOurKeys) Forget(key);
}

}  // namespace
