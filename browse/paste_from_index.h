// Paste Special's From Index and From Last Record: the values stored in the active field's
// index offered in the View Index dialog (277), and the field's value in the file's last
// record, pasted into the active field with undo kind 7.
#pragma once

#include <cstdint>

#include "error_numbers.h"
#include "tb_types.h"

struct FileRecord;
struct IndexWalkerRecord;
struct ProgressRecord;

constexpr int16_t kViewIndexDialog = 277;
constexpr int16_t kViewIndexPaste = 1;
constexpr int16_t kViewIndexCancel = 2;
constexpr int16_t kViewIndexList = 3;
constexpr int16_t kViewIndexWords = 4;
constexpr uint8_t kPasteUndoKind = 7;
// The marker each row's text starts with.
constexpr uint8_t kIndexRowMarker = 0x01;

// The walker of the open View Index dialog; nil when none is open.
extern IndexWalkerRecord* ViewIndexWalker;

// The mode offered for a field of the file: words only for a text field whose file
// remembers individual words; the check box is shown for text fields only.
Boolean IndexModeIsWholeValues(FileRecord* file, uint8_t fieldType);
Boolean IndexShowsWordsBox(uint8_t fieldType);
void RememberIndexMode(FileRecord* file, uint8_t fieldType, Boolean wholeValues);
void ForgetIndexMode(FileRecord* file);

// One walk of ViewIndexWalker in its mode from the start: with a nil row procedure the
// entries are counted (the progress idled at each, 1 when the user cancels); otherwise the
// first *count entries are handed over as rows (the marker and the entry).
typedef void (*IndexRowProc)(void* context, int32_t row, const unsigned char* text);
ErrorNumber WalkViewIndex(ProgressRecord* progress, IndexRowProc row, void* context,
                          int32_t* count);
// Fills the list (a ListHandle) from ViewIndexWalker (a silent, cancellable progress): the
// rows added at the top. True on success; 1 (cancelled) and 2 (no memory) are shown and give
// false.
Boolean FillIndexList(void* list);
// The dialog's walker opened on the field's index (error when it is not indexable),
// switched between whole values and words, and closed.
struct FieldRef;
ErrorNumber OpenViewIndexWalker(const FieldRef* field, Boolean wholeValues);
void SwitchViewIndexMode(Boolean wholeValues);
void CloseViewIndexWalker();
// A row of the list pasted over the active field's selection: the marker dropped, one
// space appended in words mode while the field is edited as text. 0, 200/201 read-only.
ErrorNumber PasteIndexRow(const unsigned char* rowText, Boolean wholeValues);
// The View Index list's font and size: the field's own font, at most 16 points, when its
// index language is one of the codes in ownFontLanguages (list 11 item 27), else the
// program's list font and size; the extend modifier held inverts the choice.
struct TextFormat;
void IndexListFont(uint8_t indexLanguage, ConstStr255Param ownFontLanguages, const TextFormat* fieldFormat,
                   Boolean extend, int16_t* font, int16_t* size);
// From Index: the dialog over the active field's index. A field without access or not
// indexable beeps and shows nothing.
void ViewIndexDialog();
// From Last Record: the field's value in the file's last record pasted into the active
// field (over everything, and on to the next field, with thenNextField); nothing without a
// last record.
void PasteFromLastRecord(Boolean thenNextField);
