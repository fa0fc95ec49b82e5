// A command-line front of the exchange code for the tests that judge it with outside
// tools (Python's codecs and csv, Gnumeric, LibreOffice).
//   detect FILE                        the type code DetectFileType gives
//   read TYPE CHARSET FILE             "fields records", then one line per value:
//                                      record field repetition hex-of-bytes
//   write TYPE CHARSET IN OUT          IN: a line of tab-separated hex names, then one line
//                                      per record of tab-separated cells; a cell is hex
//                                      repetitions joined by '.', "n:" before a number
//   export-charset CHARSET             hex of the 256 bytes converted for an export
//   import-charset CHARSET FILE        hex of the characters the reader delivers
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "delimited_text.h"
#include "exchange_fakes.h"
#include "exchange_reader.h"
#include "exchange_separators.h"
#include "exchange_test_files.h"
#include "export_buffer.h"
#include "file_paths.h"
#include "file_type_detection.h"

using namespace exchangetest;

namespace {

OSType TypeOf(const char* s) {
  std::string t(s);
  t.resize(4, ' ');
  return MakeResType(t[0], t[1], t[2], t[3]);
}

std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

std::string Unhex(const std::string& hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) out += char(std::stoi(hex.substr(i, 2), nullptr, 16));
  return out;
}

std::vector<std::string> Split(const std::string& s, char c) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(s);
  while (std::getline(in, part, c)) parts.push_back(part);
  if (!s.empty() && s.back() == c) parts.emplace_back();
  return parts;
}

uint8_t gPoint[50] = {49, 0, ',', ',', '.'};

int Write(OSType type, uint8_t charset, const char* inPath, const char* outPath) {
  std::ifstream in(inPath);
  std::string line;
  std::getline(in, line);
  std::vector<std::string> names;
  for (const std::string& h : Split(line, '\t')) names.push_back(Unhex(h));
  std::vector<Str255> nameTexts(names.size());
  std::vector<ConstStr255Param> pointers;
  for (size_t i = 0; i < names.size(); ++i) {
    nameTexts[i][0] = uint8_t(names[i].size() > 255 ? 255 : names[i].size());
    std::memcpy(nameTexts[i] + 1, names[i].data(), nameTexts[i][0]);
    pointers.push_back(nameTexts[i]);
  }
  ResetSeparators();
  ExportCharacterSet = charset;
  BeginExport(outPath);
  WriteDelimitedHeader(type, pointers.data(), int16_t(pointers.size()));
  while (std::getline(in, line)) {
    auto cells = Split(line, '\t');
    for (size_t f = 0; f < cells.size(); ++f) {
      std::string cell = cells[f];
      bool number = cell.rfind("n:", 0) == 0;
      if (number) cell = cell.substr(2);
      if (f > 0) WriteDelimitedFieldSeparator(type);
      WriteDelimitedBeginValue(type);
      DelimitedEntry entry{number, false, gPoint};
      auto reps = Split(cell, '.');
      if (reps.empty()) reps.emplace_back();
      for (size_t r = 0; r < reps.size(); ++r) {
        if (r > 0) WriteDelimitedRepetitionSeparator(type);
        std::string v = Unhex(reps[r]);
        ExportConvertCharset(v.data(), int32_t(v.size()));
        WriteDelimitedValue(type, reinterpret_cast<const uint8_t*>(v.data()), int32_t(v.size()), entry);
      }
      WriteDelimitedEndValue(type);
    }
    WriteDelimitedEndRecord(type);
  }
  FinishExport(outPath);
  return 0;
}

int ImportCharset(uint8_t charset, const char* path) {
  FileSpec spec;
  fakes::LocalSpec(path, spec);
  ImportCharacterSet = charset;
  if (OpenExchangeReader(spec) != noErr) return 2;
  std::string chars;
  for (;;) {
    ReaderNextChar();
    if (CurrentReader.endOfFile) break;
    chars += char(CurrentReader.current);
  }
  CloseExchangeReader();
  std::printf("%s\n", Hex(chars).c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string command = argc > 1 ? argv[1] : "";
  if (command == "detect" && argc == 3) {
    FileSpec spec;
    fakes::LocalSpec(argv[2], spec);
    OSType t = DetectFileType(spec);
    std::printf("%c%c%c%c\n", char(t >> 24), char(t >> 16), char(t >> 8), char(t));
    return 0;
  }
  if (command == "read" && argc == 5) {
    Import in = ReadAll(argv[4], TypeOf(argv[2]), uint8_t(std::atoi(argv[3])));
    if (!in.opened) return 2;
    std::printf("%d %d\n", int(in.fields), int(in.records));
    for (const Value& v : in.values)
      std::printf("%d %d %d %s\n", int(v.record), int(v.field), int(v.repetition), Hex(v.text).c_str());
    return 0;
  }
  if (command == "write" && argc == 6) return Write(TypeOf(argv[2]), uint8_t(std::atoi(argv[3])), argv[4], argv[5]);
  if (command == "export-charset" && argc == 3) {
    ExportCharacterSet = uint8_t(std::atoi(argv[2]));
    std::string all(256, 0);
    for (int i = 0; i < 256; ++i) all[size_t(i)] = char(i);
    ExportConvertCharset(all.data(), 256);
    std::printf("%s\n", Hex(all).c_str());
    return 0;
  }
  if (command == "import-charset" && argc == 4) return ImportCharset(uint8_t(std::atoi(argv[2])), argv[3]);
  std::fprintf(stderr, "usage: see the head of exchange_file_tool.cpp\n");
  return 1;
}
