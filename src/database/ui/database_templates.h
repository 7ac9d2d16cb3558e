#pragma once
#include "platform/ui/dialog_template.h"

namespace karvo {

// Control ids of the database windows.
namespace cdinfo {
constexpr int kArtist = 108;
constexpr int kTitle = 109;
constexpr int kTracks = 110;  // one "n - name" line per stored track
constexpr int kName = 111;    // the name of the line shown
constexpr int kPlay = 142;
constexpr int kDone = 1;
constexpr int kIds = 150;           // the disc's MusicBrainz and freedb ids
constexpr int kLookUp = 151;        // "Look Up": names from MusicBrainz
constexpr int kLookUpOnline = 152;  // the setting for discs seen the first time
}  // namespace cdinfo

// The list a release is picked from when MusicBrainz knows several.
namespace releases {
constexpr int kList = 100;
constexpr int kOk = 1;
constexpr int kCancel = 2;
}  // namespace releases

namespace viewer {
constexpr int kDiscs = 1028;
constexpr int kTracks = 1029;
constexpr int kFind = 1030;
constexpr int kPlayable = 1031;
constexpr int kHasLyrics = 1032;
constexpr int kSongFile = 1033;
constexpr int kEdit = 1040;
constexpr int kDelete = 1041;
constexpr int kExport = 1042;
constexpr int kOk = 1;
}  // namespace viewer

namespace convert {
constexpr int kText = 100;
}

const DialogTemplate& cdInfoTemplate();   // "KARVO_2", "CD Info"
const DialogTemplate& releaseChoiceTemplate();  // "Choose a Release"
const DialogTemplate& viewerTemplate();   // "KARVO_7", "CD Database"
const DialogTemplate& convertTemplate();  // "KARVO_8", "Converting..."

}  // namespace karvo
