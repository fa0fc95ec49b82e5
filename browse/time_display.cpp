// Times: read with the value's file's formats; the shown components absorb the hidden ones
// before them, so a format of minutes alone shows the minutes of the whole time.
#include <string>

#include "display_formats.h"
#include "display_text.h"
#include "intl_formats.h"
#include "text_values.h"

namespace {
constexpr int32_t kSecondsPerDay = 86400;
}

void FormatTimeText(FileRecord* valueFile, FileRecord* displayFile, StringPtr text,
                    const TimeFormat* format, Boolean findMode) {
  // Handled before any parsing, so text that is no valid time also takes this way out.
  if (format->flags & kTimeAsEntered) {
    XlatTextBetweenFiles(valueFile, displayFile, text, kTimeValue, findMode);
    return;
  }
  int32_t seconds = 0;
  // Text that does not parse returns here before anything is stored as the result.
  if (!TimeTextToSeconds(text, &seconds, display::FormatsOf(valueFile))) return;
  const bool twentyFour = (format->flags & kTimeTwentyFourHour) != 0;
  bool negative = false;
  // The 12-hour clock shows a time of day, so whole days drop out: 90000 seconds become 3600. The
  // remainder keeps the sign in C++, so -3600 needs a day added and shows as 11 in the evening.
  if (!twentyFour) {
    seconds %= kSecondsPerDay;
    if (seconds < 0) seconds += kSecondsPerDay;
  } else if (seconds < 0) {
    // The sign is set aside so the divisions below work on a positive amount; the minus is put
    // back once the parts are joined.
    negative = true;
    seconds = -seconds;
  }
  int32_t hours = seconds / 3600, minutes = seconds / 60 % 60, secs = seconds % 60;
  const bool afternoon = hours >= 12;

  const bool showHours = format->flags & kTimeHours;
  const bool showMinutes = format->flags & kTimeMinutes;
  const bool showSeconds = format->flags & kTimeSeconds;
  const char separator = char(format->separator & 0xFF);
  std::string s;
  auto join = [&](const std::string& part) {
    if (!s.empty() && separator != 0) s += separator;
    s += part;
  };
  if (showHours) {
    int32_t shown = hours;
    if (!twentyFour) {
      // Hour 13 shows as 1, while hours 0 and 12 both reach 0 here and show as 12.
      if (afternoon) shown -= 12;
      if (shown == 0) shown = 12;
    }
    join(display::Padded(shown, format->hourLead));
  }
  if (showMinutes) {
    if (showHours) join(display::Padded(minutes, format->minuteLead));
    else join(display::Padded(hours * 60 + minutes, format->minuteLead));
  }
  // For 3725 seconds (1:02:05) this part is 5 after minutes, 125 after hours alone and 3725 when
  // shown alone.
  if (showSeconds) {
    if (showMinutes) join(display::Padded(secs, format->minuteLead));
    else if (showHours) join(display::Padded(minutes * 60 + secs, format->minuteLead));
    else join(display::Padded(seconds, format->minuteLead));
  }
  // Inserted before the suffix is added, so a suffix that goes first stands ahead of the minus.
  if (negative) s.insert(0, 1, '-');

  if (twentyFour) {
    std::string suffix = display::Counted(format->twentyFourText, 9);
    s = (format->flags & kTimeSuffixFirst) ? suffix + s : s + suffix;
  } else {
    std::string suffix = display::Counted(afternoon ? format->eveningText : format->morningText, 7);
    s = (format->flags & kTimeAmPmFirst) ? suffix + s : s + suffix;
  }
  display::Store(s, text);
}
