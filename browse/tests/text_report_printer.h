// The printer's side of the text report tests: pages opened on the recording port, one
// document, the errors reported; and the recording read back page by page as the strings
// drawn and where, and the lines.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "file_record.h"
#include "print_engine_state.h"
#include "print_job_services.h"
#include "tb_port_log.h"

// The printer's side: pages on the recording port, one document.
namespace {
GrafPort PagePortRecord;
bool PageIsOpen = false;
int PagesOpened = 0, PagesClosed = 0, DocumentsOpened = 0, DocumentsClosed = 0;
int16_t DriverError = 0;
std::vector<int16_t> Errors;
}  // namespace

Boolean OpenJobDocument() {
  ++DocumentsOpened;
  return true;
}
void CloseJobDocument() { ++DocumentsClosed; }
Boolean OpenJobReportPage() {
  ++PagesOpened;
  const Rect page = PrintState.pageRect;
  PageIsOpen = ML_OpenPort(&PagePortRecord, nullptr, kPrintingPortKind, &page);
  return PageIsOpen;
}
GrafPort* JobPagePort() { return PageIsOpen ? &PagePortRecord : nullptr; }
GrafPort* JobMeasurePort() { return JobPagePort(); }
void CloseJobPage() {
  ++PagesClosed;
  if (PageIsOpen) ML_ClosePort(&PagePortRecord);
  PageIsOpen = false;
}
Boolean OpenJobPage() { return false; }
int16_t JobDriverError() { return DriverError; }
void SetJobDriverError(int16_t code) { DriverError = code; }
Boolean JobAbortRequested() { return false; }
Boolean JobProgressCancelled() { return false; }
void ShowJobPage(int32_t) {}
void EndJobStatus() {}
void ReportJobError(int16_t error, const char*) { Errors.push_back(error); }
void ShowPrintMessage(int16_t) {}
void JobPrintRange(int32_t* first, int32_t* last, int16_t* copies) {
  *first = 1;
  *last = 9999;
  *copies = 1;
}
Boolean PrinterTakesPostScript() { return false; }
void EnterJobPageLock() {}
void LeaveJobPageLock() {}
Boolean OpenJobRecords(FileRecord*) { return true; }
void CloseJobRecords() {}
Boolean FirstJobRecord(unsigned char*) { return false; }
Boolean ResumeJobRecords(const unsigned char*) { return false; }
Boolean NextJobRecord(unsigned char*, int16_t*) { return false; }
int16_t BreakFieldLevel(int16_t) { return 0; }
Boolean ShowJobRecord(const unsigned char*) { return false; }

namespace {

struct Drawn {
  std::string text;
  int h, v;
};
struct Page {
  std::vector<Drawn> strings;
  std::vector<std::string> lines;  // "h1 v1 h2 v2"
  int erases = 0;                  // nothing may erase what the page drew
};

// The record split at each printing page: the strings drawn and the lines.
std::vector<Page> Pages() {
  std::vector<Page> pages;
  for (const std::string& line : tb::PortRecord()) {
    if (line.rfind("OpenPort kind 2", 0) == 0) {
      pages.emplace_back();
      continue;
    }
    if (pages.empty()) continue;
    if (line.rfind("DrawString \"", 0) == 0) {
      const size_t close = line.find("\" at ");
      Drawn d;
      d.text = line.substr(12, close - 12);
      std::sscanf(line.c_str() + close + 5, "%d %d", &d.h, &d.v);
      pages.back().strings.push_back(d);
    } else if (line.rfind("EraseRect", 0) == 0 || line.rfind("FillRect", 0) == 0) {
      ++pages.back().erases;
    } else if (line.rfind("LineTo ", 0) == 0) {
      int a, b, c, e;
      std::sscanf(line.c_str() + 7, "%d %d %d %d", &a, &b, &c, &e);
      pages.back().lines.push_back(std::to_string(a) + " " + std::to_string(b) + " " +
                                   std::to_string(c) + " " + std::to_string(e));
    }
  }
  return pages;
}

const Drawn* Find(const Page& page, const std::string& text) {
  for (const Drawn& d : page.strings)
    if (d.text == text) return &d;
  return nullptr;
}

}  // namespace
