#pragma once
#include <functional>
#include <optional>
#include <string>

#include "database/cd_info_model.h"
#include "platform/ui/dialog_template.h"

namespace karvo {

class Database;
class PlayerCore;

// "CD Info": names a stored disc and its tracks and chooses the tracks that
// play, editing the records in place. Modeless; the viewer that opens it is
// its parent and is told to list again on "Done".
class CdInfoDialog : public TemplateDialog {
    Q_OBJECT
public:
    CdInfoDialog(PlayerCore& core, Database& db, std::string discKey, std::function<void()> refillViewer,
                 QWidget* parent = nullptr);
    ~CdInfoDialog() override;

    const std::string& discKey() const { return discKey_; }
    // "Done": artist and title as they stand, the shown line committed.
    bool closeQuery() override;

protected:
    // Tab is command 1000: it walks the fields and the track lines.
    bool focusNextPrevChild(bool next) override;

private:
    class Host final : public CdInfoHost {
    public:
        Host(PlayerCore& core, Database& db, std::function<void()> refill)
            : core_(core), db_(db), refill_(std::move(refill)) {}
        void storeCurrentDisc() override;
        void recallCurrentDisc() override;
        void refreshDiscInDrive() override;
        void refillViewer() override {
            if (refill_) refill_();
        }

    private:
        PlayerCore& core_;
        Database& db_;
        std::function<void()> refill_;
    };

    CdInfoModel::Controls controls() const;
    void showTrack(const std::optional<CdInfoModel::Shown>& shown);
    void tab();

    std::string discKey_;
    Host host_;
    CdInfoModel model_;
};

// Opens the dialog for the stored disc `discKey`, deleted when it closes.
CdInfoDialog* openCdInfo(PlayerCore& core, Database& db, const std::string& discKey, std::function<void()> refillViewer,
                         QWidget* parent);

}  // namespace karvo
