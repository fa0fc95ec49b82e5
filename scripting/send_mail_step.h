// Send Mail: To, CC, Subject and Message from stored texts or fields, the step's file
// attached, handed to the mail system WIN.INI names.
#pragma once

#include <string>
#include <vector>

#include "error_numbers.h"

struct FileRecord;

// Recipient lists are separated by ";": 0 for an empty text, else 1 and one for every ";"
// that is not the last byte; the addresses themselves skip ";", spaces and tabs before them.
int32_t CountAddresses(const std::string& text);
std::vector<std::string> SplitAddresses(const std::string& text);

ErrorNumber SendMailStep(FileRecord* file);  // 63
