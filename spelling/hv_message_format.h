// Building the text and caption of a maker message (HalvardMessage), without windows.
#pragma once

#include <string>

// The template with each "%1", "%2", "%3" replaced by its insert; a percent sign before
// any other character, or before the digit of a missing (null) insert, stays as written.
std::string FormatHalvardMessage(const char* messageTemplate, const char* insert1, const char* insert2,
                                 const char* insert3);

constexpr int kCaptionIdLimit = 44;    // characters kept of a caption string
constexpr int kCaptionTextLimit = 45;  // a caption text this long or longer is not used
// The caption: the caption id's text (at most 44 characters) when the id is not 0, else
// the caption text when shorter than 45 characters, else the default caption.
std::string ChooseHalvardCaption(unsigned captionId, const std::string& captionIdText, const char* captionText,
                                 const std::string& defaultCaption);
