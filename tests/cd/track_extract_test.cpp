/*
 * Extracts a 200-sector track from a fake drive twice, once fully readable and once with a stretch
 * that fails, and compares the return value, the progress calls, the error text and the file left
 * on disk.
 */
#include "cd/track_extract.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "cd/drive.h"
#include "support/temp_dir.h"

namespace karvo {
namespace {

// A disc whose sectors from `badFrom` on cannot be read.
class DamagedDisc final : public Drive {
public:
    explicit DamagedDisc(int32_t badFrom) : badFrom_(badFrom) {}
    TrayState trayState() override { return TrayState::Loaded; }
    std::vector<TrackInfo> tracks() override { return {{1, 0, 200}}; }
    ReadStatus readSectors(int32_t lsn, int count, std::span<int16_t> out) override {
        std::fill_n(out.begin(), static_cast<size_t>(count) * kSamplesPerSector, int16_t{lsn % 100});
        // One bad sector fails the whole request. With badFrom 160, a read of 75 sectors at 75
        // ends at 150 and passes, while 50 sectors at 150 end at 200 and fail, which is why the
        // error names 150 to 199.
        return lsn + count > badFrom_ ? ReadStatus::Unreadable : ReadStatus::Ok;
    }
    std::string name() const override { return "damaged disc"; }

private:
    int32_t badFrom_;
};

TEST(TrackExtract, ReportsProgressAndLeavesNoPartFileWhenAStretchCannotBeRead) {
    const auto dir = test::freshTestDir();
    const std::string path = (dir / "track.wav").string();
    struct Case {
        int32_t badFrom;
        bool ok;
        std::vector<int64_t> progress;
        std::string error;
    };
    const Case cases[] = {
        {1000, true, {75, 150, 200}, ""},
        {160, false, {75, 150}, "track 1: sectors 150 to 199 cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.badFrom);
        DamagedDisc disc(c.badFrom);
        std::vector<int64_t> progress;
        std::string error;
        const bool ok = extractTrack(disc, disc.tracks()[0], path, AudioFileWriter::Format::Wav,
                                     [&](int64_t done, int64_t total) {
                                         EXPECT_EQ(total, 200);
                                         progress.push_back(done);
                                     },
                                     &error);
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(progress, c.progress);
        EXPECT_EQ(error, c.error);
        // Both cases use the same path and the readable one runs first, so the failing run must
        // also get rid of the finished file it finds there.
        EXPECT_EQ(std::filesystem::exists(path), c.ok);
        if (c.ok) EXPECT_EQ(std::filesystem::file_size(path), 44u + 200u * kBytesPerSector);
    }
}

}  // namespace
}  // namespace karvo
