/*
 * Paints lyrics into a band image and checks it pixel by pixel, then runs the frame timing and the
 * whole display around it. A Song and its TrackEntry go into SingAlong, whose geometry sizes the
 * band in rebuild(). Each idleRound() call then fills a LyricFrame for one part and paint() draws
 * it; a round is complete once the parts have had their calls. rebuild() has to come first, since
 * text is measured with the band's own font. Text positions are in logical pixels and the image is
 * in device pixels, so the tests convert between them.
 */
#include "lyrics/ui/lyric_band.h"
#include "platform/ui/changed_cells.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QPainter>
#include <QTest>
#include <cmath>
#include <cstring>
#include <fstream>

#include "database/settings_record.h"
#include "lyrics/sing_along_player.h"
#include "lyrics/ui/frame_pacer.h"
#include "lyrics/ui/sing_along_display.h"
#include "platform/ui/canvas.h"
#include "platform/ui/modal_guard.h"

namespace karvo {
namespace {

// Leftmost and rightmost column of pixels of `colour` in rows top..bottom-1
// and columns from..to-1; -1 when none.
std::pair<int, int> columnsOf(const QImage& image, QColor colour, int top, int bottom, int from = 0, int to = 1 << 20) {
    // The colour must match exactly, so blended letter edges are passed over and only fully inked
    // pixels count. Rows and columns are those of the image itself, whatever its device pixel
    // ratio.
    int left = -1, right = -1;
    for (int y = top; y < bottom && y < image.height(); ++y)
        for (int x = from; x < to && x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour) {
                if (left < 0 || x < left) left = x;
                right = std::max(right, x);
            }
    return {left, right};
}

// Lets the idle round measure text in the very font the band paints with, so that placing and
// drawing agree. It keeps a reference: the band must outlive it and be rebuilt before the first
// measurement.
class MeasuredStub final : public TextMeasure {
public:
    explicit MeasuredStub(LyricBand& band) : band_(band) {}
    int textWidth(std::string_view t) override { return band_.textWidth(t); }

private:
    LyricBand& band_;
};

// A round's picture as plain painting makes it: the background, every text
// blended in its part's colour, the now line.
QImage blendedPicture(const std::vector<LyricFrame>& round, const SettingsRecord& settings, const LyricBand& band,
                      qreal ratio) {
    MemoryBitmap bitmap(band.bandWidth(), band.bandHeight(), colors::kLightGrey, nullptr, ratio);
    TextImages texts;
    texts.reset(band.font(), ratio, true);
    Canvas& canvas = bitmap.canvas();
    for (const LyricFrame& f : round) {
        const Color colour = f.oddColour ? settings.oddDuetColor : settings.evenDuetColor;
        for (const LyricText& t : f.texts) texts.draw(canvas.painter(), t.x, t.y, t.text, t.hyphens, colour);
        // A frame that carries the now line has it drawn after its own texts, so the dots lie over
        // the letters. Swapping the two would change pixels where a letter crosses the line.
        if (!f.nowLine) continue;
        canvas.setPen(colors::kBlack, 1, PenStyle::Dotted);
        canvas.moveTo(f.nowLineX, 0);
        canvas.lineTo(f.nowLineX, band.bandHeight());
    }
    // A deep copy, since the bitmap that owns the pixels ends with this function.
    return bitmap.image().copy();
}

TEST(LyricBandTest, SyllablesAppearAtTheirXInTheirPartsColourWithTheDottedNowLine) {
    SettingsRecord settings;
    settings.lineSpacing = 2;
    Song song;
    // 1.2 s before and after the clock: 200 pixels either side of the now line at 10000 pixels a minute.
    appendSyllable(song, 1, "Sing", SyllableKind::EndWord, 8800);
    appendSyllable(song, 2, "\xC9t\xE9", SyllableKind::EndWord, 11200);  // a legacy text: "Été"
    TrackEntry track;
    copyBounded(track.file, "11111111.KCD");
    track.partCount = 2;
    SingAlong singAlong;
    singAlong.reset(song, &track);
    LyricBand band;
    band.rebuild(singAlong, 800, 319, 2, settings, false);
    const LyricGeometry& g = singAlong.geometry();
    // Line spacing 2 puts the second part half a line lower, so two parts need 1.5 lines: 200 /
    // 1.5 = 133.3, rounded to 133. The 200 is what the client height of 319 leaves after 119.
    ASSERT_EQ(g.fontHeight, round(200 / 1.5));
    EXPECT_EQ(band.bandWidth(), 800);
    EXPECT_EQ(band.bandHeight(), g.bandHeight);
    EXPECT_NEAR(averageCharWidth(band.font()), g.fontWidth, 2) << "the narrow font: 0.14 of its height";

    MeasuredStub measure(band);
    LyricFrame frame;
    LyricCopy copy = LyricCopy::None;
    for (int part = 1; part <= 2; ++part) {
        // The clock stands at 10000 ms, midway between the two syllables. One frame object serves
        // both parts, so it is painted before the next call fills it again.
        singAlong.idleRound(song, 2, 10000, 0, false, measure, frame);
        copy = band.paint(frame, settings);
    }
    EXPECT_EQ(copy, LyricCopy::ToClient);
    const QImage& image = band.image();
    // Two lines of letters 133 high overlap within a band of 200, so part 1 is looked for only
    // above the top of the second line.
    const int lineY = static_cast<int>(std::lround(g.lineStep));
    const QColor odd = toQColor(settings.oddDuetColor);
    const QColor even = toQColor(settings.evenDuetColor);
    struct Expect {
        const char* what;
        QColor colour;
        int top, bottom;
        int x;
        QString text;
    };
    const Expect expects[] = {
        {"part 1", odd, 0, lineY, 400 - 200, QStringLiteral("Sing")},
        {"part 2", even, lineY, band.bandHeight(), 400 + 200, QString::fromUtf8("\xC3\x89t\xC3\xA9")},
    };
    for (const Expect& e : expects) {
        const auto [left, right] = columnsOf(image, e.colour, e.top, e.bottom);
        const QFontMetrics fm(band.font(), &const_cast<QImage&>(image));
        EXPECT_GE(left, e.x) << e.what;
        // The first inked column lies past x by the letter's left bearing; 2 more pixels are
        // allowed for its blended edge.
        EXPECT_LE(left, e.x + fm.leftBearing(e.text[0]) + 2) << e.what << " starts at its x";
        EXPECT_LT(right, e.x + fm.horizontalAdvance(e.text)) << e.what;
        // The search keeps to this text's own columns, because the overlapping lines can put the
        // other part's letters into the same rows elsewhere.
        EXPECT_EQ(
            columnsOf(image, e.colour == odd ? even : odd, e.top, e.bottom, e.x, e.x + fm.horizontalAdvance(e.text))
                .first,
            -1)
            << e.what << " is drawn in its own part's colour only";
    }
    // The now line: every other pixel of its column is black.
    const int nowX = 400;
    // 800 / 2 puts the line at column 400. The slack of 1 below allows for the dots starting on
    // either row.
    int black = 0;
    for (int y = 0; y < band.bandHeight(); ++y) black += image.pixelColor(nowX, y) == Qt::black;
    EXPECT_NEAR(black, band.bandHeight() / 2, 1);
}

TEST(LyricBandTest, TheLegacyTextIsDrawnWhereTheModelPlacesIt) {
    SettingsRecord settings;
    Song song;
    appendSyllable(song, 1, "\xC9t\xE9", SyllableKind::EndWord, 10000);
    TrackEntry track;
    copyBounded(track.file, "11111111.KCD");
    track.partCount = 1;
    SingAlong singAlong;
    singAlong.reset(song, &track);
    LyricBand band;
    band.rebuild(singAlong, 600, 319, 1, settings, false);
    MeasuredStub measure(band);
    LyricFrame frame;
    singAlong.idleRound(song, 1, 10000, 0, false, measure, frame);
    ASSERT_EQ(frame.texts.size(), 1u);
    // The syllable's time equals the clock, so it stands on the now line in the middle of the
    // band: 600 / 2 = 300.
    EXPECT_EQ(frame.texts[0].x, 300);
    band.paint(frame, settings);
    const auto [left, right] = columnsOf(band.image(), toQColor(settings.oddDuetColor), 0, band.bandHeight());
    const int width = band.textWidth("\xC9t\xE9");
    // The bytes C9 and E9 are not valid UTF-8 in this text; decoded that way they would turn into
    // replacement characters and give another width.
    EXPECT_EQ(width, QFontMetrics(band.font(), &const_cast<QImage&>(band.image()))
                         .horizontalAdvance(QString::fromUtf8("\xC3\x89t\xC3\xA9")))
        << "measured as Windows-1252";
    EXPECT_GE(left, 300);
    EXPECT_LT(right, 300 + width);
}

TEST(LyricBandTest, DrawnAtTheDevicePixelRatioAntialiasedInTheSameGeometry) {
    SettingsRecord settings;
    Song song;
    appendSyllable(song, 1, "Sing", SyllableKind::EndWord, 8800);  // 200 pixels left of the now line
    TrackEntry track;
    copyBounded(track.file, "11111111.KCD");
    track.partCount = 1;
    const QColor ink = toQColor(settings.oddDuetColor);
    const QColor paper = toQColor(colors::kLightGrey);
    for (const qreal ratio : {1.0, 2.0}) {
        SCOPED_TRACE(testing::Message() << "device pixel ratio " << ratio);
        SingAlong singAlong;
        singAlong.reset(song, &track);
        LyricBand band;
        band.rebuild(singAlong, 800, 319, 1, settings, false, ratio);
        EXPECT_EQ(band.bandWidth(), 800) << "the geometry stays in logical pixels";
        EXPECT_EQ(band.bandHeight(), 200);
        const QImage& image = band.image();
        EXPECT_EQ(image.width(), 800 * ratio);
        EXPECT_EQ(image.height(), 200 * ratio);
        EXPECT_EQ(image.devicePixelRatio(), ratio);
        MeasuredStub measure(band);
        LyricFrame frame;
        singAlong.idleRound(song, 1, 10000, 0, false, measure, frame);
        band.paint(frame, settings);
        // These columns count device pixels: at ratio 2 the syllable's logical x of 200 is column
        // 400. Dividing by the ratio below brings them back to the units of the font metrics.
        const auto [left, right] = columnsOf(image, ink, 0, image.height());
        ASSERT_GE(left, 0);
        const QFontMetrics fm(band.font());
        EXPECT_GE(left / ratio, 200) << "the syllable starts at its logical x";
        EXPECT_LE(left / ratio, 200 + fm.leftBearing(QLatin1Char('S')) + 2);
        EXPECT_LT(right / ratio, 200 + fm.horizontalAdvance(QStringLiteral("Sing")));
        int edges = 0;
        // Only the syllable's own columns are scanned, which keeps the black now line out of the
        // count. A pixel there that is neither ink nor paper is a blend of the two.
        for (int y = 0; y < image.height(); ++y)
            for (int x = left; x <= right; ++x) {
                const QColor c = image.pixelColor(x, y);
                edges += c != ink && c != paper;
            }
        EXPECT_GT(edges, 0) << "antialiased: the letters' edges blend into the band";
    }
}

// The band draws texts from images cut to their ink: the pixels are those of
// the text drawn onto a roomy transparent image and that blended in, every
// row and column of the letters kept, descenders and hyphen runs too.
TEST(LyricBandTest, TextImagesKeepEveryPixelOfTheLetters) {
    struct Case {
        const char* text;
        size_t hyphens;
    };
    const Case cases[] = {{"Sling", 0}, {"gly", 0}, {"hand,", 0}, {"---", 3}, {"'", 0}};
    QFont font;
    font.setPixelSize(37);
    const Color ink{150, 0, 200};
    const QPoint at(31, 7);
    constexpr int kRoom = 20;             // logical pixels around the roomy image's text
    for (const qreal ratio : {1.0, 2.0})  // fractional ratios keep the roomy images
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "\"" << c.text << "\" at ratio " << ratio);
            TextImages texts;
            texts.reset(font, ratio, true);
            auto ground = [&] {
                QImage image(QSize(200, 80) * ratio, QImage::Format_RGB32);
                image.setDevicePixelRatio(ratio);
                image.fill(toQColor(colors::kLightGrey));
                return image;
            };
            QImage drawn = ground(), blended = ground();
            {
                // The painter gets a scope of its own so that it has finished with the image
                // before the pixels are read.
                QPainter p(&drawn);
                texts.draw(p, at.x(), at.y(), c.text, c.hyphens, ink);
            }
            if (std::string_view(c.text) == "Sling") {
                // A tail below some letters only: the others are pieces without its rows.
                int64_t covered = 0;
                QRect box;
                for (const TextImages::Piece& piece : texts.pieces(at.x(), at.y(), c.text, 0, ink)) {
                    covered += int64_t{piece.area.width()} * piece.area.height();
                    box |= piece.area;
                }
                // A single image for the whole word would make covered equal to the box around it;
                // pieces cut to their letters leave some of the box out.
                EXPECT_LT(covered, int64_t{box.width()} * box.height());
            }
            QImage roomy(QSize(160, 40 + 2 * kRoom) * ratio, QImage::Format_ARGB32_Premultiplied);
            roomy.setDevicePixelRatio(ratio);
            roomy.fill(Qt::transparent);
            {
                QPainter p(&roomy);
                p.setRenderHint(QPainter::TextAntialiasing);
                p.setRenderHint(QPainter::Antialiasing);
                p.setFont(texts.font());
                p.setPen(toQColor(ink));
                // drawText() is given the baseline, so the ascent is added to bring the top of the
                // text to kRoom.
                p.drawText(QPoint(kRoom, kRoom + QFontMetrics(texts.font(), &roomy).ascent()),
                           QString::fromUtf8(c.text));
            }
            // Shifted back by the room, the roomy image goes to (11, -13) and its text starts at
            // (31, 7) like the other. The temporary painter ends with the statement, before the
            // pixels are read.
            QPainter(&blended).drawImage(at - QPoint(kRoom, kRoom), roomy);
            // Glyphs rasterised at another place in an image may round a channel by one.
            int worst = 0;
            for (int y = 0; y < drawn.height(); ++y)
                for (int x = 0; x < drawn.width(); ++x) {
                    const QRgb a = drawn.pixel(x, y), b = blended.pixel(x, y);
                    worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                      std::abs(qBlue(a) - qBlue(b))});
                }
            EXPECT_LE(worst, 1);
        }
}

// The pacer on the event loop, the idle work over a player on a manual clock.
// Rounds clear only what the last one drew and the window is told only what
// changed: every round's picture must equal a fresh band's full paint, and
// every pixel that differs from the previous copy must lie in changed().
TEST(LyricBandTest, EachRoundsPictureIsAPlainPaintsAndItsChangesLieInTheChangedArea) {
    SettingsRecord settings;
    settings.lineSpacing = 2;
    Song song;
    const char* words[] = {"Turn", "a", "round", "and", "round", "we", "go,", "light", "ly"};
    for (int i = 0; i < 9; ++i) {
        // At i of 1, 4 and 7 part 1 has a syllable inside a word; the others end one. Part 2 takes
        // the list backwards, 200 ms behind, so the two lines differ in text and place.
        appendSyllable(song, 1, words[i], i % 3 == 1 ? SyllableKind::Syllable : SyllableKind::EndWord, 9000 + 450 * i);
        appendSyllable(song, 2, words[8 - i], SyllableKind::EndWord, 9200 + 450 * i);
    }
    TrackEntry track;
    copyBounded(track.file, "11111111.KCD");
    track.partCount = 2;
    for (const qreal ratio : {1.0, 2.0, 1.5, 1.25}) {
        SCOPED_TRACE(testing::Message() << "device pixel ratio " << ratio);
        SingAlong singAlong;
        singAlong.reset(song, &track);
        LyricBand band;
        band.rebuild(singAlong, 640, 300, 2, settings, false, ratio);
        // The same rounds drawn by a window system from its copies of the
        // text images, on a window that holds what it was last shown.
        LyricBand onServer;
        onServer.setDrawsOnServer(true);
        onServer.rebuild(singAlong, 640, 300, 2, settings, false, ratio);
        // Sized in device pixels. Its contents start undefined, so the comparison below also needs
        // the first round to cover the whole window.
        QImage window(onServer.image().size(), QImage::Format_RGB32);
        int drawnOnServer = 0;
        MeasuredStub measure(band);
        QImage before;
        int partial = 0;  // rounds that changed less than the whole band
        int64_t changedPixels = 0, cellPixels = 0;
        // Frames of 16 ms, some of them past a whole pixel, some not.
        for (int32_t clock = 9000; clock < 10500; clock += 16) {
            SCOPED_TRACE(testing::Message() << "clock " << clock << " ms");
            LyricFrame frame;
            LyricCopy copy = LyricCopy::None;
            std::vector<LyricFrame> round;
            for (int part = 1; part <= 2; ++part) {
                singAlong.idleRound(song, 2, clock, clock, false, measure, frame);
                // Copied, because the next part's call fills the same frame again and the plain
                // painting needs the whole round at once.
                round.push_back(frame);
                copy = band.paint(frame, settings);
                onServer.paint(frame, settings);
            }
            ASSERT_EQ(copy, LyricCopy::ToClient);
            const QImage& now = band.image();
            ASSERT_EQ(now, blendedPicture(round, settings, band, ratio)) << "the picture differs from a plain paint";
            // With a draw list the round is replayed on the window as drawing. Without one only
            // the marked cells are copied from the bitmap, so a change in an unmarked cell leaves
            // an old pixel behind and the comparison fails.
            if (const DrawList* drawing = onServer.drawing()) {
                drawing->apply(window);
                ++drawnOnServer;
            } else {
                const ChangedCells& shown = onServer.changedCells();
                const QImage& image = onServer.image();
                for (int y = 0; y < window.height(); ++y)
                    for (int x = 0; x < window.width(); ++x)
                        if (shown.marked(x / ChangedCells::kWidth, y / ChangedCells::kHeight))
                            window.setPixel(x, y, image.pixel(x, y));
            }
            ASSERT_EQ(window, now) << "the window system's drawing differs";
            // Its bitmap, drawn when asked for, now and then: rounds go on after it.
            if (clock % 7 == 0) {
                // 9000 + 16 = 9016 is the first clock that 7 divides, and every seventh round
                // after it follows. Up to six rounds can so pass on the server before the bitmap
                // is asked for and has to catch up.
                ASSERT_EQ(onServer.image(), now) << "the bitmap drawn after rounds on the server";
            }
            const ChangedCells& cells = band.changedCells();
            if (!before.isNull()) {
                int outside = 0, outsideCells = 0;
                for (int y = 0; y < now.height(); ++y) {
                    for (int x = 0; x < now.width(); ++x) {
                        // The region is in logical pixels and the cells are in device pixels, so
                        // only the region's test divides by the ratio: at 1.5, device column 4
                        // gives 2.67 and belongs to logical column 2.
                        const bool inArea =
                            band.changed().contains(QPoint(static_cast<int>(x / ratio), static_cast<int>(y / ratio)));
                        const bool inCell = cells.marked(x / ChangedCells::kWidth, y / ChangedCells::kHeight);
                        // Both totals run over all pixels, before the unchanged ones are skipped,
                        // since they compare how much ground the area and the cells cover.
                        changedPixels += inArea;
                        cellPixels += inCell;
                        if (now.pixel(x, y) == before.pixel(x, y)) continue;
                        outside += !inArea;
                        outsideCells += !inCell;
                    }
                }
                ASSERT_EQ(outside, 0) << "changed pixels outside the changed area";
                ASSERT_EQ(outsideCells, 0) << "changed pixels outside the changed cells";
                partial += band.changed() != QRegion(0, 0, band.bandWidth(), band.bandHeight());
            }
            // A deep copy: now refers to the band's own image, which the next round paints into.
            before = now.copy();
        }
        // At a whole ratio the rounds go to the window system, and the cells
        // find the changes closer than the area.
        EXPECT_EQ(drawnOnServer > 0, ratio == std::floor(ratio));
        // A band that reported everything as changed would pass the checks above, so some rounds
        // must report less.
        EXPECT_GT(partial, 0) << "no round changed less than the whole band";
        if (ratio == std::floor(ratio)) {
            EXPECT_LT(cellPixels, changedPixels) << "the cells are no closer than the area";
        }
    }
}

TEST(FramePacerTest, RunsFramesWhilePlayingRestsInModalsAndStopsWhenNothingPlays) {
    test::SingAlongPlayer p;
    p.readDisc();
    p.giveSong(1, test::timedSong({{9000}}), "11111111.KCD");
    FramePacer pacer(p.idle, p.clock, 60);
    pacer.wake();
    // qWait() runs the event loop, which the pacer needs to do its work. The wake gets one round,
    // logged as tab, and then the pacer sleeps because nothing plays.
    QTest::qWait(5);
    EXPECT_TRUE(pacer.sleeping()) << "stopped: no timer runs";
    EXPECT_EQ(test::join_log(p.idleView.log), "tab");

    p.play();
    p.tick();
    p.idleView.log.clear();
    pacer.wake();
    QTest::qWait(5);
    EXPECT_FALSE(pacer.sleeping());
    EXPECT_EQ(test::join_log(p.idleView.log), "tab, slider 1, part 1 copy");

    {
        // The guard lasts for this block. A frame ran within 5 ms above, so an empty log after 60
        // ms shows that frames are held back, while the pacer still counts as awake.
        ModalGuard modal;
        p.idleView.log.clear();
        QTest::qWait(60);
        EXPECT_TRUE(p.idleView.log.empty()) << "nothing runs under a modal prompt";
        EXPECT_FALSE(pacer.sleeping());
    }
    // No wake() is called here: the pacer has to run on after the prompt and find out for itself
    // that play has ended.
    p.core->stop();
    QTest::qWait(80);
    EXPECT_TRUE(pacer.sleeping()) << "the idle work stopped with play";
}

// The whole sing-along side as the main window wires it.
TEST(SingAlongDisplayTest, ThePlayersSongScrollsIntoTheBandTheWindowGetsItsPictureTheStageItsRound) {
    test::PlayerFixture f;
    const auto dir = test::freshTestDir();
    test::QuietHost host;
    std::vector<LyricCopy> copies;
    SingAlongWindow window;
    window.clientSize = [] { return QSize(640, 319); };
    window.bandChanged = [&](LyricCopy copy, const QRegion&, const ChangedCells&, const DrawList*) {
        copies.push_back(copy);
    };
    SingAlongDisplay display(*f.core, f.db, *f.cd, f.clock, f.prompts, f.random, host, dir, window);
    f.core->setLyricsSource(&display.lyrics());
    f.setUp();
    f.tick();
    registerSongTypes();
    // Timed from where the drive is now, 700 ms ahead, so that the syllable is still to come and
    // in view when the frame is drawn.
    const Song song = test::timedSong({{f.cd->cdGetMilliseconds() + 700}});
    const auto bytes = encodeSong(song);
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before play looks for it. Binary mode keeps the bytes as they were encoded.
    std::ofstream(dir / "11111111.KCD", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    copyBounded(f.core->disc().track(1).file, "11111111.KCD");
    f.core->playPause();
    f.tick();
    ASSERT_TRUE(f.view.logged("surface"));
    int rebuilds = 0;
    std::vector<int32_t> rounds;
    // Set after play has begun, so that rebuilds counts just the explicit rebuild() below.
    display.setFollower({[&] { ++rebuilds; }, [&](int32_t clockMs, int64_t) { rounds.push_back(clockMs); }});
    display.idleAction().setLyricsDelay(200);
    display.rebuild();  // as the window does when the player asks for the surface
    EXPECT_EQ(rebuilds, 1) << "the stage lays out again with the band";
    ASSERT_TRUE(display.lyrics().singAlong().songTimed());
    EXPECT_EQ(display.band().bandWidth(), 640);
    EXPECT_EQ(display.band().bandHeight(), 319 - 119) << "one part: the band is the font height";

    EXPECT_EQ(display.idleAction().frame(), IdleNeed::Frame);
    // With one part a single idle round completes the picture, so one frame gives exactly one
    // copy.
    ASSERT_EQ(copies, std::vector<LyricCopy>{LyricCopy::ToClient});
    EXPECT_EQ(rounds, std::vector<int32_t>{display.idleAction().clockMs() - 200})
        << "one round, at the clock the band was drawn at: the lyrics delay behind the drive's";
    QImage face(640, 400, QImage::Format_RGB32);
    face.fill(Qt::white);
    QPainter painter(&face);
    Canvas canvas(painter);
    // The area given runs from row 79 for 400 - 79 - 40 = 281 rows, more than the band's 200, and
    // row 78 is the last one above it.
    display.paintBand(canvas, QRect(0, 79, 640, 400 - 79 - 40));
    painter.end();
    EXPECT_NE(columnsOf(face, toQColor(f.core->settings().oddDuetColor), 79, 400).first, -1)
        << "the syllable reaches the window";
    EXPECT_EQ(face.pixelColor(0, 78), QColor(Qt::white)) << "nothing above the band";
}

}  // namespace
}  // namespace karvo
