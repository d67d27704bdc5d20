#include "kernel/wildcard.h"

#include <ce/crt.h>

namespace ce {

namespace {

// Greedy match that backtracks to the last '*' only: linear in practice and
// never exponential.
bool MatchPlain(std::u16string_view pattern, std::u16string_view name)
{
    size_t p = 0, n = 0;
    size_t starP = std::u16string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && (pattern[p] == u'?' || FoldCase(pattern[p]) == FoldCase(name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::u16string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

}  // namespace

bool MatchesWildcard(std::u16string_view pattern, std::u16string_view name)
{
    if (MatchPlain(pattern, name))
        return true;
    if (pattern.ends_with(u".*") && name.find(u'.') == std::u16string_view::npos)
        return MatchPlain(pattern.substr(0, pattern.size() - 2), name);
    return false;
}

bool HasWildcard(std::u16string_view name)
{
    return name.find_first_of(u"*?") != std::u16string_view::npos;
}

}  // namespace ce
