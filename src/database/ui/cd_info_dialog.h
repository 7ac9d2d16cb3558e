#pragma once
#include <functional>
#include <optional>
#include <string>

#include "cd/disc_id.h"
#include "database/cd_info_model.h"
#include "platform/ui/dialog_template.h"

namespace karvo {

class Database;
class PlayerCore;
struct LookupResult;
struct OnlineNames;

// "CD Info": names a stored disc and its tracks and chooses the tracks that
// play, editing the records in place. Modeless; the viewer that opens it is
// its parent and is told to list again on "Done".
class CdInfoDialog : public TemplateDialog {
    Q_OBJECT
public:
    // `online` (not owned; may be null: no ids, no look-up) shows the disc's
    // ids and looks it up on "Look Up".
    CdInfoDialog(PlayerCore& core, Database& db, std::string discKey, std::function<void()> refillViewer,
                 QWidget* parent = nullptr, const OnlineNames* online = nullptr);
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
    void lookUp();
    void lookedUp(const LookupResult& result);

    std::string discKey_;
    Host host_;
    CdInfoModel model_;
    const OnlineNames* online_;
    std::optional<DiscIds> ids_;  // from KARVO.IDS
};

// Opens the dialog for the stored disc `discKey`, deleted when it closes.
CdInfoDialog* openCdInfo(PlayerCore& core, Database& db, const std::string& discKey, std::function<void()> refillViewer,
                         QWidget* parent, const OnlineNames* online = nullptr);

}  // namespace karvo
