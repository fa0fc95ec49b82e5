/*
 * Checks that resource libraries are named, not given as paths, and are looked for beside the
 * program.
 */
#include <gtest/gtest.h>

#include <string>

#include "sys_program_folder.h"
#include "sys_resource_library.h"

TEST(ResourceLibrary, NamesOnlyNeverPaths) {
  // "C:ZTRSRC" has no slash; the colon alone must get it refused.
  const char* refused[] = {"", "..\\ZTRSRC", "../ZTRSRC", "sub/ZTRSRC", "C:ZTRSRC"};
  for (const char* name : refused) {
    EXPECT_EQ(ProgramFilePath(name, ".dll"), "") << name;
    EXPECT_EQ(OpenResourceLibrary(name), nullptr) << name;
  }
  EXPECT_EQ(OpenResourceLibrary(nullptr), nullptr);
}

TEST(ResourceLibrary, MissingLibraryIsNil) {
  // A well-formed name, so the failure comes from loading, not from the name check.
  EXPECT_EQ(OpenResourceLibrary("NOSUCHLIBRARY"), nullptr);
  CloseResourceLibrary(nullptr);
}

TEST(ResourceLibrary, LooksInTheProgramFolder) {
  std::string folder = ProgramFolder();
  ASSERT_FALSE(folder.empty());
  char last = folder.back();
  EXPECT_TRUE(last == '/' || last == '\\');
  EXPECT_EQ(ProgramFilePath("ZTRSRC", ".res"), folder + "ZTRSRC.res");
}
