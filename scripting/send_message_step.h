// Send Message: the shell opens or prints a document, or starts a program with a command
// line, named by the step's file, a typed text or a field's value.
#pragma once

#include <string>

#include "error_numbers.h"

struct FileRecord;

// A command line split as the step hands it to the shell: the program (the quoted part
// without its quotes, or up to the first space or control character outside quotes), the
// parameters after that character, and the program's folder ("." when it names none).
struct ShellCommand {
  std::string program, parameters, directory;
};
ShellCommand SplitShellCommand(const std::string& command);

ErrorNumber SendMessageStep(FileRecord* file);  // 57
