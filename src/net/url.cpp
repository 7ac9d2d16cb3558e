/*
 * Builds request addresses: buildUrl joins base, path and query and sends each key and value
 * through urlEncode.
 */
#include "net/url.h"

#include <cstdlib>

namespace karvo {

std::string urlEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // Read as unsigned so that bytes from 0x80 up give table indexes 0 to 15: 0xC3 becomes "%C3".
    for (unsigned char c : text) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string buildUrl(std::string_view base, std::string_view path,
                     const std::vector<std::pair<std::string, std::string>>& query) {
    std::string url(base);
    while (!url.empty() && url.back() == '/') url.pop_back();
    // The base has lost its trailing slashes, so "b" and "/b" both join with one. The path goes in
    // unencoded; the caller must pass it ready for use.
    if (!path.empty() && path.front() != '/') url += '/';
    url += path;
    char sep = '?';
    for (const auto& [key, value] : query) {
        url += sep;
        url += urlEncode(key);
        url += '=';
        url += urlEncode(value);
        sep = '&';
    }
    return url;
}

std::string baseUrlFromEnvironment(const char* name, std::string_view fallback) {
    const char* value = std::getenv(name);
    if (value && *value) return value;
    return std::string(fallback);
}

} // namespace karvo
