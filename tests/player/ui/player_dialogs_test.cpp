/*
 * Runs the volume device dialog with a callback in the user's place: the callback gets the dialog,
 * reads its lists, picks lines and accepts or rejects. The tests then compare the returned index,
 * and the sound output passed by pointer, with what the callback did.
 */
#include <gtest/gtest.h>

#include "cd/cd_driver.h"
#include "cd/sound_output.h"
#include "platform/ui/dialog_template.h"
#include "player/ui/player_dialogs.h"

namespace karvo {
namespace {

TEST(VolumeDeviceDialog, ListsVolumeDevicesByNameAndReturnsTheIndex) {
    const std::vector<VolumeDevice> devices = {
        {0, "Line In", true},
        {1, "CD Audio", true},
        {2, "Mic Boost", false},
    };
    std::vector<std::string> lines;
    const int chosen = runVolumeDeviceDialog(devices, nullptr, [&](TemplateDialog& d) {
        for (int i = 0; i < d.stringCount(kVolumeListId); ++i) lines.push_back(d.stringAt(kVolumeListId, i));
        d.setCurrentIndex(kVolumeListId, 0);
        d.accept();
    });
    EXPECT_EQ(lines, (std::vector<std::string>{"CD Audio", "Line In"}));
    EXPECT_EQ(chosen, 1);

    struct Case {
        const char* how;
        std::function<void(TemplateDialog&)> script;
    } none[] = {
        {"Ok without a selection", [](TemplateDialog& d) { d.accept(); }},
        {"closed",
         [](TemplateDialog& d) {
             d.setCurrentIndex(kVolumeListId, 1);
             d.reject();
         }},
    };
    // Accepting with nothing selected and rejecting after a selection both give -1, which is no
    // valid index.
    for (const Case& c : none) EXPECT_EQ(runVolumeDeviceDialog(devices, nullptr, c.script), -1) << c.how;
}

TEST(VolumeDeviceDialog, OffersTheSoundOutputAndKeepsItWhenClosed) {
    const std::vector<VolumeDevice> devices = {{0, "Karvo CD stream", true}};
    struct Case {
        const char* how;
        int pick;  // line of the drop-down, -1: left as it is
        bool ok;
        SoundOutput expected;
    };
    const Case cases[] = {
        {"the stored choice is shown and kept", -1, true, SoundOutput::Alsa},
        {"the server chosen", 1, true, SoundOutput::Pulse},
        {"silent chosen", 3, true, SoundOutput::Null},
        {"chosen, then closed", 1, false, SoundOutput::Alsa},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        SoundOutput output = SoundOutput::Alsa;
        int shown = -1;
        runVolumeDeviceDialog(
            devices, nullptr,
            [&](TemplateDialog& d) {
                shown = d.currentIndex(kSoundOutputListId);
                if (c.pick >= 0) d.setCurrentIndex(kSoundOutputListId, c.pick);
                c.ok ? d.accept() : d.reject();
            },
            &output);
        EXPECT_EQ(shown, 2);  // "ALSA default device"
        EXPECT_EQ(soundOutputName(output), soundOutputName(c.expected));
    }
}

}  // namespace
}  // namespace karvo
