// Step lines, row indents and the block check.
#include "step_lines.h"

#include <cstdio>
#include <cstring>

#include "ampersands.h"
#include "file_record.h"
#include "formula_text.h"
#include "relationships.h"
#include "script_index.h"
#include "script_step.h"
#include "step_panel.h"
#include "step_table.h"
#include "stored_calcs.h"
#include "structure_catalog.h"
#include "tb_memory.h"
#include "tb_menus.h"
#include "tb_resources.h"

namespace {

// Turns step records into what the script list shows and checks the nesting of their blocks.
// ComposeStepLine gathers the chosen options in an Options text, in a fixed order, and puts them
// between brackets behind the step's name. Indents come from IndentStep, which StepIndentLevels
// runs over a plain array and StepRowIndent over the rows of the current list, with the running
// level kept in globals between calls. CheckStepBlocks walks the codes with a recursive Checker
// and fills in the rows to jump to.
constexpr int16_t kIf = 68, kElse = 69, kEndIf = 70, kLoop = 71, kExitLoopIf = 72, kEndLoop = 73;
constexpr int16_t kTexts = kScriptTextsList;
constexpr uint32_t Bit(int n) { return 1u << n; }

void Append(Str255 s, const unsigned char* t) {
  int n = t[0];
  if (s[0] + n > 255) n = 255 - s[0];
  std::memcpy(s + 1 + s[0], t + 1, size_t(n));
  s[0] = uint8_t(s[0] + n);
}
void AppendC(Str255 s, const char* t) {
  Str255 u;
  u[0] = uint8_t(std::strlen(t));
  std::memcpy(u + 1, t, u[0]);
  Append(s, u);
}

// The option texts joined by ", ".
struct Options {
  Str255 text{};
  void Add(const unsigned char* t) {
    if (t[0] == 0) return;
    if (text[0]) AppendC(text, ", ");
    Append(text, t);
  }
  void Word(int16_t list, int16_t item) {
    Str255 w;
    GetIndString(w, list, item);
    StripAmpersands(w, 0);
    Add(w);
  }
  // An empty text still shows, as a pair of quotes, because Add sees the quoted form.
  void Quoted(const unsigned char* t, int16_t max) {
    Str255 q;
    QuoteOption(q, t, max);
    Add(q);
  }
};

void TextOfBlock(Str255 out, Handle data, int32_t from, int32_t size, bool crToSpace) {
  out[0] = 0;
  if (data == nullptr) return;
  // The requested part is trimmed to what the block holds and then to 255: 50 bytes asked for at
  // offset 102 of a 110-byte block give 8.
  const int32_t have = int32_t(GetHandleSize(data));
  if (from >= have) return;
  if (size > have - from) size = have - from;
  if (size > 255) size = 255;
  std::memcpy(out + 1, *data + from, size_t(size));
  out[0] = uint8_t(size);
  if (crToSpace)
    for (int i = 1; i <= out[0]; ++i)
      if (out[i] == '\r' || out[i] == '\n') out[i] = ' ';
}

constexpr int32_t kMessageTextOffset = 102;

// The display text of a step's calculation, its line ends as spaces; empty when the block
// holds no sound calculation.
void FormulaOption(Str255 out, Handle data, FileRecord* file) {
  out[0] = 0;
  if (file == nullptr) return;
  Handle spec = UnpackCalcSpec(data);
  if (spec == nullptr) return;
  Handle text = reinterpret_cast<CalcSpec*>(*spec)->text;
  // HandToHand puts a copy in text. The regeneration works on that copy, which is freed here,
  // while the spec keeps its own text for DisposeCalcSpec.
  if (text != nullptr && HandToHand(&text) == 0) {
    const int32_t size = RegenerateFormulaText(file, text, 255);
    TextOfBlock(out, text, 0, size, true);
    DisposeHandle(text);
  }
  DisposeCalcSpec(spec);
}

// Row codes of the list being drawn, for the indent callback.
int16_t RowCode(ListHandle list, int32_t row) {
  Handle h = reinterpret_cast<Handle>(ListGetRowFlag(list, row, kRowFlagData));
  if (h == nullptr || GetHandleSize(h) < 2) return 0;
  return reinterpret_cast<ScriptStep*>(*h)->code;
}

// gRunningLevel is the level after row gLastRow; -1 in gLastRow means that the walk has not begun
// and row 0 is next.
int16_t gLastIndent = 0, gRunningLevel = 0;
int32_t gLastRow = -1;

// One step of the indent walk: the row's indent, the level after it.
int16_t IndentStep(int16_t code, int16_t* level) {
  // If, a step, Else, a step, End If at level 0 give 0, 1, 0, 1, 0. An opener answers the level
  // before raising it, and Else leaves the level as it is.
  if (code == kIf || code == kLoop) return (*level)++;
  if (code == kEndIf || code == kEndLoop) {
    if (*level > 0) --*level;
    return *level;
  }
  if (code == kElse) return *level > 0 ? int16_t(*level - 1) : 0;
  return *level;
}

enum BlockKind { kTopBlock, kIfBlock, kElseBlock, kLoopBlock };

struct Checker {
  const int16_t* codes;
  int32_t count;
  int32_t* jumps;
  int32_t badRow = -1;
  int16_t message = 0;
  int32_t i = 0;

  bool Invalid(int32_t row) {
    badRow = row;
    message = kInvalidStepMessage;
    return false;
  }
  // True when the block closed (or the top level ran out).
  bool Block(BlockKind kind, int32_t opener, int32_t loop) {
    // Each open block is one call, and all calls advance the same index i. opener is the row that
    // still needs its jump, loop the innermost Loop around this block or -1. The index moves past
    // a row before its block is entered, so an inner call starts on the row after the opener.
    while (i < count) {
      const int32_t row = i++;
      switch (codes[row]) {
        case kIf:
          if (!Block(kIfBlock, row, loop)) return false;
          break;
        case kLoop:
          if (!Block(kLoopBlock, row, row)) return false;
          break;
        case kElse:
          if (kind != kIfBlock) return Invalid(row);
          // The If jumps to its Else, and the Else becomes the opener that End If will complete.
          // That one End If closes both, and a second Else is refused because the kind is now
          // kElseBlock.
          jumps[opener] = row;
          return Block(kElseBlock, row, loop);
        case kEndIf:
          if (kind != kIfBlock && kind != kElseBlock) return Invalid(row);
          jumps[opener] = row;
          return true;
        case kEndLoop:
          if (kind != kLoopBlock) return Invalid(row);
          jumps[row] = opener;
          jumps[opener] = row;
          return true;
        case kExitLoopIf:
          // The loop row is handed down through If and Else blocks, so an Exit Loop If nested in
          // an If is accepted as long as a Loop surrounds it.
          if (kind == kTopBlock || loop < 0) return Invalid(row);
          break;
        default: break;
      }
    }
    if (kind == kTopBlock) return true;
    // The rows ran out inside an open block. The row after the opener is reported, or the last row
    // when the opener is itself last: with 5 rows, an If in row 4 (counted from 0) gives 4.
    badRow = opener + 1 < count ? opener + 1 : count - 1;
    message = kMissingEndMessage;
    return false;
  }
};

}  // namespace

void QuoteOption(Str255 out, const unsigned char* text, int16_t max) {
  Str255 cut;
  std::memcpy(cut, text, size_t(text[0]) + 1);
  // At most 250 characters and two quotes fit a Str255. With max 32 a text of 40 keeps 29
  // characters, then the dots, and is 34 long with the quotes.
  if (max > 250) max = 250;
  if (cut[0] > max) {
    cut[0] = uint8_t(max - 3);
    AppendC(cut, "...");
  }
  out[0] = 0;
  AppendC(out, "\"");
  Append(out, cut);
  AppendC(out, "\"");
}

void StepIndentLevels(const int16_t* codes, int32_t count, int16_t* levels) {
  int16_t level = 0;
  for (int32_t r = 0; r < count; ++r) levels[r] = IndentStep(codes[r], &level);
}

void ResetStepIndentCache() {
  gLastIndent = 0;
  gRunningLevel = 0;
  gLastRow = -1;
}

int16_t StepRowIndent(int32_t row) {
  ListHandle list = CurrentList;
  if (list == nullptr || row < 0) return 0;
  if (row == 0) ResetStepIndentCache();
  // Rows asked for in order each cost one step. After row 7, row 8 continues from the kept level,
  // while row 3 replays rows 0 to 2 first. The kept level holds only while the rows above stay
  // unchanged; row 0 starts afresh.
  if (row != gLastRow + 1) {
    ResetStepIndentCache();
    for (int32_t r = 0; r < row; ++r) IndentStep(RowCode(list, r), &gRunningLevel);
  }
  gLastIndent = IndentStep(RowCode(list, row), &gRunningLevel);
  gLastRow = row;
  return gLastIndent;
}

Boolean CheckStepBlocks(const int16_t* codes, int32_t count, int32_t* jumps, int32_t* badRow,
                        int16_t* message) {
  for (int32_t r = 0; r < count; ++r) jumps[r] = -1;
  Checker c{codes, count, jumps};
  // For If, step, Else, step, End If the jumps come out as 2, -1, 4, -1, -1. The opener of -1 is
  // never used as an index, since the top block refuses Else, End If and End Loop.
  const bool ok = c.Block(kTopBlock, -1, -1);
  *badRow = ok ? -1 : c.badRow;
  *message = ok ? 0 : c.message;
  return ok;
}

void ComposeStepLine(Str255 line, Handle step, StepPanel* panel) {
  if (step == nullptr) return;
  // The record is copied, so calls below that move memory cannot pull it away; s.data is still the
  // step's own block.
  const ScriptStep s = *reinterpret_cast<ScriptStep*>(*step);
  const int16_t code = s.code;
  const uint32_t f = StepFlags(code, panel);
  const uint32_t r = s.options;
  // 1. Where the options go.
  int place = 0;
  for (int i = 1; i <= line[0]; ++i)
    if (line[i] == '[') {
      place = i;
      break;
    }
  if (place) {
    // Old options are cut off right behind the bracket: "Sort [Restore]" becomes "Sort [". A line
    // without a bracket gets one only if the step offers more than bits 16, 29, 30 and 31.
    line[0] = uint8_t(place);
  } else if (f & ~(Bit(16) | Bit(29) | Bit(30) | Bit(31))) {
    AppendC(line, " [");
  } else {
    return;
  }
  Options o;
  // a. The restore-type word.
  if (r & Bit(6)) {
    int16_t item = 36;
    if (code == 22 || code == 28 || code == 35 || code == 36 || code == 39 || code == 42) item = 11;
    else if (code == 74) item = 14;
    else if (code == 80) item = 58;
    else if (code == 33) item = 35;
    o.Word(kTexts, item);
  }
  // b.
  if (r & Bit(12)) o.Word(kTexts, code == 17 ? 25 : 30);
  // c.
  const bool a7 = r & Bit(7), b10 = r & Bit(10);
  // One text at most comes from this chain. For code 31, bits 7 and 10 give the four items in the
  // order of the panel's window pop-up: both, 7 alone, 10 alone, neither.
  if (r & Bit(13)) o.Word(kTexts, 26);
  else if (r & Bit(9)) o.Word(kTexts, 13);
  else if (code == 31) o.Word(kTexts, a7 && b10 ? 32 : a7 ? 33 : b10 ? 49 : 34);
  else if (code == 30) o.Word(kTexts, a7 && b10 ? 28 : a7 ? 29 : b10 ? 48 : 16);
  else if (a7) o.Word(kTexts, b10 ? 14 : 15);
  else if (code == 29 || code == 92) o.Word(kTexts, 16);
  // d.
  if (r & Bit(5)) o.Word(kTexts, code == 22 || code == 41 || code == 55 ? 23 : 10);
  else if (r & Bit(8)) o.Word(kTexts, 12);
  else if (r & Bit(11)) o.Word(kTexts, 56);
  // e. The target.
  const unsigned char* params = StepParams(&s);
  FileRecord* file = panel ? panel->file : nullptr;
  auto fileOption = [&](bool external) {
    Str255 name;
    std::memcpy(name, s.file.name, size_t(s.file.name[0]) + 1);
    if (s.file.kind == 3 && s.file.remote.hostName[0] && name[0] < 200) {
      AppendC(name, " (");
      Append(name, s.file.remote.hostName);
      AppendC(name, ")");
    }
    Str255 q;
    QuoteOption(q, name, 32);
    if (external) {
      Str255 w;
      GetIndString(w, kTexts, 22);
      Append(w, q);
      o.Add(w);
    } else {
      o.Add(q);
    }
  };
  if (r & Bit(0)) {
    Str255 name;
    if (file && FieldDisplayNameWithRepetition(file, s.firstArea, name)) o.Quoted(name, 32);
    else o.Add(name);
  } else if (r & Bit(4)) {
    if (r & Bit(3)) {
      fileOption(true);
    } else {
      Str255 name{};
      int16_t count = 0, marked = 0;
      // The menu is built only to read the marked script's title and is disposed again; no mark or
      // a disabled item gives the text for an unknown target.
      MenuHandle menu = BuildScriptPopup(&count, &marked, params, 1, 1, file);
      if (menu && marked > 0 && params[0] && ItemEnabled(menu, marked)) GetItem(menu, marked, name);
      if (menu) M_DisposeMenu(menu);
      if (name[0]) {
        o.Quoted(name, 32);
      } else {
        GetIndString(name, kTexts, kUnknownStepItem);
        o.Add(name);
      }
    }
  } else if ((r & Bit(3)) && code != 63 && code != 64 && code != 78) {
    fileOption(false);
  } else if (r & Bit(2)) {
    Str255 name;
    if (params[0] == 0) {
      GetIndString(name, 11, 2);
      o.Add(name);
    } else {
      bool found = false;
      MenuHandle layouts = panel ? panel->layouts : nullptr;
      const int16_t n = panel ? panel->layoutCount : 0;
      for (int16_t i = 1; layouts && i <= n && !found; ++i) {
        GetItem(layouts, i, name);
        found = name[0] == params[0] && std::memcmp(name + 1, params + 1, name[0]) == 0;
      }
      if (found) {
        o.Quoted(name, 32);
      } else {
        GetIndString(name, kTexts, kUnknownStepItem);
        o.Add(name);
      }
    }
  } else if (r & Bit(1)) {
    if (code == 26) {
      if (params[0] >= 2) {
        uint32_t v = 0;
        // Bytes 2 to 5 hold the number, high byte first: a length of 5, any byte 1, then 0, 0, 0,
        // 12 reads as 12.
        for (int i = 0; i < 4 && i + 2 <= params[0]; ++i) v = v << 8 | params[2 + i];
        char digits[16];
        std::snprintf(digits, sizeof digits, "%lu", static_cast<unsigned long>(v));
        Str255 t{};
        AppendC(t, digits);
        o.Add(t);
      }
    } else if (params[0] >= 1) {
      o.Word(33, params[1]);
    }
  } else if (r & Bit(15)) {
    Str255 name;
    if (file) GetRelationshipName(file, params, name);
    else name[0] = 0;
    o.Quoted(name, 32);
  } else if (r & Bit(17)) {
    o.Word(kTexts, (r & Bit(19)) ? 40 : 39);
  } else if (r & Bit(18)) {
    if (params[0] >= 1) o.Word(30, params[1]);
  } else if (r & Bit(23)) {
    if (params[0] >= 1) o.Word(31, params[1]);
  } else if (r & Bit(20)) {
    o.Word(kTexts, 44);
  }
  // f.
  if (r & Bit(24)) o.Word(kTexts, 55);
  // g. The data block.
  if ((r & Bit(14)) && s.data) {
    Str255 t;
    const int32_t size = int32_t(GetHandleSize(s.data));
    switch (code) {
      case 57:
        TextOfBlock(t, s.data, 0, 4, false);
        o.Quoted(t, 4);
        TextOfBlock(t, s.data, 4, 4, false);
        o.Quoted(t, 4);
        break;
      case 61:
        // One byte more than the 150 shown is read, so QuoteOption can tell that the text goes on
        // and adds the dots.
        TextOfBlock(t, s.data, 0, size < 151 ? size : 151, false);
        o.Quoted(t, 150);
        break;
      case 89:
        TextOfBlock(t, s.data, 0, size, true);
        o.Quoted(t, 199);
        break;
      case 87:
        // The message follows the three button captions.
        if (size > kMessageTextOffset) {
          TextOfBlock(t, s.data, kMessageTextOffset, size - kMessageTextOffset, true);
          o.Quoted(t, 199);
        }
        break;
      case 68: case 72: case 76: case 77:
        FormulaOption(t, s.data, file);
        o.Quoted(t, 129);
        break;
      default: break;  // the other blocks' texts belong to their own option dialogs
    }
  }
  Append(line, o.text);
  AppendC(line, "]");
}
