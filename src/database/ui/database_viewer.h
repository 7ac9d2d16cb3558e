#pragma once
#include <optional>
#include <string>
#include <vector>

#include "database/ui/database_context.h"
#include "platform/ui/dialog_template.h"

namespace karvo {

class CdInfoDialog;

// "CD Database": every stored disc in a sorted list, the stored tracks of
// the chosen one, a search by track name and the buttons that edit, delete
// or export a disc. Modeless beside the player. Its lines name discs by key
// and tracks by number, so discs the player reads meanwhile cannot shift them.
class DatabaseViewer : public TemplateDialog {
    Q_OBJECT
public:
    explicit DatabaseViewer(const DatabaseContext& context, QWidget* parent = nullptr);
    ~DatabaseViewer() override;

    // The list of discs again, the chosen disc kept; the caption counts.
    void refillDiscList();
    // The key of the chosen disc's line, if one is chosen.
    std::optional<std::string> chosenDisc() const;
    // The track list's horizontal extent in pixels.
    int trackExtent() const { return trackExtent_; }

    // The buttons.
    void findTrack();                // 1030
    CdInfoDialog* editChosenDisc();  // 1040: null when no disc is chosen
    void deleteDisc();               // 1041
    void exportChosenDisc();         // 1042

private:
    void notify(int id, Notification code);
    void refill(const std::optional<std::string>& choose);
    bool chooseDisc(const std::string& key);
    void showDiscTracks();
    void showTrackInfo();
    std::optional<std::string> discInDrive() const;

    DatabaseContext context_;
    std::vector<std::string> lineKeys_;  // the disc key of each line
    int trackExtent_ = 0;
};

}  // namespace karvo
