// What Layout mode's clicks hand on to the passes around them: the part dialogs and the
// Size palette, objects active in place, the text and creation tools, a text object being
// edited, context menus, and what a double-click opens. Until a pass is built the program
// links do-nothing stand-ins (shell/pending_stand_ins.cpp) that leave every click
// unhandled; the tests link the recording fakes of tests/fakes/fake_layout_click_partners.cpp.
#pragma once

#include <cstdint>

#include "tb_events.h"
#include "tb_types.h"

// Built: the selection's format and Portal Setup.
#include "format_dialogs.h"
#include "selection_format.h"

struct FileRecord;

// The Part Definition dialog for the part at index (a double-click on its label; built:
// part_definition_dialog.cpp, Windows build).
void EditPartDefinition(FileRecord* file, int16_t index);
// An object active in place is deactivated: true, and the click ends there.
Boolean EndOleInPlaceOnClick(FileRecord* file);
// The text and creation tools and the text object being edited (built: object_creation.cpp
// and text_object_edit.cpp, library layout_text_tools).
// The text tool at a layout point: a text object opened or made there (mayDrag: its
// rectangle may be drawn first).
void TextToolClick(FileRecord* file, Point point, Boolean mayDrag);
// A creation tool (3 to 8) draws a new object from the point; its index, -1 when none.
int16_t CreationToolClick(FileRecord* file, const EventRecord* event, Point point);
// The view rectangle (layout focus pixels) and index of the text object being edited; false
// when none.
Boolean ActiveTextObjectRect(Rect* rect, int16_t* index);
// Ends the text object's editing, the object selected when asked.
void EndTextObjectEdit(FileRecord* file, Boolean selectObject);
// The context menu of an object, at a point in the layout focus's pixels (built:
// object_context_menus.cpp, library layout_interaction; the click tests keep
// tests/fakes/fake_layout_context_click.cpp).
void LayoutContextClick(FileRecord* file, int16_t index, Point point);

// What a double-click opens.
void DefineButton(FileRecord* file, int16_t index);
// Built: field_choice_dialog.cpp (library layout_interaction); other tests keep
// tests/fakes/fake_field_choice.cpp.
void SpecifyFieldForObject(FileRecord* file, int16_t index);
// The text object's editing begins (built with the tools); an error (3406: locked) or 0.
int16_t BeginTextObjectEdit(FileRecord* file, int16_t index, int16_t flags);
void DoubleClickPictureObject(FileRecord* file, int16_t index);
// The format command of a field result type: 1 text, 2 number, 3 date, 4 time, 5 graphic
// (built: format_command_for_result.cpp, Windows build; the graphic format's is not there).
void FormatCommandForResult(FileRecord* file, uint8_t resultType);
