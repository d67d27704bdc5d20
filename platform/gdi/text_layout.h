// The lines DrawTextW shows for a text, a rectangle width and its format
// flags: prefix characters taken out, line breaks and word breaks applied,
// and each line cut with an ellipsis when asked.
#pragma once

#include "gdi/font_face.h"

#include <ce/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace ce {

struct TextLine {
    std::u16string text;
    int width = 0;       // pixels
    int underline = -1;  // index of the prefixed character, or -1
};

std::vector<TextLine> LayoutText(FontFace& face, std::u16string_view text, int rectWidth, UINT format);

}  // namespace ce
