/*
 * Fills a message template in one pass from left to right and picks the caption by the first rule
 * that applies, keeping no state between calls.
 */
#include "hv_message_format.h"

#include <cstring>

std::string FormatHalvardMessage(const char* messageTemplate, const char* insert1, const char* insert2,
                                 const char* insert3) {
  std::string out;
  if (!messageTemplate) return out;
  const char* inserts[3] = {insert1, insert2, insert3};
  for (const char* p = messageTemplate; *p; ++p) {
    // Inserts are not scanned again, so a "%2" inside insert1 stays as text. "%%1" with insert "A"
    // gives "%A".
    if (p[0] == '%' && p[1] >= '1' && p[1] <= '3' && inserts[p[1] - '1']) {
      out += inserts[p[1] - '1'];
      ++p;
      continue;
    }
    out += *p;
  }
  return out;
}

std::string ChooseHalvardCaption(unsigned captionId, const std::string& captionIdText, const char* captionText,
                                 const std::string& defaultCaption) {
  if (captionId != 0) return captionIdText.substr(0, kCaptionIdLimit);
  if (captionText && std::strlen(captionText) < static_cast<size_t>(kCaptionTextLimit)) return captionText;
  return defaultCaption;
}
