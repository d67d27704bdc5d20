#include "gdi/font.h"

#include <ce/crt.h>

#include <cstdio>
#include <mutex>
#include <set>
#include <string>

namespace ce {

namespace {

const char kRegularFile[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char kBoldFile[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr int kDefaultEmPixels = 12;  // lfHeight 0: the system font's size
constexpr int kBoldWeight = 600;
constexpr int kMaxEmPixels = 1024;

std::u16string FaceName(const LOGFONTW& logical)
{
    std::u16string name;
    for (int i = 0; i < LF_FACESIZE && logical.lfFaceName[i]; ++i)
        name.push_back(logical.lfFaceName[i]);
    return name;
}

void ReportFallback(const std::u16string& name)
{
    static std::mutex lock;
    static std::set<std::u16string> reported;
    std::lock_guard guard(lock);
    if (!reported.insert(name).second)
        return;
    std::string narrow;
    for (char16_t c : name)
        narrow.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    std::fprintf(stderr, "libce: font \"%s\" is not available; using DejaVu Sans\n", narrow.c_str());
}

}  // namespace

std::shared_ptr<Font> Font::Create(const LOGFONTW& logical)
{
    std::u16string name = FaceName(logical);
    if (!name.empty() && _wcsicmp(name.c_str(), u"DejaVu Sans") != 0)
        ReportFallback(name);
    const char* file = logical.lfWeight >= kBoldWeight ? kBoldFile : kRegularFile;
    int em = kDefaultEmPixels;
    if (logical.lfHeight < 0)
        em = -logical.lfHeight;
    else if (logical.lfHeight > 0)
        em = FontFace::EmForCellHeight(file, logical.lfHeight);
    em = em < 1 ? 1 : (em > kMaxEmPixels ? kMaxEmPixels : em);
    auto face = FontFace::Get(file, em);
    if (!face)
        face = FontFace::Get(kRegularFile, em);
    if (!face)
        return nullptr;
    // The face name is kept terminated within its LF_FACESIZE characters,
    // whatever the program left in the last one, so GetObjectW hands back
    // a string a reader can stop in.
    LOGFONTW kept = logical;
    kept.lfFaceName[LF_FACESIZE - 1] = 0;
    return std::shared_ptr<Font>(new Font(kept, std::move(face)));
}

}  // namespace ce
