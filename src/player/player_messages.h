#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "database/records.h"

namespace karvo {

// The player's message numbers, as its own windows and other programs send them.
enum class PlayerMessage : int32_t {
    TrackCount = 5000,       // result: TrackCount, 0 without a disc
    GetProgram = 5001,       // text: PrgList
    GetTrackName = 5002,     // wParam track 1..TrackCount; text: its Name
    GetTrackLength = 5003,   // wParam track 1..TrackCount; result: its Length in seconds
    SetProgram = 5004,       // text (at most 1000 bytes) replaces PrgList; nothing rebuilt
    UseProgram = 5005,       // switch to programmed play, store and rebuild
    ResetModeButton = 5006,  // after an abandoned program edit
    IsDiscLoaded = 5007,     // result: 1 while a disc is loaded
    DiscIndex = 5008,        // result: the disc's index in the disc collection, -1 when none
    GetDiscRecord = 5009,    // wParam index 0..count-1; record: a copy of that stored disc
    Repaint = 5010,          // the whole window, erased
    RebuildLyrics = 5011,    // the lyric font and band after a font change
    OpenDiscViewer = 5012,
    OpenLyrics = 5013,
    OpenTiming = 5014,
    OpenSyllables = 5015,
};

// The capacity of PrgList less its terminator.
constexpr size_t kMaxProgramText = 1000;

enum class MessageError {
    None,
    UnknownMessage,   // not 5000..5015
    TrackOutOfRange,  // 5002, 5003: not 1..TrackCount
    IndexOutOfRange,  // 5009: not 0..count-1
    TextTooLong,      // 5004: over kMaxProgramText bytes; PrgList unchanged
};

struct MessageArgs {
    int32_t wParam = 0;
    std::string text;  // 5004; read up to its first zero byte, as a zero-terminated text
};

struct MessageReply {
    int32_t result = 0;  // -1 with every error
    MessageError error = MessageError::None;
    std::string text;                  // 5001, 5002
    std::optional<DiscRecord> record;  // 5009
};

}  // namespace karvo
