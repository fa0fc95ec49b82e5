// Dial Phone: a number stored with the step or taken from a field, its letters made keypad
// digits and, when asked, rewritten by the current location's dialing preferences; dialled
// through a Hayes modem on a serial port, which hangs up after a countdown.
#pragma once

#include <string>

#include "error_numbers.h"
#include "tb_types.h"

struct DialingLocation;
struct FileRecord;

// Hyphens, parentheses and spaces dropped, letters made keypad digits (Q and Z stay); the
// control characters that would end the modem's command line are dropped too.
std::string NormalizePhoneNumber(const std::string& text);
// The first matching pair of the location (longest remove text first, a later pair before
// an earlier one of the same length) replaces the number's front; then the append text.
// At most 255 characters.
std::string ApplyDialingPreferences(const std::string& number, const DialingLocation& location);

// DLG 5502 over the step's 274-byte block: the field or number choice, the number and the
// dialing preferences' check box. False on Cancel (then, while a script runs, *error is 1).
Boolean SpecifyDialPhone(ErrorNumber* error, Handle data, FileRecord* file);

ErrorNumber DialPhoneStep(FileRecord* file);  // 65
