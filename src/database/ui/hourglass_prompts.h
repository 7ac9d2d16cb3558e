#pragma once
#include "platform/prompts.h"

namespace karvo {

// The hourglass cursor for as long as this object lives, taken away while
// any prompt it passes on is open so that the user answers with the normal
// pointer. GUI thread only.
class HourglassPrompts final : public Prompts {
public:
    explicit HourglassPrompts(Prompts& inner);
    ~HourglassPrompts() override;
    HourglassPrompts(const HourglassPrompts&) = delete;
    HourglassPrompts& operator=(const HourglassPrompts&) = delete;

    void beep() override { inner_.beep(); }
    MessageResult messageBox(std::string_view text, std::string_view caption, MessageIcon icon,
                             MessageButtons buttons = MessageButtons::Ok) override;
    MessageResult namedMessageBox(std::string_view text, std::string_view name, MessageIcon icon,
                                  MessageButtons buttons = MessageButtons::Ok) override;
    std::optional<std::string> inputText(std::string_view caption, std::string_view prompt,
                                         std::string_view initial) override;
    std::optional<std::string> openFile(std::string_view caption, std::string_view filter) override;

private:
    void busy(bool on);
    // Asks with the normal pointer; the hourglass comes back after the answer.
    template <class Ask>
    auto withPointer(Ask ask);

    Prompts& inner_;
    bool busy_ = false;
};

}  // namespace karvo
