// The label measurements of a new labels layout (dialog 529): a sheet of the label table or
// custom measurements, checked against the page setup's paper.
#pragma once

#include <cstdint>

#include "label_sheets.h"
#include "tb_types.h"

constexpr int16_t kLabelSetupDialog = 529;
constexpr int16_t kLabelAcross = 3, kLabelWidthItem = 4, kLabelHeightItem = 5,
                  kLabelFromSheet = 10, kLabelCustom = 11, kLabelSheets = 12, kLabelPicture = 13;

// On OK the label record, the labels across and one label's width; false on Cancel. The
// paper is the current file's.
Boolean LabelSetupDialog(LabelLayoutSpec* spec, int16_t* across, int16_t* width);
// The lines of the application's font at 9 points that fit on one label.
int16_t LabelLineCount(const LabelLayoutSpec& spec);
