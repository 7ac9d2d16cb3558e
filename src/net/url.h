#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace karvo {

// Percent-encodes everything but the unreserved characters of RFC 3986,
// so UTF-8 names and '&', '=', '+' survive as query values.
std::string urlEncode(std::string_view text);

// base + path + "?k=v&..." with every value encoded. `base` may end in '/'.
std::string buildUrl(std::string_view base, std::string_view path,
                     const std::vector<std::pair<std::string, std::string>>& query = {});

// The value of environment variable `name` when set and not empty, else `fallback`.
std::string baseUrlFromEnvironment(const char* name, std::string_view fallback);

} // namespace karvo
