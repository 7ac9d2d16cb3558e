#pragma once
#include <string>
#include <vector>

namespace karvo {

class Prompts;

// The files one save attempt could not write: one line each, naming the file
// and the system's reason. The user's change stays in memory; the next save
// tries again.
struct SaveFailures {
    std::vector<std::string> lines;
    bool ok() const { return lines.empty(); }
    void add(std::string line) { lines.push_back(std::move(line)); }
    void add(const SaveFailures& more) { lines.insert(lines.end(), more.lines.begin(), more.lines.end()); }
    std::string text() const;  // the lines joined by newlines
};

// Where failed saves are told: a message box while the window is up, one per
// save attempt; stderr once the window is gone (at the end of the run, at
// SIGTERM, at the end of the desktop session). GUI thread only.
class SaveFailureTeller {
public:
    // `prompts` must outlive the teller.
    explicit SaveFailureTeller(Prompts& prompts) : prompts_(prompts) {}

    // Message boxes from now on (true) or stderr (false, the start).
    void setWindowUp(bool up) { windowUp_ = up; }
    bool windowUp() const { return windowUp_; }

    // Tells at once, or at the end of the open attempt.
    void tell(const SaveFailures& failures);

    // One save attempt that may write several files: whatever fails in it
    // is told once, when the last Attempt in scope ends.
    class Attempt {
    public:
        explicit Attempt(SaveFailureTeller& teller);
        ~Attempt();
        Attempt(const Attempt&) = delete;
        Attempt& operator=(const Attempt&) = delete;

    private:
        SaveFailureTeller& teller_;
    };

private:
    void show(const SaveFailures& failures);

    Prompts& prompts_;
    bool windowUp_ = false;
    int openAttempts_ = 0;
    SaveFailures pending_;
};

}  // namespace karvo
