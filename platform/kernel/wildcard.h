// File-name patterns of the platform's file search.
#pragma once

#include <string_view>

namespace ce {

// '*' matches any run of characters (also none), '?' exactly one; letters
// compare without case. As on the platform, a pattern ending in ".*" also
// takes names without an extension, so "*.*" matches every name.
bool MatchesWildcard(std::u16string_view pattern, std::u16string_view name);

bool HasWildcard(std::u16string_view name);

}  // namespace ce
