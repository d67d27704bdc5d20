#include "gdi/font.h"

#include <ce/crt.h>

#include <cstdio>
#include <mutex>
#include <set>
#include <string>

namespace ce {

namespace {

struct FaceFiles {
    const char* regular;
    const char* bold;
};

// The faces the device has. The dialog faces of the platform ("MS Sans
// Serif", "MS Shell Dlg", "Tahoma") map to Liberation Sans: at 8 points on a
// 96-dpi screen it measures 6 x 13 dialog base units exactly, as they do,
// where DejaVu Sans Condensed gives 6 x 14 and DejaVu Sans 7 x 14.
const FaceFiles kDejaVuSans{"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                            "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
const FaceFiles kLiberationSans{"/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
                                "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf"};
const FaceFiles kDejaVuSansCondensed{"/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf",
                                     "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf"};

struct FaceAlias {
    const char16_t* name;
    const FaceFiles* files;
};

const FaceAlias kFaces[] = {
    {u"DejaVu Sans", &kDejaVuSans},
    {u"DejaVu Sans Condensed", &kDejaVuSansCondensed},
    {u"Liberation Sans", &kLiberationSans},
    {u"MS Sans Serif", &kLiberationSans},
    {u"MS Shell Dlg", &kLiberationSans},
    {u"MS Shell Dlg 2", &kLiberationSans},
    {u"Tahoma", &kLiberationSans},
};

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

// The files of a face name; DejaVu Sans for no name and, said once, for a
// name the device lacks.
const FaceFiles& FilesOf(const std::u16string& name)
{
    if (name.empty())
        return kDejaVuSans;
    for (const FaceAlias& alias : kFaces)
        if (_wcsicmp(name.c_str(), alias.name) == 0)
            return *alias.files;
    ReportFallback(name);
    return kDejaVuSans;
}

}  // namespace

std::shared_ptr<Font> Font::Create(const LOGFONTW& logical)
{
    const FaceFiles& files = FilesOf(FaceName(logical));
    const char* file = logical.lfWeight >= kBoldWeight ? files.bold : files.regular;
    int em = kDefaultEmPixels;
    if (logical.lfHeight < 0)
        em = -logical.lfHeight;
    else if (logical.lfHeight > 0)
        em = FontFace::EmForCellHeight(file, logical.lfHeight);
    em = em < 1 ? 1 : (em > kMaxEmPixels ? kMaxEmPixels : em);
    auto face = FontFace::Get(file, em);
    if (!face)
        face = FontFace::Get(files.regular, em);
    if (!face)
        face = FontFace::Get(kDejaVuSans.regular, em);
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
