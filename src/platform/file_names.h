#pragma once
#include <string>
#include <string_view>

namespace karvo {

// True when the two names are equal apart from the case of A to Z; other
// bytes (digits, UTF-8 sequences) must match exactly.
bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b);

// The path of the entry `name` in `folder`, found ignoring the case of A to Z
// so that files copied from a system without case find each other
// ("12345678.kcd" for "12345678.KCD"). An exact match wins; among several
// others the first in byte order is taken. Without a match, or when the
// folder cannot be read, the path that a new file of that name would get.
std::string findFileIgnoringCase(const std::string& folder, std::string_view name);

}  // namespace karvo
