// The type list, the translators' extensions, the separators and the file-error reports.
#include <gtest/gtest.h>

#include <cstring>

#include "error_alerts.h"
#include "exchange_fakes.h"
#include "exchange_separators.h"
#include "fakes.h"
#include "file_errors.h"
#include "import_types.h"

namespace {

// Builds one translator record: the four type bytes, then a seven-byte entry per extension, made
// of a length byte and the characters, zero-padded. {"DBF"} gives 4 + 7 = 11 bytes, the entry
// being 3, D, B, F, 0, 0, 0. The type needs at least four characters, and an extension at most
// six, or the copy runs past the entry.
std::vector<uint8_t> Translator(const char* type, std::initializer_list<const char*> extensions) {
  std::vector<uint8_t> r(type, type + 4);
  for (const char* e : extensions) {
    uint8_t entry[7] = {};
    entry[0] = uint8_t(std::strlen(e));
    std::memcpy(entry + 1, e, entry[0]);
    r.insert(r.end(), entry, entry + 7);
  }
  return r;
}

// Unpacks from the high byte down, so trailing spaces stay and "DBF " must be compared with its
// space.
std::string Code(OSType t) {
  return {char(t >> 24), char(t >> 16), char(t >> 8), char(t)};
}

TEST(ImportTypes, ListOrderWithTranslatorsBehindTheBuiltIns) {
  // The nine built-in types take indexes 0 to 8, so these two land at 9 and 10 in the order given
  // here.
  fakes::SetTranslators({Translator("PLKS", {"PLX", "PLK"}), Translator("DBF ", {"DBF"})});
  const char* expected[] = {"ALL ", "ZTDB", "TABS", "COMS", "SYLK", "DIF ", "WKS ",
                            "BASC", "MRGE", "PLKS", "DBF "};
  for (int16_t i = 0; i < 11; ++i) {
    EXPECT_EQ(expected[i], Code(FileTypeForIndex(i))) << i;
    EXPECT_EQ(i, IndexForFileType(FileTypeForIndex(i)));
  }
  // An index past the end and an unknown type both fall back to the first entry, "ALL " at 0.
  EXPECT_EQ("ALL ", Code(FileTypeForIndex(11)));
  EXPECT_EQ(0, IndexForFileType(MakeResType('X', 'Y', 'Z', '!')));
  // The translator list outlives the test, so it is emptied for the tests that follow.
  fakes::SetTranslators({});
}

TEST(ImportTypes, TranslatorExtensionsInListOrder) {
  // Both translators claim "DB"; the earlier one, PLKS, must win. "D" and "DBX" show that only a
  // whole extension matches.
  fakes::SetTranslators({Translator("PLKS", {"PLX", "DB"}), Translator("DBF ", {"DBF", "DB"})});
  struct Case {
    const char* extension;
    bool found;
    const char* type;
  } cases[] = {{"PLX", true, "PLKS"}, {"DBF", true, "DBF "}, {"DB", true, "PLKS"},
               {"DBX", false, ""},    {"D", false, ""},      {"", false, ""}};
  for (const Case& c : cases) {
    Str255 e;
    e[0] = uint8_t(std::strlen(c.extension));
    std::memcpy(e + 1, c.extension, e[0]);
    OSType t = 0;
    EXPECT_EQ(c.found, bool(TranslatorTypeForExtension(e, &t))) << c.extension;
    if (c.found) {
      EXPECT_EQ(c.type, Code(t));
    }
  }
  fakes::SetTranslators({});
}

TEST(ImportTypes, StartsWithComparesBytes) {
  EXPECT_TRUE(PStrStartsWith((const unsigned char*)"\3ID;", (const unsigned char*)"\5ID;PW"));
  // The prefix has three bytes and the string two, so it cannot match.
  EXPECT_FALSE(PStrStartsWith((const unsigned char*)"\3ID;", (const unsigned char*)"\2ID"));
  EXPECT_FALSE(PStrStartsWith((const unsigned char*)"\3ID;", (const unsigned char*)"\3id;"));
  EXPECT_TRUE(PStrStartsWith((const unsigned char*)"\0", (const unsigned char*)"\0"));
}

TEST(ExchangeSeparators, ResetForcesTheFirstThree) {
  // Spoils slots 1 to 3 so that the check proves the reset rewrites them. Slot 0 is not compared.
  ExchangeSeparators[1] = 'x';
  ExchangeSeparators[2] = 'y';
  ExchangeSeparators[3] = 'z';
  ResetSeparators();
  const uint8_t expected[8] = {0, 13, 9, 11, 29, ',', '"', ','};
  for (int i = 1; i <= 7; ++i) EXPECT_EQ(expected[i], ExchangeSeparators[i]) << i;
}

// The dialog each report brings up, as the alert table gives it for the program error.
std::string AlertFor(ErrorNumber code) {
  // A missing row or a zero dialog gives an empty string, which tells the caller to skip the
  // dialog check.
  const ErrorAlertRow* row = FindErrorAlertRow(code);
  return row && row->dialog ? "GetNewDialog " + std::to_string(row->dialog) : "";
}

bool Logged(const std::string& prefix) {
  for (const std::string& line : fakes::Log())
    if (line.rfind(prefix, 0) == 0) return true;
  return false;
}

TEST(ReportFileError, EachErrorItsProgramErrorAndTitle) {
  fakes::LocalSpec("dir/Orders.TXT", ExchangeFileSpec);
  struct Case {
    OSErr os;
    ErrorNumber program;  // 0: nothing reported
    bool title;
  } cases[] = {{-39, 0, false},   {-44, 810, false}, {-46, 810, false}, {-42, 814, true},
               {10, 700, false},  {-108, 2, false},  {-35, 100, true},  {-37, 100, true},
               {-43, 100, true},  {-120, 100, true}, {-1, 300, false},  {-61, 300, false}};
  // Each pass starts from a reset log, so a line found there comes from this error code alone.
  for (const Case& c : cases) {
    fakes::Reset();
    ReportFileError(c.os);
    if (c.program == 0) {
      EXPECT_TRUE(fakes::Log().empty()) << c.os;
      continue;
    }
    std::string alert = AlertFor(c.program);
    if (!alert.empty()) {
      EXPECT_TRUE(Logged(alert)) << c.os;
    }
    // Compared both ways: the file name must appear for the title cases and be absent for the
    // others.
    EXPECT_EQ(c.title, Logged("ParamText Orders.TXT|")) << c.os;
  }
}

TEST(ReportFileError, DiskFullShownOnceUntilTheNextRun) {
  fakes::Reset();
  // Drops any disk-full state left by earlier code, as the first report must get through.
  ClearFileErrorReports();
  ReportFileError(-34);
  size_t first = fakes::Log().size();
  EXPECT_TRUE(ExchangeDiskFull);
  ReportFileError(-34);
  // An unchanged log size means the repeated error showed nothing.
  EXPECT_EQ(first, fakes::Log().size());
  ClearFileErrorReports();
  ReportFileError(-34);
  EXPECT_GT(fakes::Log().size(), first);
  ClearFileErrorReports();
}

}  // namespace
