// Recording fakes of the menus' enabling routines, for the tests of the dispatcher and
// the menu set-up, which check which routine AdjustMenus calls and leave the items as
// the test set them.
#include <string>

#include "menu_enabling.h"
#include "shell_fakes.h"

namespace {
void Record(const std::string& call) { shellfakes::Calls().push_back(call); }
std::string FileText(const FileRecord* file) { return file ? "file" : "none"; }
}  // namespace

void AdjustFileMenuItems(FileRecord* file, uint8_t context) {
  Record(std::string("AdjustFileMenuItems") + " " + FileText(file) + " " +
         std::to_string(int(context)));
}
void AdjustEditMenuItems(FileRecord* file, uint8_t context) {
  Record(std::string("AdjustEditMenuItems") + " " + FileText(file) + " " +
         std::to_string(int(context)));
}
void AdjustModeMenuItems(FileRecord* file, uint8_t context) {
  Record(std::string("AdjustModeMenuItems") + " " + FileText(file) + " " +
         std::to_string(int(context)));
}
void AdjustFormatMenuItems(FileRecord* file, uint8_t context) {
  Record(std::string("AdjustFormatMenuItems") + " " + FileText(file) + " " +
         std::to_string(int(context)));
}
void AdjustScriptsMenuItems(FileRecord* file, uint8_t context) {
  Record(std::string("AdjustScriptsMenuItems") + " " + FileText(file) + " " +
         std::to_string(int(context)));
}
void AdjustWindowMenuItems(FileRecord* file, uint8_t context) {
  Record(std::string("AdjustWindowMenuItems") + " " + FileText(file) + " " +
         std::to_string(int(context)));
}
void AdjustKeyboardMenuItems(FileRecord* file, uint8_t context) {
  Record(std::string("AdjustKeyboardMenuItems") + " " + FileText(file) + " " +
         std::to_string(int(context)));
}
