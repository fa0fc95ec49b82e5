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
// The same over a given TEMPLATE folder (ending in a separator).
Boolean RunStartupActionIn(const std::string& templateFolder, Boolean atStartup);

// The places of the chooser's two pictures in its picture item: the first (311) at the
// item's top left, the second (312) to its right, a third of the room left between them
// and a quarter of the first's height down.
void TemplatePicturePlaces(const Rect& item, int16_t firstWidth, int16_t firstHeight,
                           int16_t secondWidth, int16_t secondHeight, Rect* first, Rect* second);

// The entry of a category folder that the list shows as name (its ".ZT3" taken off again);
// empty when there is none.
std::string TemplateEntryPath(const std::string& categoryFolder, const std::string& name);
// Copies one file to a new file at destination under the "Save A Copy" progress dialog; 0,
// or the OS error (4 when the user cancelled). A failed copy leaves no destination file.
int16_t CopyTemplateFile(const std::string& source, const std::string& destination);
// A template (a file, or a folder of files) copied to destination and the copies opened;
// a folder template makes destination, less a trailing ".ZT3", a folder (alert 4004 when it
// exists or cannot be made). Failures are shown; the number of copies opened.
int16_t CopyTemplateTo(const std::string& templatePath, const std::string& destination);
