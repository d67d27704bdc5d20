#include "gdi/text_layout.h"

#include "gdi/text_painter.h"

#include <ce/gdi.h>

namespace ce {

namespace {

const char16_t kEllipsis[] = u"...";

// Splits at CR LF, LF or CR; a single line keeps everything but the breaks.
std::vector<std::u16string> SplitLines(std::u16string_view text, bool single)
{
    std::vector<std::u16string> lines(1);
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        if (c != u'\r' && c != u'\n') {
            lines.back().push_back(c);
            continue;
        }
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        if (!single)
            lines.emplace_back();
    }
    return lines;
}

// "&x" underlines x, "&&" shows one ampersand.
TextLine TakePrefix(const std::u16string& raw)
{
    TextLine line;
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == u'&' && i + 1 < raw.size()) {
            ++i;
            if (raw[i] != u'&')
                line.underline = static_cast<int>(line.text.size());
        }
        line.text.push_back(raw[i]);
    }
    return line;
}

// Greedy breaking at spaces; a word wider than the rectangle stands alone.
void BreakWords(FontFace& face, const TextLine& line, int width, std::vector<TextLine>& out)
{
    size_t start = 0;
    while (start < line.text.size()) {
        size_t end = start, lastBreak = std::u16string::npos;
        while (end < line.text.size()) {
            if (line.text[end] == u' ')
                lastBreak = end;
            if (MeasureRun(face, std::u16string_view(line.text).substr(start, end - start + 1)) > width)
                break;
            ++end;
        }
        if (end < line.text.size() && lastBreak != std::u16string::npos && lastBreak >= start)
            end = lastBreak;
        if (end == start)
            end = start + 1;
        out.push_back(TextLine{line.text.substr(start, end - start), 0, -1});
        start = end;
        while (start < line.text.size() && line.text[start] == u' ')
            ++start;
    }
    if (line.text.empty())
        out.push_back(TextLine{});
}

void CutWithEllipsis(FontFace& face, TextLine& line, int width)
{
    if (line.width <= width)
        return;
    int ellipsis = MeasureRun(face, kEllipsis);
    while (!line.text.empty() && MeasureRun(face, line.text) + ellipsis > width)
        line.text.pop_back();
    line.text += kEllipsis;
    if (line.underline >= static_cast<int>(line.text.size()) - 3)
        line.underline = -1;
    line.width = MeasureRun(face, line.text);
}

}  // namespace

std::vector<TextLine> LayoutText(FontFace& face, std::u16string_view text, int rectWidth, UINT format)
{
    std::vector<TextLine> lines;
    for (const std::u16string& raw : SplitLines(text, format & DT_SINGLELINE)) {
        TextLine line = (format & DT_NOPREFIX) ? TextLine{raw, 0, -1} : TakePrefix(raw);
        if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE))
            BreakWords(face, line, rectWidth, lines);
        else
            lines.push_back(line);
    }
    for (TextLine& line : lines) {
        line.width = MeasureRun(face, line.text);
        if ((format & DT_END_ELLIPSIS) && !(format & DT_CALCRECT))
            CutWithEllipsis(face, line, rectWidth);
    }
    return lines;
}

}  // namespace ce
