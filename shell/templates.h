// The template chooser of New and start-up: the TEMPLATE folder's categories and
// templates, and the alerts of a failed copy.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "error_numbers.h"
#include "tb_types.h"

// 0 missing, 1 file, 2 folder.
int16_t FileEntryKind(const char* path);
// The TEMPLATE folder in the program's folder, with a trailing backslash.
std::string TemplateFolderPath();
// Adds a name (Macintosh set) in international order (IUCompString); a trailing ".ZT3" in
// any case is taken off first, and a name starting with a period is left out.
void AddTemplateName(std::vector<std::string>* list, const std::string& name);
// The templates of a category folder (entries not starting with a period), listed.
std::vector<std::string> FillTemplateList(const std::string& categoryFolder);
// The category folders (subfolders not starting with a period), listed the same way.
std::vector<std::string> TemplateCategories(const std::string& templateFolder);
// The alert of an OS error met while copying a template (1 is a silent cancel).
ErrorNumber TemplateCopyAlert(int16_t osError);
// The chooser at start-up (atStartup) or for New: false when it is not there to handle it
// (no dialog 8300, no category).
Boolean RunStartupAction(Boolean atStartup);
