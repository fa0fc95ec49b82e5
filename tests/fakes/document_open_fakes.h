// Control of the fakes of fake_document_services.cpp: the answers of the fakes that decide,
// the step at which a test fails an open, and the file a conversion yields.
#pragma once

#include <cstdint>
#include <string>

namespace openfakes {
// Clears the answers (every Boolean answer true, LocateFileHost false) and the step.
void Reset();
bool& Answer(const std::string& name);
int16_t& FailAt();
// The path ConversionDialog answers with (the converted file).
std::string& ConvertedSpecPath();
}  // namespace openfakes
