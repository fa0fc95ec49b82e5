// The program-wide preferences: section "3.0 Preferences" of HALVARD.INI, read once at
// start-up into globals and written back key by key, only what changed.
#pragma once

#include <cstdint>

#include "tb_types.h"

// PreferenceFlags bits (each its own key, stored as "1" or "0").
constexpr uint16_t kPrefLockTools = 0x01;              // "Lock Tools": tools stay chosen
constexpr uint16_t kPrefRoundedButtons = 0x02;         // "Create Rounded Buttons"
constexpr uint16_t kPrefAddFieldsToLayout = 0x04;      // "Add Fields to Layout"
constexpr uint16_t kPrefPictDefault = 0x08;            // "PICT Default"
constexpr uint16_t kPrefExpand = 0x10;                 // "Expand": content scaled by dpi / 72
constexpr uint16_t kPrefShowMacAccelerators = 0x20;    // "Show Mac Accelerators"
constexpr uint16_t kHideTemplateDialogBit = 0x40;      // "Hide Template Dialog"
constexpr uint16_t kPrefDragAndDropText = 0x80;        // "Drag and Drop Text"
constexpr uint16_t kPrefHideStatusLineHelp = 0x400;    // "Hide Status Line Help"
constexpr uint16_t kDefaultPreferenceFlags = kPrefAddFieldsToLayout;

constexpr int16_t kDefaultCacheSizeK = 512;
constexpr int32_t kNetworkModuleFileMax = 64;

extern uint16_t PreferenceFlags;
// 0 save at idle time, 1 every 10 minutes, 2 every 15, 3 every 30, 4 every hour.
extern int16_t SaveIntervalCode;
// Ticks between engine flushes; 0 = flush at idle time.
extern int32_t FlushIntervalTicks;
extern int16_t CacheSizeK;
// The chosen protocol's key in "3.0 Network" (at most 31, Macintosh set; empty = none).
extern Str31 NetworkProtocol;
// The protocol the transport was loaded for at start-up.
extern Str31 NetworkProtocolAtStart;
// The transport's file: that key's value + ".NET"; empty when there is none.
extern char NetworkModuleFile[kNetworkModuleFileMax + 1];

// The values a page starts from; saving writes only what differs from them.
struct PreferencesCopy {
  uint16_t flags;
  int16_t saveIntervalCode;
  int16_t cacheSizeK;
  Str31 userName;
  Str31 networkProtocol;
};
extern PreferencesCopy SavedPreferences;
void SavePreferencesCopy();

// The start-up unit: stage 0 reads every key (other stages do nothing).
void LoadPreferences(int16_t stage);
void DefaultPreferences();
// Sets or clears bit from the key: empty keeps it, a number other than 0 or "Yes" / "Y"
// (the library's yes words, any case) sets it, anything else clears it.
void ReadPreferenceFlag(uint16_t keyString, uint16_t bit);
void SetFlushInterval();
// Writes each changed flag, "Save Changes", "Cache Size", "User Name" and "Network
// Protocol", then shows or hides the menus' full shortcuts.
void SavePreferences();

// "Save Changes" minutes as the interval code, and the code as minutes.
int16_t SaveIntervalCodeOfMinutes(int32_t minutes);
int32_t MinutesOfSaveIntervalCode(int16_t code);
int32_t FlushTicksOfSaveIntervalCode(int16_t code);

// The Memory page's interval pop-up (menu 10003): items 1-4 are codes 1-4; idle time (0)
// shows the first.
inline int16_t SaveIntervalItem(int16_t code) { return code >= 1 && code <= 4 ? code : 1; }

// The modem's settings (C strings of the Windows set).
struct ModemSettings {
  char setup[41];
  char prefix[41];
  char hangup[41];
  int16_t speed;
  char port[9];
};
// The Modem page's speed pop-up (menu 10004, 300 to 28800 baud): a stored speed shows the
// first item that is at least as fast, 28800 for anything faster.
constexpr int16_t kModemSpeedItems = 11;
inline constexpr int16_t kModemSpeeds[kModemSpeedItems] = {300,  600,  900,   1200,  1800, 2400,
                                                           4800, 9600, 14400, 19200, 28800};
inline int16_t ModemSpeedItem(int32_t speed) {
  for (int16_t n = 0; n < kModemSpeedItems; ++n)
    if (kModemSpeeds[n] >= speed) return int16_t(n + 1);
  return kModemSpeedItems;
}
// An entry outside the menu stores the usual 2400 baud.
inline int16_t ModemSpeedOfItem(int16_t item) {
  return item >= 1 && item <= kModemSpeedItems ? kModemSpeeds[item - 1] : kModemSpeeds[5];
}
// The port pop-up (menu 10006, "COM1" to "COM4"): the item numbered by the port's last
// character; item 1 when that is no number from 1 to 4.
constexpr int16_t kModemPortItems = 4;
inline int16_t ModemPortItem(const char* port) {
  int16_t n = 0;
  while (port != nullptr && n < 8 && port[n] != 0) ++n;
  const int digit = n ? port[n - 1] - '0' : 0;
  return digit >= 1 && digit <= kModemPortItems ? int16_t(digit) : 1;
}
// "COM" and the item number.
inline void ModemPortOfItem(int16_t item, char port[9]) {
  const char text[] = {'C', 'O', 'M', char('0' + (item >= 1 && item <= kModemPortItems ? item : 1)), 0};
  for (int i = 0; i < 5; ++i) port[i] = text[i];
}

// A dialing location: four prefixes to remove, their four replacements, the appended text
// (Str255s of at most 50 characters, Macintosh set).
constexpr int kDialingFields = 4;
constexpr int kDialingFieldMax = 50;
struct DialingLocation {
  Str255 remove[kDialingFields];
  Str255 insert[kDialingFields];
  Str255 append;
};
void LoadModemSettings(ModemSettings* settings);
void SaveModemSettings(const ModemSettings* settings);
// The modem defaults (string list 707).
void DefaultModemSettings(ModemSettings* settings);
// The current location's number (1 Home .. 4 Other; 2 with empty fields when
// "Current Location" is empty or unknown) and its fields.
int16_t LoadDialingLocation(DialingLocation* location);
// Location number's fields read, or written ("|" joins the four prefixes and the four
// replacements).
void ReadDialingLocation(int16_t number, DialingLocation* location);
void WriteDialingLocation(int16_t number, const DialingLocation* location);
// Stores number's name as "Current Location".
void SetCurrentDialingLocation(int16_t number);
// Splits a "|"-joined value into at most four fields of at most 50 characters; missing
// ones are empty.
void SplitDialingFields(const char* value, Str255 fields[kDialingFields]);
