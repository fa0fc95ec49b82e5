// The template chooser's lists and alerts, and its absence from the runtime library.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fakes.h"
#include "templates.h"

namespace fs = std::filesystem;

TEST(Templates, NamesAreListedWithoutTheirEndingInInternationalOrder) {
  const fs::path folder = fs::temp_directory_path() / ("tessory_templates_" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder / "Business" / "Invoices");
  fs::create_directories(folder / ".cache");
  fs::create_directories(folder / "home");
  for (const char* name : {"ABC.zt3", "abd.ZT3", ".hidden", "Zebra.Zt3", "able", "Aardvark.zt3x"})
    std::ofstream(folder / "Business" / name) << "x";
  EXPECT_EQ(FillTemplateList((folder / "Business").string() + "/"),
            (std::vector<std::string>{"Aardvark.zt3x", "ABC", "abd", "able", "Invoices", "Zebra"}));
  EXPECT_EQ(TemplateCategories(folder.string() + "/"), (std::vector<std::string>{"Business", "home"}));
  EXPECT_EQ(FileEntryKind((folder / "Business" / "ABC.zt3").string().c_str()), 1);
  EXPECT_EQ(FileEntryKind((folder / "Business").string().c_str()), 2);
  EXPECT_EQ(FileEntryKind((folder / "missing").string().c_str()), 0);
  fs::remove_all(folder);
}

TEST(Templates, CopyErrorsAndTheirAlerts) {
  const std::pair<int16_t, ErrorNumber> cases[] = {
      {-1073, 803}, {-49, 803},  {-54, 803},   {-42, 814}, {-121, 814}, {5, 801},
      {-1074, 812}, {3, 812},    {2, 805},     {-46, 4003}, {-5010, 4003}, {-1, 807},
      {1, 800},     {-34, 800},  {-35, 100},   {-43, 100}, {4, 1},      {-999, 802}, {0, 802}};
  for (const auto& [os, alert] : cases) EXPECT_EQ(TemplateCopyAlert(os), alert) << os;
}

TEST(Templates, WithoutTheDialogTheStartIsNotHandled) {
  fakes::Reset();
  fakes::SetDialogAvailable(false);
  EXPECT_FALSE(RunStartupAction(1));
  EXPECT_EQ(fakes::Log().front(), "GetNewDialog 8300 0");
  fakes::SetDialogAvailable(true);
}
