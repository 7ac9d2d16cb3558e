/*
 * Stands in for the user in tests of code that asks questions. A test queues replies beforehand,
 * each call takes the next one from the front, and the questions stay in call order for the test
 * to check. Message boxes and input dialogs take replies from separate queues but share one
 * record.
 */
#pragma once
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/prompts.h"

namespace karvo::test {

// Answers from a script and records every question. Message boxes without a
// scripted answer get Ok / No; input dialogs without one are cancelled.
class ScriptedPrompts : public Prompts {
public:
    struct Asked {
        std::string text, caption;
        MessageIcon icon;
        MessageButtons buttons;
    };
    std::deque<MessageResult> answers;
    // Queue std::nullopt to cancel one dialog and still answer a later one.
    std::deque<std::optional<std::string>> inputs;
    std::vector<Asked> asked;
    int beeps = 0;

    void beep() override { ++beeps; }
    MessageResult messageBox(std::string_view text, std::string_view caption, MessageIcon icon,
                             MessageButtons buttons) override {
        asked.push_back({std::string(text), std::string(caption), icon, buttons});
        if (!answers.empty()) {
            MessageResult r = answers.front();
            answers.pop_front();
            return r;
        }
        return buttons == MessageButtons::Ok ? MessageResult::Ok : MessageResult::No;
    }
    std::optional<std::string> inputText(std::string_view caption, std::string_view prompt,
                                         std::string_view initial) override {
        // The prompt is stored as the text, so texts() lists input dialogs among the message boxes
        // in the order asked.
        asked.push_back({std::string(prompt), std::string(caption), MessageIcon::None, MessageButtons::OkCancel});
        if (inputs.empty()) return std::nullopt;
        auto r = inputs.front();
        inputs.pop_front();
        return r;
    }
    // File dialogs are always cancelled and leave no entry in asked.
    std::optional<std::string> openFile(std::string_view, std::string_view) override { return std::nullopt; }

    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& a : asked) out.push_back(a.text);
        return out;
    }
};

}  // namespace karvo::test
