/*
 * Tells from a printer's answer whether it begins with postscript in any case: "PostScript 2"
 * passes, "PCL" or a shorter answer fails.
 */
#include "postscript_check.h"

#include <cctype>

Boolean TechnologyIsPostScript(const char* answer, int32_t size) {
  static const char kPostScript[] = "postscript";
  if (answer == nullptr || size < kTechnologyCompareLength) return false;
  for (int i = 0; i < kTechnologyCompareLength; ++i) {
    if (answer[i] == 0) return false;
    if (std::tolower(static_cast<unsigned char>(answer[i])) != kPostScript[i]) return false;
  }
  return true;
}
