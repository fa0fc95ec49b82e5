// Completing the formulas a translator described with numbered field references.
#include "formula_completion.h"

#include <cstring>
#include <vector>

#include "field_drafts.h"
#include "formula_compiler.h"
#include "formula_text.h"
#include "import_order.h"
#include "structure_catalog.h"
#include "tb_memory.h"

namespace {

constexpr uint8_t kReferenceMark = 1;
constexpr int16_t kFormulaNames = 7;

std::string HandleText(Handle h) {
  // The length comes from the handle's size, so the whole block counts as text and must be cut to
  // its real length beforehand.
  return h == nullptr ? std::string() : std::string(*h, size_t(GetHandleSize(h)));
}

bool SetHandleText(Handle h, const std::string& s) {
  if (SetHandleSize(h, Size(s.size())) != noErr || GetHandleSize(h) != Size(s.size())) return false;
  if (!s.empty()) std::memcpy(*h, s.data(), s.size());
  return true;
}

}  // namespace

// Byte 1, a length byte of 2 and "12" give n = 12, and the name in fields[11] takes the place of
// all four bytes. Bytes outside a reference are copied as they are.
std::string ResolveFieldNumbers(FileRecord* file, const std::string& text) {
  const std::vector<TargetField> fields = ReadTargetFields(file);
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (uint8_t(text[i]) != kReferenceMark) {
      out += text[i];
      continue;
    }
    size_t length = i + 1 < text.size() ? uint8_t(text[i + 1]) : 0;
    // A reference is whole when its length byte and all the bytes it announces lie inside the
    // text; a mark as the very last byte is not.
    bool whole = i + 1 < text.size() && i + 2 + length <= text.size();
    int64_t n = 0;
    bool digits = whole && length > 0 && length <= 9;
    for (size_t k = 0; digits && k < length; ++k) {
      char c = text[i + 2 + k];
      if (c < '0' || c > '9') digits = false;
      else n = n * 10 + (c - '0');
    }
    if (digits && n >= 1 && size_t(n) <= fields.size()) {
      const unsigned char* name = fields[size_t(n) - 1].name;
      out.append(reinterpret_cast<const char*>(name + 1), name[0]);
    } else {
      out += "???";
    }
    // i stops on the reference's last byte and the loop's own step moves past it. A cut-off
    // reference ends the loop.
    i = whole ? i + 1 + length : text.size();
  }
  return out;
}

int32_t CompleteImportedFormulas(FileRecord* file) {
  int32_t stored = 0;
  for (const TargetField& f : ReadTargetFields(file)) {
    if (f.kind != kFieldKindStoredCalculation && f.kind != kFieldKindUnstoredCalculation) continue;
    unsigned char key[16];
    std::memcpy(key, f.fieldKey, size_t(f.fieldKey[0]) + 1);
    FieldDraft draft;
    OpenFieldDraft(file, key, &draft);
    LoadFieldDraftOptions(&draft);
    LoadFieldDraftFormula(false, &draft);
    // The work is done on separate handles, so the draft keeps its old text and code until the
    // compile has succeeded.
    Handle text = NewHandle(0);
    Handle code = NewHandle(0);
    bool ready = text != nullptr && code != nullptr && draft.formulaText != nullptr &&
                 SetHandleText(text, HandleText(draft.formulaText));
    if (ready) {
      int32_t size = RegenerateFormulaText(file, text, int32_t(GetHandleSize(text)));
      // The returned size becomes the handle's size, because HandleText reads the whole block on
      // the next line.
      SetHandleSize(text, size);
      ready = SetHandleText(text, ResolveFieldNumbers(file, HandleText(text)));
    }
    int16_t errorStart = 0, errorEnd = 0;
    ErrorNumber error = 0;
    if (ready && CompileFormula(file, text, code, key, &errorStart, &errorEnd, &error, kFormulaNames)) {
      // After the swap the draft owns the new handles and the locals hold the old ones. The
      // disposal below therefore frees the old pair on success and the unused new pair on failure.
      std::swap(draft.formulaText, text);
      std::swap(draft.formulaCode, code);
      StoreFieldDraft(&draft);
      ++stored;
    }
    if (text != nullptr) DisposeHandle(text);
    if (code != nullptr) DisposeHandle(code);
    DisposeFieldDraft(&draft);
  }
  return stored;
}
