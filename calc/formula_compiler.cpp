// Positions inside the text are kept in 32 bits: the rewriting of names into escapes can make
// the text longer than it was typed, and a long formula must never wrap a position.
#include "formula_compiler.h"

#include <cstring>

#include "field_dependencies.h"
#include "formula_byte_code.h"
#include "formula_names.h"
#include "formula_text.h"
#include "grammar_tables.h"
#include "intl_formats.h"
#include "pstring.h"
#include "structure_catalog.h"
#include "tb_memory.h"
#include "tb_numbers.h"
#include "tb_resources.h"
#include "tb_text.h"

namespace {

namespace fe = formula_error;
using namespace token_kind;

constexpr int32_t kMaxTextLength = 32767;  // error positions are reported in 16 bits
constexpr int32_t kGrowStep = 255;
constexpr int16_t kStackLimit = 255;
constexpr uint8_t kNotEqualChar = 0xAD;
constexpr uint8_t kLessOrEqualChar = 0xB2;
constexpr uint8_t kGreaterOrEqualChar = 0xB3;
constexpr uint8_t kPilcrow = 0xA6;  // stands for a return inside a text constant
constexpr uint8_t kNoBreakSpace = 0xCA;

// Operator words as token values.
constexpr uint8_t kWordAnd = 1, kWordOr = 2, kWordXor = 3, kWordNot = 4;

struct Compilation {
  FileRecord* file;
  Handle text;
  int32_t textLength;
  uint8_t listSeparator;
  uint8_t decimalSeparator;
  int16_t nameList;
  int16_t wordList;
  Str255 definedField;

  Handle output;
  int32_t outputLength;
  int32_t outputCapacity;

  // Entry 0 holds kBottom during a compilation, so the top can be inspected even when top is 0,
  // which means nothing is waiting.
  uint8_t stack[256];
  int16_t top;

  // A length-prefixed string whose contents depend on kind. Fields and text constants form a
  // complete instruction, ready to be copied to the output. For a function, byte 1 is the opcode,
  // byte 2 the number of separators, and length 3 marks a variable argument list.
  Str255 token;
  uint8_t kind;
  int32_t tokenStart;
  int32_t tokenStartTyped;  // the token's start in the text as typed
  int32_t position;         // last character read; -1 before the first

  bool operandBefore;
  uint8_t argumentState;  // 0 free, 1 a field alone is next, 2 a field was just given
  bool ok;
  ErrorNumber errorCode;
  int32_t errorStart;
  int32_t errorEnd;
  int32_t textOffset;  // how many bytes shorter the text has become through the rewriting

  bool summarySeen;
  bool insideSummary;
  bool summaryFirstPending;
  Str255 summaryFirst;
  bool statusFlagExpected;
};

// Shared by the tokenizer, the parser and the output code. SetUp wipes it, so a compilation or a
// name check must end before another begins.
Compilation g;

void ClearCompilationGlobals() {
  std::memset(&g, 0, sizeof g);
  g.position = -1;
}

// The first error wins, so callers may go on and report again without hiding the cause. The range
// is in typed positions: the start was saved when the token was read, while the end converts the
// current position by adding textOffset.
void RecordFormulaError(ErrorNumber code) {
  if (!g.ok) return;
  g.ok = false;
  g.errorCode = code;
  g.errorStart = g.tokenStartTyped;
  g.errorEnd = g.position + g.textOffset + 1;
}

// A return reads as a space, so line breaks separate tokens like blanks, and a return typed inside
// quotes becomes a space.
uint8_t CharAt(int32_t i) {
  uint8_t c = uint8_t((*g.text)[i]);
  return c == 13 ? ' ' : c;
}
// The character after the current one; a space at the end of the text.
uint8_t NextChar() { return g.position + 1 < g.textLength ? CharAt(g.position + 1) : ' '; }

bool IsOperatorChar(uint8_t c) {
  return c == '&' || c == '*' || c == '+' || c == '-' || c == '/' || c == '<' || c == '=' ||
         c == '>' || c == '^' || c == kNotEqualChar || c == kLessOrEqualChar ||
         c == kGreaterOrEqualChar;
}
bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }

// Output.
bool EnsureOutput(int32_t size) {
  while (g.outputLength + size > g.outputCapacity) {
    if (SetHandleSize(g.output, g.outputCapacity + kGrowStep) != noErr) {
      RecordFormulaError(fe::kTooLong);
      return false;
    }
    g.outputCapacity += kGrowStep;
  }
  return true;
}
void EmitBytes(const uint8_t* bytes, int32_t count) {
  if (!EnsureOutput(count)) return;
  // The handle is dereferenced only after EnsureOutput, since resizing can move the block.
  std::memcpy(*g.output + g.outputLength, bytes, size_t(count));
  g.outputLength += count;
}
void EmitFormulaByte(uint8_t value) { EmitBytes(&value, 1); }

// Parse stack.
void Push(uint8_t code) {
  if (g.top >= kStackLimit) {
    RecordFormulaError(fe::kTooLong);
    return;
  }
  g.stack[++g.top] = code;
}

// Operator-precedence step: waiting operators that rank at least as high as the new one go to the
// output first, then the new one is pushed. Operands are emitted as they are read, which gives
// postfix order: 2-3 puts out the number 2, holds the minus, puts out 3, and kEnd releases the
// minus, 19 bytes in all. separators is how many list separators must come before the closing
// parenthesis.
void ParseFormulaToken(uint8_t code, uint8_t separators = 0, bool variable = false) {
  while (g.top > 0 && IncomingPrecedence(code) <= StackPrecedence(g.stack[g.top])) {
    if (g.stack[g.top] == op::kSeparatorSlot)
      RecordFormulaError(fe::kTooFewSeparators);
    else
      EmitFormulaByte(g.stack[g.top]);
    --g.top;
  }
  if (code == op::kCloseParen) {
    g.argumentState = 0;
    // The opcode of a function lies under its parenthesis and stays there, to be emitted after the
    // arguments when a later token releases it.
    if (g.stack[g.top] == op::kOpenParen)
      --g.top;
    else if (g.stack[g.top] == op::kSeparatorSlot)
      RecordFormulaError(fe::kTooFewSeparators);
    else
      RecordFormulaError(fe::kTooManyClosing);
  } else if (code == op::kSeparator) {
    g.argumentState = 0;
    // Each separator uses up one slot. A function wanting two separators has two slots above its
    // parenthesis; a third separator then finds the parenthesis on top and is one too many.
    if (g.stack[g.top] == op::kSeparatorSlot)
      --g.top;
    else
      RecordFormulaError(fe::kTooManySeparators);
  } else if (code == op::kGetSummary) {
    if (g.insideSummary) {
      RecordFormulaError(fe::kNestedSummary);
      return;
    }
    // Emitted at once and not pushed, because this opcode precedes its two fields; only the
    // parenthesis and the slots go on the stack.
    EmitFormulaByte(op::kGetSummary);
    Push(op::kOpenParen);
    for (int i = 0; i < separators && g.ok; ++i) Push(op::kSeparatorSlot);
    g.summarySeen = g.insideSummary = g.summaryFirstPending = true;
  } else if (code >= op::kFirstFunction && code <= op::kLastFunction) {
    Push(code);
    Push(op::kOpenParen);
    for (int i = 0; i < separators && g.ok; ++i) Push(op::kSeparatorSlot);
    if (variable && separators > 0) EmitFormulaByte(op::kArgumentList);
    // A separator clears this state, so for kGetRepetition and kNPV just the first argument must
    // be a bare field.
    if ((TakesFieldAlone(code) && separators == 0) || code == op::kGetRepetition ||
        code == op::kNPV)
      g.argumentState = 1;
  } else if (code != op::kBottom && code != op::kEnd) {
    Push(code);
  }
}

// Replaces the text [start, end) by escape; the text offset follows. False when the text
// cannot grow.
bool StoreTokenEscape(int32_t start, int32_t end, ConstStr255Param escape, int32_t* newEnd) {
  // Positive when the text shrinks, negative when it grows. A list separator of 1 byte becomes a
  // 3-byte escape, so saved is -2, and a later position 12 in the new text is 10 as typed.
  // Computed before the call, which receives end by address.
  int32_t saved = (end - start) - escape[0];
  if (!ReplaceTextRange(g.text, escape, start, &end, &g.textLength)) return false;
  g.textOffset += saved;
  *newEnd = end;
  return true;
}

void MakeEscape(StringPtr escape, uint8_t kind, const uint8_t* bytes, int32_t count) {
  escape[0] = uint8_t(2 + count);
  escape[1] = 0;
  escape[2] = kind;
  if (count > 0) std::memcpy(escape + 3, bytes, size_t(count));
}

bool SameKey(ConstStr255Param a, ConstStr255Param b) {
  return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0;
}

// Enforces the order inside GetSummary: the first field must be a summary field and is remembered;
// the second may be of another kind, or the same summary field again. Accepting the second ends
// the summary rules before the closing parenthesis is read. Without a defined field the
// circularity check is skipped.
ErrorNumber CheckFormulaFieldUse(uint8_t fieldKind, ConstStr255Param relationshipId,
                                 ConstStr255Param fieldKey, ConstStr255Param refKey) {
  if (g.insideSummary && g.summaryFirstPending) {
    if (fieldKind != kFieldKindSummary) return fe::kSummaryFieldNeeded;
    PStrCopy(refKey, g.summaryFirst);
    g.summaryFirstPending = false;
  } else if (g.insideSummary) {
    if (fieldKind == kFieldKindSummary && !SameKey(refKey, g.summaryFirst))
      return fe::kSecondSummaryField;
    g.insideSummary = false;
  }
  if (g.definedField[0] != 0 &&
      !DependencyAllowsUse(g.file, relationshipId, fieldKey, g.definedField))
    return fe::kCircular;
  return fe::kNone;
}

ErrorNumber ResolveFormulaFieldName(bool fieldExpected) {
  Str255 name, relationshipId, fieldKey;
  PStrCopy(g.token, name);
  FileRecord* related = nullptr;
  Boolean found = FindFieldByName(g.file, name, &related, relationshipId, fieldKey);
  if (!found && PStrPosChar(g.token, kNoBreakSpace) > 0) {
    PStrCopy(g.token, name);
    // Drops a leading byte that equals the count of bytes after it: a 6-byte name starting with
    // the value 5 loses that byte.
    if (name[0] > 0 && name[1] == name[0] - 1) PStrDelete(name, 1, 1);
    for (int i = 1; i <= name[0]; ++i)
      if (name[i] == kNoBreakSpace) name[i] = ' ';
    found = FindFieldByName(g.file, name, &related, relationshipId, fieldKey);
  }
  if (!found) return fe::kFieldNotFound;
  FieldDefinition definition{};
  ReadFieldDefinition(related != nullptr ? related : g.file, fieldKey, &definition);
  if (definition.kind == 0) return fe::kFieldInvalid;
  Str255 refKey;
  MakeFieldRefKey(relationshipId, fieldKey, 1, refKey);
  // The field escape adds 3 bytes to the key (zero, kind, key length), so 252 is the longest key
  // that fits a 255-byte string.
  if (refKey[0] > 252) return fe::kFieldInvalid;
  ErrorNumber err = CheckFormulaFieldUse(definition.kind, relationshipId, fieldKey, refKey);
  if (err != fe::kNone) return err;
  g.token[0] = uint8_t(refKey[0] + 2);
  g.token[1] = fieldExpected ? op::kFieldAlone : op::kField;
  std::memcpy(g.token + 2, refKey, size_t(refKey[0]) + 1);
  return fe::kNone;
}

// Upper-cases the name token and looks for an operator word framed by spaces. At the start the
// token becomes the word (kind 0); later the name is cut before it and the rest is read again.
// nameEnd is the index of the name's last character.
void SplitOperatorWords(int32_t* nameEnd) {
  HIUChangeCase(g.token + 1, g.token[0], 0, 0, kCaseUpper);
  uint8_t framed[258];
  // A space on both sides lets a word at the very start or end of the token match. The first one
  // takes the place of the length byte, so indexes in framed and token agree.
  int32_t framedLength = g.token[0] + 2;
  framed[0] = ' ';
  std::memcpy(framed + 1, g.token + 1, g.token[0]);
  framed[framedLength - 1] = ' ';
  int32_t best = -1;
  uint8_t bestWord = 0, bestLength = 0;
  for (uint8_t n = 1; n <= 4; ++n) {
    Str255 word;
    FormulaListItem(word, g.wordList, int16_t(n + 6));
    if (word[0] == 0 || word[0] + 2 > framedLength) continue;
    HIUChangeCase(word + 1, word[0], 0, 0, kCaseUpper);
    // The earliest match wins, whatever the order of the words in the list: in A OR B AND C, AND
    // matches at 7, then OR at 2 replaces it.
    for (int32_t i = 0; i + word[0] + 2 <= framedLength && (best < 0 || i < best); ++i) {
      if (framed[i] == ' ' && framed[i + word[0] + 1] == ' ' &&
          std::memcmp(framed + i + 1, word + 1, word[0]) == 0) {
        best = i;
        bestWord = n;
        bestLength = word[0];
        break;
      }
    }
  }
  if (best < 0) return;
  if (best == 0) {
    g.kind = kOperator;
    g.token[0] = 1;
    g.token[1] = bestWord;
    *nameEnd = g.tokenStart + bestLength - 1;
  } else {
    // For PRICE AND TAX best is 6, so length is 5 and reading resumes at the space before AND.
    int32_t length = best - 1;  // the characters before the space that opens the word
    while (length > 0 && g.token[length] == ' ') --length;
    g.token[0] = uint8_t(length);
    // Set again because a parenthesis after the last word made this a function: in A AND SUM( it
    // belongs to SUM, and A is a plain name.
    g.kind = kName;
    *nameEnd = g.tokenStart + length - 1;
  }
  g.position = *nameEnd;
}

// Takes everything up to a list separator, parenthesis or operator character, blanks included, and
// lets SplitOperatorWords cut it. A name without a parenthesis is tried as a status flag if one is
// due, else as a function without arguments, then as a field, so such a function hides a field of
// the same name. With resolve false the field lookup and the rewriting are skipped.
ErrorNumber ReadName(bool resolve, bool fieldExpected, bool flagExpected) {
  g.kind = kName;
  int32_t count = 1;
  while (g.position + 1 < g.textLength) {
    uint8_t next = CharAt(g.position + 1);
    if (next == g.listSeparator || next == '(' || next == ')' || IsOperatorChar(next)) break;
    ++g.position;
    if (++count >= 255) return fe::kFieldNotFound;
  }
  int32_t delimiter = g.position + 1;
  uint8_t next = delimiter < g.textLength ? CharAt(delimiter) : 0;
  int32_t nameEnd = g.position;
  while (nameEnd > g.tokenStart && CharAt(nameEnd) == ' ') --nameEnd;
  if (next == '(') {
    g.kind = kFunction;
  } else if (g.insideSummary && delimiter < g.textLength && next != ')' && IsOperatorChar(next)) {
    g.position = delimiter;
    return fe::kFieldAloneNeeded;
  }
  g.position = nameEnd;
  g.token[0] = uint8_t(nameEnd - g.tokenStart + 1);
  for (int32_t i = g.tokenStart; i <= nameEnd; ++i) g.token[i - g.tokenStart + 1] = CharAt(i);
  SplitOperatorWords(&nameEnd);
  Str255 escape;
  escape[0] = 0;
  if (g.kind == kOperator) {
    if (resolve) MakeEscape(escape, esc::kWord, &g.token[1], 1);
  } else if (g.kind == kName) {
    if (flagExpected) {
      if (!LookupStatusFlag(g.token)) return fe::kUnknownStatusFlag;
      g.kind = kStatusFlag;
      MakeEscape(escape, esc::kStatusFlag, &g.token[1], 1);
    } else if (LookupFunctionName(g.token, false, nullptr, 0, -1, g.nameList, g.listSeparator)) {
      if (g.insideSummary) return fe::kFieldNotFound;
      g.kind = kFunction0;
      MakeEscape(escape, esc::kFunction0, &g.token[1], 1);
    } else if (resolve) {
      ErrorNumber err = ResolveFormulaFieldName(fieldExpected);
      if (err != fe::kNone) return err;
      MakeEscape(escape, esc::kField, g.token + 2, g.token[2] + 1);
    }
  } else {  // a function followed by "("
    if (g.insideSummary) return fe::kFieldNotFound;
    const uint8_t* text = reinterpret_cast<const uint8_t*>(*g.text);
    if (!LookupFunctionName(g.token, true, text, g.textLength, delimiter, g.nameList,
                            g.listSeparator))
      return fe::kFunctionNotFound;
    if (g.token[1] == op::kStatus) g.statusFlagExpected = true;
    MakeEscape(escape, esc::kFunction, &g.token[1], 1);
  }
  if (resolve && escape[0] != 0) {
    int32_t end = 0;
    int32_t before = g.textLength;
    if (!StoreTokenEscape(g.tokenStart, nameEnd + 1, escape, &end)) return fe::kTooLong;
    // The delimiter moves with the text: a 7-letter function name at 0 with its parenthesis at 7
    // shrinks to a 3-byte escape, and the parenthesis is then at 3.
    delimiter += g.textLength - before;
    g.position = end - 1;
  }
  // ParseFormulaToken pushes the parenthesis itself, so reading it as a token would open it twice.
  if (g.kind == kFunction) g.position = delimiter;  // the "(" is consumed (it stays in the text)
  return fe::kNone;
}

ErrorNumber ReadNumber(bool resolve) {
  g.kind = kNumber;
  int32_t separatorAt = g.token[1] == g.decimalSeparator ? g.position : -1;
  while (g.token[0] < 250) {
    uint8_t next = NextChar();
    if (g.position + 1 >= g.textLength || !(IsDigit(next) || next == g.decimalSeparator)) break;
    ++g.position;
    if (next == g.decimalSeparator) {
      if (separatorAt >= 0) return fe::kBadNumber;
      separatorAt = g.position;
    }
    g.token[++g.token[0]] = next;
  }
  if (g.token[0] == 1 && g.token[1] == g.decimalSeparator) return fe::kBadNumber;
  if (resolve && separatorAt >= 0) {
    Str255 escape;
    MakeEscape(escape, esc::kDecimal, nullptr, 0);
    int32_t end = 0;
    if (!StoreTokenEscape(separatorAt, separatorAt + 1, escape, &end)) return fe::kTooLong;
    g.position += 1;
  }
  return fe::kNone;
}

// Builds a complete text instruction in the token. Its two leading bytes limit the constant to 253
// characters, and unlike a name the constant is not rewritten in the text.
ErrorNumber ReadTextConstant() {
  g.kind = kText;
  uint8_t bytes[256];
  int32_t count = 0;
  for (;;) {
    if (g.position + 1 >= g.textLength) return fe::kBadTextConstant;  // not closed
    uint8_t c = CharAt(++g.position);
    if (c == '"') {
      if (g.position + 1 < g.textLength && CharAt(g.position + 1) == '"')
        ++g.position;
      else
        break;
    } else if (c == kPilcrow) {
      c = 13;
    }
    if (count >= 253) return fe::kBadTextConstant;
    bytes[count++] = c;
  }
  g.token[0] = uint8_t(count + 2);
  g.token[1] = op::kText;
  g.token[2] = uint8_t(count);
  std::memcpy(g.token + 3, bytes, size_t(count));
  return fe::kNone;
}

// Reads one token into g.token and g.kind; an empty token at the end of the text.
ErrorNumber NextFormulaToken(bool resolve, bool fieldExpected) {
  bool flagExpected = g.statusFlagExpected;
  // Cleared before reading, so the request made by kStatus applies to one token only.
  g.statusFlagExpected = false;
  g.token[0] = 0;
  g.kind = kOperator;
  while (g.position + 1 < g.textLength && CharAt(g.position + 1) == ' ') ++g.position;
  if (g.position >= g.textLength - 1) {
    g.tokenStart = g.textLength;
    g.tokenStartTyped = g.textLength + g.textOffset;
    return fe::kNone;
  }
  g.tokenStart = ++g.position;
  g.tokenStartTyped = g.tokenStart + g.textOffset;
  uint8_t c = CharAt(g.position);
  g.token[0] = 1;
  g.token[1] = c;
  if (c == g.listSeparator || IsOperatorChar(c)) {
    if (g.insideSummary && c != g.listSeparator) return fe::kFieldNotFound;
    uint8_t next = NextChar();
    if (g.position + 1 < g.textLength) {
      if (c == '>' && next == '=') g.token[1] = kGreaterOrEqualChar;
      if (c == '<' && next == '=') g.token[1] = kLessOrEqualChar;
      if (c == '<' && next == '>') g.token[1] = kNotEqualChar;
      if (g.token[1] != c) ++g.position;
    }
    // The separator is stored as word 0, next to the operator words 1 to 4, so the stored text
    // does not depend on the file's list separator. The token keeps the character, which
    // CompileOperator compares.
    if (resolve && c == g.listSeparator) {
      Str255 escape;
      uint8_t zero = 0;
      MakeEscape(escape, esc::kWord, &zero, 1);
      int32_t end = 0;
      if (!StoreTokenEscape(g.tokenStart, g.tokenStart + 1, escape, &end)) return fe::kTooLong;
      g.position = end - 1;
    }
    return fe::kNone;
  }
  if (c == '(' || c == ')') {
    g.kind = kParenthesis;
    return fe::kNone;
  }
  if (IsDigit(c) || c == g.decimalSeparator) {
    if (g.insideSummary) return fe::kFieldNotFound;
    return ReadNumber(resolve);
  }
  if (c == '"') {
    if (g.insideSummary) return fe::kFieldNotFound;
    return ReadTextConstant();
  }
  return ReadName(resolve, fieldExpected, flagExpected);
}

// Accepts both operator characters and the word numbers 1 to 4. The list separator must be handled
// before the call, since an unknown value comes back as kConcatenate.
uint8_t OperatorCode(uint8_t c) {
  switch (c) {
    case '+':
      return op::kAdd;
    case '-':
      return op::kSubtract;
    case '*':
      return op::kMultiply;
    case '/':
      return op::kDivide;
    case '=':
      return op::kEqual;
    case kNotEqualChar:
      return op::kNotEqual;
    case '>':
      return op::kGreater;
    case kGreaterOrEqualChar:
      return op::kGreaterOrEqual;
    case '<':
      return op::kLess;
    case kLessOrEqualChar:
      return op::kLessOrEqual;
    case kWordAnd:
      return op::kAnd;
    case kWordOr:
      return op::kOr;
    case kWordXor:
      return op::kXor;
    case kWordNot:
      return op::kNot;
    case '^':
      return op::kPower;
    default:
      return op::kConcatenate;  // '&'
  }
}

void CompileOperator() {
  uint8_t c = g.token[1];
  uint8_t code;
  if (c == g.listSeparator) {
    code = op::kSeparator;
  } else {
    code = OperatorCode(c);
  }
  // Without an operand on the left, a minus is a negation and the word not is allowed. In 3 - -2
  // the first minus is kSubtract and clears operandBefore, so the second is kNegate.
  if (!g.operandBefore) {
    if (c == '-')
      code = op::kNegate;
    else if (c != kWordNot)
      RecordFormulaError(fe::kOperandExpected);
  } else if (c == kWordNot) {
    RecordFormulaError(fe::kOperatorExpected);  // not is a prefix operator only
  }
  if (g.insideSummary && c != g.listSeparator) RecordFormulaError(fe::kFieldAloneNeeded);
  if (g.ok) ParseFormulaToken(code);
  g.operandBefore = false;
}

void CompileNumber() {
  if (g.operandBefore) RecordFormulaError(fe::kOperatorExpected);
  Str255 digits;
  PStrCopy(g.token, digits);
  for (int i = 1; i <= digits[0]; ++i)
    if (digits[i] == g.decimalSeparator) digits[i] = '.';
  double value = ML_Num2Double(ML_Str2Num(digits));
  uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  uint8_t bytes[9];
  bytes[0] = op::kNumber;
  // Highest byte first, whatever the machine's own order: 1.0 has the bits 3FF0000000000000 and is
  // stored as 3F F0 followed by six zero bytes.
  for (int i = 0; i < 8; ++i) bytes[1 + i] = uint8_t(bits >> (56 - 8 * i));
  EmitBytes(bytes, 9);
  g.operandBefore = true;
}

// One token of the main loop.
void CompileToken() {
  bool isSeparator = g.kind == kOperator && g.token[1] == g.listSeparator;
  bool isClose = g.kind == kParenthesis && g.token[1] == ')';
  // State 1 demands a name, state 2 a separator or closing parenthesis, so a larger expression
  // around the field is refused.
  if ((g.argumentState == 1 && g.kind != kName) ||
      (g.argumentState == 2 && !isSeparator && !isClose))
    RecordFormulaError(fe::kFieldAloneNeeded);
  switch (g.kind) {
    case kOperator:
      CompileOperator();
      break;
    case kNumber:
      CompileNumber();
      break;
    case kName:
      if (g.operandBefore) RecordFormulaError(fe::kOperatorExpected);
      EmitBytes(g.token + 1, g.token[0]);
      if (g.argumentState == 1) g.argumentState = 2;
      g.operandBefore = true;
      break;
    case kParenthesis:
      if (!isClose) {
        if (g.operandBefore) RecordFormulaError(fe::kOperatorExpected);
        ParseFormulaToken(op::kOpenParen);
        g.operandBefore = false;
      } else {
        if (!g.operandBefore) RecordFormulaError(fe::kOperandExpected);
        ParseFormulaToken(op::kCloseParen);
      }
      break;
    case kFunction:
      if (g.operandBefore) RecordFormulaError(fe::kOperatorExpected);
      ParseFormulaToken(g.token[1], g.token[2], g.token[0] == 3);
      break;
    case kFunction0:
      if (g.operandBefore) RecordFormulaError(fe::kOperatorExpected);
      // Opened and closed at once, so a function without arguments takes the same path as one with
      // them; its opcode waits on the stack.
      ParseFormulaToken(g.token[1], g.token[2], g.token[0] == 3);
      ParseFormulaToken(op::kCloseParen);
      g.operandBefore = true;
      break;
    case kText:
      if (g.operandBefore) RecordFormulaError(fe::kOperatorExpected);
      EmitBytes(g.token + 1, g.token[0]);
      g.operandBefore = true;
      break;
    default: {  // kStatusFlag
      if (g.operandBefore) RecordFormulaError(fe::kOperatorExpected);
      uint8_t bytes[2] = {op::kStatusFlag, g.token[1]};
      EmitBytes(bytes, 2);
      g.operandBefore = true;
      break;
    }
  }
}

// Must run before definedField, output or the stack mark is set, because it wipes the shared
// state. The operator words follow the choice of function names, so old names go with old words.
void SetUp(FileRecord* file, Handle text, int16_t nameList) {
  ClearCompilationGlobals();
  g.file = file;
  g.text = text;
  g.textLength = GetHandleSize(text);
  const uint8_t* formats = FileFormatBlockOf(file);
  g.listSeparator = formats[kFormatListSeparator];
  g.decimalSeparator = formats[kFormatDecimalSeparator];
  g.nameList = nameList;
  g.wordList = nameList == kOldFunctionNameList ? kOldOperatorWordList : kOperatorWordList;
  g.ok = true;
  g.errorStart = -1;
}

int16_t Clamp16(int32_t v) { return int16_t(v < -1 ? -1 : v > 32767 ? 32767 : v); }

}  // namespace

// Works in one pass, reading a token, compiling it and reading the next, while the text is
// rewritten in place. Trailing blanks and control characters are cut from the caller's text, and
// escapes stored before an error remain in it. On success errorStart is -1 and the other two error
// results are left untouched; a failure after the handle check leaves byteCode with size 0.
Boolean CompileFormula(FileRecord* file, Handle text, Handle byteCode,
                       ConstStr255Param definedField, int16_t* errorStart, int16_t* errorEnd,
                       ErrorNumber* errorCode, int16_t nameList) {
  *errorStart = -1;
  if (text == nullptr || *text == nullptr || byteCode == nullptr || *byteCode == nullptr) {
    *errorStart = *errorEnd = 0;
    *errorCode = fe::kOperandExpected;
    return false;
  }
  int32_t length = GetHandleSize(text);
  while (length > 0 && uint8_t((*text)[length - 1]) <= 32) --length;
  SetHandleSize(text, length);
  SetUp(file, text, nameList);
  if (definedField != nullptr) PStrCopy(definedField, g.definedField);
  g.output = byteCode;
  g.tokenStartTyped = 0;
  if (length == 0) {
    RecordFormulaError(fe::kOperandExpected);
  } else if (length > kMaxTextLength) {
    RecordFormulaError(fe::kTooLong);
    g.errorEnd = kMaxTextLength;
  } else if (const void* zero = std::memchr(*text, 0, size_t(length))) {
    // A zero byte begins an escape of the stored text: typed, it would show as one.
    g.position = int32_t(static_cast<const char*>(zero) - *text);
    g.tokenStartTyped = g.position;
    RecordFormulaError(fe::kOperandExpected);
  } else if (SetHandleSize(byteCode, GetHandleSize(byteCode) + kGrowStep) != noErr) {
    RecordFormulaError(fe::kTooLong);
  } else {
    g.outputCapacity = GetHandleSize(byteCode);
    g.stack[0] = op::kBottom;
    ErrorNumber first = NextFormulaToken(true, false);
    if (first != fe::kNone) RecordFormulaError(first);
    while (g.ok && g.token[0] != 0) {
      CompileToken();
      if (!g.ok) break;
      // The argument state must be known before reading, since the field's opcode, kFieldAlone or
      // kField, is chosen while the name is resolved.
      ErrorNumber err = NextFormulaToken(true, g.argumentState == 1);
      if (err != fe::kNone) RecordFormulaError(err);
    }
    if (g.ok) {
      // Releases the operators still waiting; whatever then remains above kBottom is reported as
      // an unclosed parenthesis.
      ParseFormulaToken(op::kEnd);
      if (!g.operandBefore) RecordFormulaError(fe::kOperandExpected);
      if (g.top != 0) RecordFormulaError(fe::kTooManyOpening);
    }
  }
  SetHandleSize(byteCode, g.ok ? g.outputLength : 0);
  if (!g.ok) {
    *errorCode = g.errorCode;
    *errorStart = Clamp16(g.errorStart);
    *errorEnd = Clamp16(g.errorEnd);
  }
  Boolean ok = g.ok;
  g.text = g.output = nullptr;
  return ok;
}

// Valid means that the tokenizer reads the whole text as one plain name and then finds the end.
// NET - TAX fails at the second read, as does a name with an operator word inside; a leading digit
// or the name of a function without arguments fails at the first. An empty name fails because its
// token has kind kOperator.
Boolean IsValidFormulaName(ConstStr255Param name, FileRecord* file) {
  Handle text = NewHandle(name[0]);
  if (text == nullptr) return false;
  std::memcpy(*text, name + 1, name[0]);
  SetUp(file, text, kFunctionNameList);
  // A zero byte would begin an escape once the name is shown in a formula.
  bool valid = std::memchr(name + 1, 0, name[0]) == nullptr &&
               NextFormulaToken(false, false) == fe::kNone && g.kind == kName &&
               g.token[0] != 0 && NextFormulaToken(false, false) == fe::kNone &&
               g.token[0] == 0;
  g.text = nullptr;
  DisposeHandle(text);
  return valid;
}
