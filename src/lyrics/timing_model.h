#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "cd/disc_position.h"
#include "lyrics/song.h"

namespace karvo {

class CdDriver;
class LyricsHost;

// The timing dialog's labels and focus. Implemented by the Qt dialog and, in
// tests, by a recorder. GUI thread.
class TimingView {
public:
    virtual ~TimingView() = default;
    virtual void setCaption(std::string_view text) = 0;
    virtual void showUpcoming(std::string_view text) = 0;  // label 121
    virtual void showTapped(std::string_view text) = 0;    // label 122
    virtual void showPartNumber(int part) = 0;             // label 148
    virtual void focusHitMe() = 0;
    // Destroys the dialog; the dialog then calls TimingModel::closed().
    virtual void closeDialog() = 0;
};

// Tapping the syllable times of one part against the playing track. GUI thread.
class TimingModel {
public:
    // The two labels hold one line of this many bytes at most.
    static constexpr size_t kMaxLineText = 100;

    TimingModel(int track, LyricsHost& host, CdDriver& cd, TimingView& view);

    // The singer's lyrics delay: the sound is heard this much after the
    // drive's clock, and so are the taps that follow it.
    void setHeardDelay(int delayMs) { heardDelayMs_ = delayMs; }

    void setUp();
    void start();     // button 124 "Start"
    void hitMe();     // button 123 "HIT ME": call it as the key or click arrives
    void oops();      // button 125 "Oops"
    void prevPart();  // button 149 "<"
    void nextPart();  // button 150 ">"
    void keep();      // button 120 "Keep"
    // The dialog is going away; only the first call acts.
    void closed();

    int part() const { return part_; }
    int nextTap() const { return nextTap_; }
    int lineStart() const { return lineStart_; }
    DiscPosition lineStartPosition() const { return lineStartPosition_; }
    DiscPosition runUpPosition() const { return runUpPosition_; }
    const std::string& tappedText() const { return tapped_; }

private:
    SongList<Syllable>* list();
    int count();
    void reset();
    void showNextLine();
    void setUpcoming(std::string text);
    void setTapped(std::string text);

    int track_;
    LyricsHost& host_;
    CdDriver& cd_;
    TimingView& view_;
    int part_ = 1;
    int nextLine_ = 0;                // first syllable of the line after the one shown
    int heardDelayMs_ = 0;
    int nextTap_ = 0;                 // the syllable the next tap times
    int lineStart_ = -1;              // first syllable of the line being tapped; -1 before "Start"
    DiscPosition lineStartPosition_;  // where the current line's first tap was
    DiscPosition runUpPosition_;      // where the line before it began: "Oops" plays from here
    std::string upcoming_;
    std::string tapped_;
    bool newLine_ = true;  // the next tap starts a line
    bool closed_ = false;
};

}  // namespace karvo
