/*
 * Holds the layouts of four dialogs as plain data, one function to each. A function builds its
 * DialogTemplate on the first call and returns a reference to that same object from then on, so
 * callers may keep the reference. A row gives a control's id, kind, text, left, top, width and
 * height, then style bits where needed. Window code reaches a control by its id alone; rows with
 * id -1 are labels and frames it has no need to address.
 */
#include "database/ui/database_templates.h"

#include "platform/ui_text.h"

namespace karvo {

// The edits, the list and the right-hand buttons all end at 214 (40 + 174, 6 + 208, 174 + 40), 6
// short of the width of 220. A wider control has to move that edge for all of them. The ids text
// ends at 170, just before the button at 174, and is 16 high where the one-line labels are 8.
const DialogTemplate& cdInfoTemplate() {
    using K = ControlKind;
    static const DialogTemplate tmpl{
        "KARVO_2",
        KARVO_TEXT("karvo", "CD Info"),
        220,
        210,
        dlg::kCaption | dlg::kSysMenu | dlg::kModalFrame,
        {},
        {
            {-1, K::LText, KARVO_TEXT("karvo", "Artist"), 6, 7, 30, 8},
            {cdinfo::kArtist, K::Edit, "", 40, 5, 174, 12},
            {-1, K::LText, KARVO_TEXT("karvo", "Title"), 6, 22, 30, 8},
            {cdinfo::kTitle, K::Edit, "", 40, 20, 174, 12},
            {-1, K::LText, KARVO_TEXT("karvo", "Tracks"), 6, 37, 30, 8},
            {cdinfo::kName, K::Edit, "", 40, 35, 174, 12},
            {cdinfo::kTracks, K::ListBox, "", 6, 51, 208, 100, ctl::kVScroll},
            {cdinfo::kPlay, K::AutoCheckBox, KARVO_TEXT("karvo", "Play"), 8, 157, 40, 12},
            {cdinfo::kDone, K::DefPushButton, KARVO_TEXT("karvo", "Done"), 174, 156, 40, 14},
            // Beside the original controls: the disc's standard ids and the online look-up.
            {cdinfo::kIds, K::LText, "", 6, 175, 164, 16},
            {cdinfo::kLookUp, K::PushButton, KARVO_TEXT("karvo", "Look Up"), 174, 175, 40, 14},
            {cdinfo::kLookUpOnline, K::AutoCheckBox, KARVO_TEXT("karvo", "Look Up Unknown Discs Online"), 6, 194, 164,
             12},
        },
    };
    return tmpl;
}

// chooseRelease fills the list and reads the answer back from it, so kList must stay a list box.
// The Cancel button ends at 254 like the list above it (210 + 44 and 6 + 248).
const DialogTemplate& releaseChoiceTemplate() {
    using K = ControlKind;
    static const DialogTemplate tmpl{
        "RELEASES",
        KARVO_TEXT("karvo", "Choose a Release"),
        260,
        130,
        dlg::kCaption | dlg::kSysMenu | dlg::kModalFrame,
        {},
        {
            {-1, K::LText, KARVO_TEXT("karvo", "MusicBrainz knows the disc from several releases:"), 6, 6, 248, 8},
            {releases::kList, K::ListBox, "", 6, 18, 248, 86, ctl::kVScroll},
            {releases::kOk, K::DefPushButton, KARVO_TEXT("karvo", "OK"), 160, 110, 44, 14},
            {releases::kCancel, K::PushButton, KARVO_TEXT("karvo", "Cancel"), 210, 110, 44, 14},
        },
    };
    return tmpl;
}

// The track list needs its horizontal scroll bar because the viewer makes its lines as wide as the
// longest name. Playable and Has Lyrics are set independently and can both be on, so they must not
// exclude each other as grouped radio buttons usually do.
const DialogTemplate& viewerTemplate() {
    using K = ControlKind;
    // The disc list is filled in the order the rules sort it, so the combo
    // itself keeps the order it is given.
    static const DialogTemplate tmpl{
        "KARVO_7",
        KARVO_TEXT("karvo", "CD Database"),
        240,
        172,
        dlg::kCaption | dlg::kSysMenu | dlg::kModalFrame,
        {},
        {
            {-1, K::GroupBox, KARVO_TEXT("karvo", "CDs"), 5, 3, 230, 30},
            {viewer::kDiscs, K::DropDownList, "", 11, 13, 218, 13, ctl::kVScroll},
            {viewer::kTracks, K::ListBox, "", 5, 38, 160, 108, ctl::kHScroll | ctl::kVScroll},
            {viewer::kFind, K::PushButton, KARVO_TEXT("karvo", "Find"), 171, 38, 64, 14},
            {-1, K::GroupBox, KARVO_TEXT("karvo", "Track"), 171, 56, 64, 60},
            {viewer::kPlayable, K::RadioButton, KARVO_TEXT("karvo", "Playable"), 175, 67, 56, 10},
            {viewer::kHasLyrics, K::RadioButton, KARVO_TEXT("karvo", "Has Lyrics"), 175, 80, 56, 10},
            {viewer::kSongFile, K::LText, "", 175, 95, 58, 16},
            {viewer::kEdit, K::PushButton, KARVO_TEXT("karvo", "Edit"), 5, 152, 40, 14},
            {viewer::kDelete, K::PushButton, KARVO_TEXT("karvo", "Delete"), 50, 152, 40, 14},
            {viewer::kExport, K::PushButton, KARVO_TEXT("karvo", "Export"), 95, 152, 40, 14},
            {viewer::kOk, K::DefPushButton, KARVO_TEXT("karvo", "Ok"), 195, 152, 40, 14},
        },
    };
    return tmpl;
}

// The text row starts empty, so whoever opens the dialog has to set convert::kText.
const DialogTemplate& convertTemplate() {
    using K = ControlKind;
    // No close box: the import ends the dialog.
    static const DialogTemplate tmpl{
        "KARVO_8",
        KARVO_TEXT("karvo", "Converting..."),
        180,
        36,
        dlg::kCaption | dlg::kModalFrame,
        {},
        {
            {convert::kText, K::CText, "", 6, 14, 168, 16},
        },
    };
    return tmpl;
}

}  // namespace karvo
