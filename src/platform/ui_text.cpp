/*
 * Fills the numbered places of a pattern with fillText(), which also puts the result with its
 * pattern and parts in a bounded list under a lock, where filledFrom() looks it up by the whole
 * text.
 */
#include "platform/ui_text.h"

#include <deque>
#include <mutex>
#include <utility>

namespace karvo {
namespace {

// Enough for every text one window shows at a time (messages, a screen
// reader's names and values) without growing through a long run.
constexpr size_t kRememberedTexts = 256;

std::mutex rememberedLock;
std::deque<std::pair<std::string, FilledText>>& remembered() {
    static std::deque<std::pair<std::string, FilledText>> texts;
    return texts;
}

}  // namespace

std::string fillText(const char* pattern, std::initializer_list<std::string_view> parts) {
    const std::string_view p(pattern);
    std::string out;
    for (size_t i = 0; i < p.size(); ++i) {
        // "%2" gives '2' - '1' = 1, the second part; a "%" at the end, or a place without a part,
        // is copied as it stands.
        const size_t n = i + 1 < p.size() ? static_cast<size_t>(p[i + 1] - '1') : parts.size();
        if (p[i] == '%' && n < parts.size()) {
            out += parts.begin()[n];
            ++i;
        } else {
            out += p[i];
        }
    }
    FilledText made{pattern, std::vector<std::string>(parts.begin(), parts.end())};
    std::lock_guard lock(rememberedLock);
    auto& texts = remembered();
    texts.emplace_back(out, std::move(made));
    if (texts.size() > kRememberedTexts) texts.pop_front();
    return out;
}

std::optional<FilledText> filledFrom(std::string_view text) {
    std::lock_guard lock(rememberedLock);
    const auto& texts = remembered();
    // Newest first: of two equal texts, the later one's pattern and parts count.
    for (auto it = texts.rbegin(); it != texts.rend(); ++it)
        if (it->first == text) return it->second;
    return std::nullopt;
}

}  // namespace karvo
