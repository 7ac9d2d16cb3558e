#pragma once
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "platform/prompts.h"

namespace karvo {

// A tool's prompts: messages go to stderr as "<tool>: <caption>: <text>",
// questions are answered No (Cancel, or Ok when that is all there is),
// inputs and file choices are cancelled.
class StderrPrompts final : public Prompts {
public:
    explicit StderrPrompts(std::string tool) : tool_(std::move(tool)) {}
    void beep() override {}
    MessageResult messageBox(std::string_view text, std::string_view caption, MessageIcon, MessageButtons b) override {
        std::fprintf(stderr, "%s: %.*s: %.*s\n", tool_.c_str(), static_cast<int>(caption.size()), caption.data(),
                     static_cast<int>(text.size()), text.data());
        return b == MessageButtons::Ok         ? MessageResult::Ok
               : b == MessageButtons::OkCancel ? MessageResult::Cancel
                                               : MessageResult::No;
    }
    std::optional<std::string> inputText(std::string_view, std::string_view, std::string_view) override {
        return std::nullopt;
    }
    std::optional<std::string> openFile(std::string_view, std::string_view) override { return std::nullopt; }

private:
    std::string tool_;
};

}  // namespace karvo
