#include <gtest/gtest.h>

#include "cd/cd_driver.h"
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
    for (const Case& c : none) EXPECT_EQ(runVolumeDeviceDialog(devices, nullptr, c.script), -1) << c.how;
}

}  // namespace
}  // namespace karvo
