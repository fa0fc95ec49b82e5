// One attribute of a text format applied to the selection of a styled-text record.
#pragma once

#include <cstdint>

#include "format_records.h"
#include "tb_qte.h"
#include "tb_styles.h"

struct FileRecord;

// Attribute codes of the text attribute menus.
constexpr int16_t kApplyFont = 12, kApplySize = 13, kApplySizeStep = 14, kApplyAddFace = 15,
                  kApplyReplaceFace = 16, kApplyAlignment = 17, kApplyVerticalAlignment = 18,
                  kApplyLineSpacing = 19, kApplyColour = 20, kApplyTabs = 21,
                  kApplyIndents = 22, kApplyParagraph = 23, kApplyEverything = 24;

// The parts of a paragraph style codes 21 to 23 carry: the tab stops with their fill and
// alignment characters; the three indents; everything but the tabs.
constexpr int32_t kTabsParaMask = kQTEParaTabStops | kQTEParaTabLeaders;
constexpr int32_t kIndentsParaMask = kQTEParaLeftIndent | kQTEParaFirstIndent | kQTEParaRightIndent;
constexpr int32_t kParagraphParaMask = 0x007F;
// The paragraph mask of code 21 to 23; 0 for any other code.
int32_t ParaMaskOfAttribute(int16_t code);

// Applies code's attribute of format to the record's selection (sizes zoomed; a size step
// adds the format's size, negative to shrink), then marks owner's rulers. Vertical
// alignment (18) is the whole text's. Codes 21 to 23 take their part of paragraph (in
// layout units, zoomed for the record; nil: nothing). Codes the record has no attribute
// for do nothing.
void ApplyTextFormatAttribute(FileRecord* owner, QTEHandle record, const TextFormat* format,
                              int16_t code, const ParaStyle* paragraph = nullptr);
// The same with the current default format.
void ApplyFormatAttributeToText(FileRecord* owner, QTEHandle record, int16_t code);
