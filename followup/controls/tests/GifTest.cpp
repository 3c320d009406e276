// GIF frames cut from GIFs written byte by byte, and the animated-picture
// control playing them: frame table, frame files, transparency, disposal,
// the frame timer and the design-time properties.
#include "GifBuilder.h"
#include "controls/GifFrames.h"
#include "controls/QVAnimatedGif.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace QvSeguimiento;

namespace {
// Checks GIF splitting and playback against files whose contents the tests know byte for byte.
// kTable and threeFrames feed makeGif, and the bytes go either straight to walkGif, which fills a
// GifLayout, or through writeFile to a QVAnimatedGif that loads them by name. The walk tests
// compare offsets, sizes and error texts; the control tests compare pixels, timer intervals and
// stored properties. The control tests share a fixture that redirects TMPDIR, so frame files left
// behind can be found. kTable needs exactly four colours, because makeGif announces a four-entry
// global table whatever it is given.
const QList<QRgb> kTable = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 255)};

// 8 x 4 screen: a red 8 x 4 frame, then a 2 x 2 blue frame at (2, 1) whose
// first pixel is transparent (index 3), then a green 1 x 1 frame that clears
// the canvas first (disposal 2). Comments and the looping block sit between.
QList<GifImage> threeFrames()
{
    // The tests address these frames by position and repeat their sizes, delays and colours as
    // literals, so a change here has to be carried into those expectations. The pixel count must
    // equal width times height, 32 for this frame, since the builder writes one code per list
    // entry and checks nothing.
    GifImage a;
    a.width = 8;
    a.height = 4;
    a.pixels = QList<int>(32, 0);
    a.control = true;
    a.delay = 8;
    a.before = loopBlock() + commentBlock("first");
    GifImage b;
    b.left = 2;
    b.top = 1;
    b.width = 2;
    b.height = 2;
    b.pixels = {3, 2, 2, 2};
    b.control = true;
    b.transparent = true;
    b.transparentIndex = 3;
    b.delay = 0;
    b.before = commentBlock("between");
    GifImage c;
    c.left = 7;
    c.top = 3;
    c.pixels = {1};
    c.control = true;
    c.disposal = 2;
    c.delay = 600;
    return {a, b, c};
}

// Opening with WriteOnly truncates, so writing the same name twice replaces the old picture. The
// QFile closes when the function returns, which puts the bytes on disk before the caller hands the
// path to a control.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

// QDir name filters ignore case unless told otherwise, so a picture such as wait.gif would match
// too. The tests therefore keep their own pictures in a different folder from the one they search
// for leftovers.
QStringList frameFilesIn(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.GIF")}, QDir::Files);
}
} // namespace

TEST(GifFrames, WalkRecordsEveryFrameAndItsSlice)
{
    QByteArray bytes = makeGif(8, 4, kTable, threeFrames());
    GifLayout layout;
    ASSERT_EQ(walkGif(bytes, true, layout), GifWalk::Complete);
    EXPECT_EQ(layout.screenWidth, 8);
    EXPECT_EQ(layout.screenHeight, 4);
    // The signature takes 6 bytes and the screen descriptor 7, then come four colours of 3 bytes
    // each, so the first slice starts at offset 25.
    EXPECT_EQ(layout.headerEnd, 13 + 12);
    ASSERT_EQ(layout.frames.size(), 3);

    struct Expect { int left, top, width, height, delay, disposal; bool transparent; int index; };
    const Expect expected[] = {{0, 0, 8, 4, 8, 0, false, 0}, {2, 1, 2, 2, 0, 0, true, 3}, {7, 3, 1, 1, 600, 2, false, 0}};
    for (int i = 0; i < 3; ++i) {
        const GifFrame &f = layout.frames[i];
        const Expect &e = expected[i];
        EXPECT_EQ(f.left, e.left) << i;
        EXPECT_EQ(f.top, e.top) << i;
        EXPECT_EQ(f.width, e.width) << i;
        EXPECT_EQ(f.height, e.height) << i;
        EXPECT_EQ(f.delay, e.delay) << i;
        EXPECT_EQ(f.disposal, e.disposal) << i;
        EXPECT_EQ(f.transparent, e.transparent) << i;
        EXPECT_EQ(f.transparentIndex, e.index) << i;
        // sliceEnd is inclusive: it is the offset of the zero byte closing the image data, not one
        // past it. The next slice therefore starts at sliceEnd + 1, with no gap between frames.
        EXPECT_EQ(quint8(bytes.at(f.sliceEnd)), 0) << "the slice ends at the image's terminator " << i;
        if (i > 0) {
            EXPECT_EQ(f.sliceStart, layout.frames[i - 1].sliceEnd + 1) << i;
        }
    }
    // The extensions before an image are part of its slice.
    EXPECT_EQ(layout.frames[0].sliceStart, layout.headerEnd);
    EXPECT_TRUE(bytes.mid(layout.frames[0].sliceStart, 3) == QByteArray("\x21\xFF\x0B", 3));
    EXPECT_TRUE(bytes.mid(layout.frames[1].sliceStart, 2) == QByteArray("\x21\xFE", 2));

    // A frame file is the header with its colour table, the slice, and the three bytes 21 F9 3B.
    // The slice holds sliceEnd - sliceStart + 1 bytes, which is why the size check adds 4 and not
    // 3. For this frame the slice is 11 bytes of comment, 8 of control, 10 of descriptor and 7 of
    // data, 36 in all, so the file has 25 + 35 + 4 = 64 bytes.
    const QByteArray file = frameFile(bytes, layout, layout.frames[1]);
    EXPECT_TRUE(file.startsWith(bytes.left(layout.headerEnd)));
    EXPECT_TRUE(file.endsWith(QByteArray("\x00\x21\xF9\x3B", 4)));
    EXPECT_EQ(file.size(), layout.headerEnd + (layout.frames[1].sliceEnd - layout.frames[1].sliceStart) + 4);
}

TEST(GifFrames, VersionsMissingControlAndBadFiles)
{
    GifImage plain;
    plain.pixels = {1};
    {
        // With no graphic control block in the file, delay, transparency and disposal must come
        // out as zero and false.
        QByteArray bytes = makeGif(1, 1, kTable, {plain}, "GIF87a");
        GifLayout layout;
        ASSERT_EQ(walkGif(bytes, true, layout), GifWalk::Complete) << "only GIF8 is compared";
        EXPECT_EQ(layout.frames[0].delay, 0);
        EXPECT_FALSE(layout.frames[0].transparent);
        EXPECT_EQ(layout.frames[0].disposal, 0);
    }
    {
        QByteArray bytes("PNG8 this is no picture");
        GifLayout layout;
        EXPECT_EQ(walkGif(bytes, true, layout), GifWalk::NoSignature);
    }
    {
        QByteArray bytes = makeGif(8, 4, kTable, threeFrames());
        // The last frame takes 8 bytes of control, 10 of descriptor and 5 of data, and the trailer
        // adds one, 24 in all. Dropping 20 leaves the first 4 bytes of its control block, so the
        // two frames before it are complete.
        bytes.chop(20); // cut inside the last image
        GifLayout layout;
        EXPECT_EQ(walkGif(bytes, true, layout), GifWalk::Failed);
        EXPECT_EQ(layout.frames.size(), 2) << "what was read before the cut stays";
    }
    {
        QByteArray bytes = makeGif(1, 1, kTable, {});
        GifLayout layout;
        EXPECT_EQ(walkGif(bytes, true, layout), GifWalk::Failed) << "a file with no image";
    }
}

// Sizes a few bytes can claim: the walk refuses them before anything is
// decoded or copied, and cuts a frame that only reaches past the screen.
TEST(GifFrames, HugeScreensAndFramesAreRefused)
{
    // The pixel list is sized from the same width and height as the descriptor, so these frames
    // carry full data and only their position or size against the screen is under test.
    const auto frameAt = [](int left, int top, int width, int height) {
        GifImage g;
        g.left = left;
        g.top = top;
        g.width = width;
        g.height = height;
        g.pixels = QList<int>(width * height, 1);
        return g;
    };
    // Each case names a fragment of the expected error text, so a file refused for some other
    // reason fails the test. Frames are counted from 1 in that text.
    const struct
    {
        const char *what;
        QByteArray bytes;
        const char *said;
    } refused[] = {
        // 49 bytes: a 65535 x 65535 frame on a 4 x 2 screen.
        {"frame far larger than its screen",
         QByteArray::fromBase64("R0lGODlhBAACAIEAAAAAAP8AAAD/AP8AACH5BAAKAAAALAAAAAD/////AAICRAEAOw=="), "frame 1 of 65535 x 65535"},
        {"screen larger than the limit", makeGif(5000, 4, kTable, threeFrames()), "logical screen of 5000 x 4"},
        {"screen of no size", makeGif(0, 0, kTable, threeFrames()), "logical screen of 0 x 0"},
        {"frame starting past the screen", makeGif(8, 4, kTable, {frameAt(9, 0, 1, 1)}), "at (9, 0)"},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.what);
        // walkGif may rewrite the colour table in the bytes it is given, so it gets a modifiable
        // copy of the constant case.
        QByteArray bytes = c.bytes;
        GifLayout layout;
        EXPECT_EQ(walkGif(bytes, true, layout), GifWalk::Failed);
        EXPECT_TRUE(layout.error.contains(QLatin1String(c.said))) << layout.error.toStdString();
    }
    // A frame that starts inside the screen is cut, not refused: from (6, 2) on an 8 x 4 screen, 8
    // - 6 = 2 columns and 4 - 2 = 2 rows remain of the claimed 4 x 4.
    QByteArray bytes = makeGif(8, 4, kTable, {frameAt(6, 2, 4, 4)});
    GifLayout layout;
    ASSERT_EQ(walkGif(bytes, true, layout), GifWalk::Complete);
    EXPECT_EQ(QSize(layout.frames[0].width, layout.frames[0].height), QSize(2, 2));
}

TEST(GifFrames, TransparentColourMadeUniqueInTableAndFile)
{
    // Index 3 (transparent) has the colour of index 0.
    const QList<QRgb> table = {qRgb(10, 20, 30), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(10, 20, 30)};
    GifImage img;
    img.width = 2;
    img.pixels = {3, 0};
    img.control = true;
    img.transparent = true;
    img.transparentIndex = 3;
    // The second argument of walkGif decides whether a clashing transparent colour may be
    // replaced. With false the input must stay identical byte for byte.
    for (bool change : {true, false}) {
        QByteArray bytes = makeGif(2, 1, table, {img});
        const QByteArray original = bytes;
        GifLayout layout;
        ASSERT_EQ(walkGif(bytes, change, layout), GifWalk::Complete);
        // Table entries are 3 bytes long, so index 3 starts at byte 9. In the file the same entry
        // lies 13 bytes further on, at 22, behind the signature and screen descriptor.
        const QByteArray entry = layout.globalTable.mid(9, 3);
        if (!change) {
            EXPECT_TRUE(bytes == original);
            continue;
        }
        EXPECT_FALSE(entry == layout.globalTable.mid(0, 3));
        for (int i = 0; i < 3; ++i)
            EXPECT_FALSE(entry == layout.globalTable.mid(3 * i, 3)) << i;
        EXPECT_TRUE(bytes.mid(13 + 9, 3) == entry) << "the frame files carry the new colour";
    }
    // A local table is checked instead of the global one.
    img.localTable = table;
    // Here the clash exists only in the image's own table. The global table must keep its white
    // entry 3, although the transparent index is also 3.
    QByteArray bytes = makeGif(2, 1, kTable, {img});
    GifLayout layout;
    ASSERT_EQ(walkGif(bytes, true, layout), GifWalk::Complete);
    EXPECT_FALSE(layout.localTable.mid(9, 3) == layout.localTable.mid(0, 3));
    EXPECT_TRUE(layout.globalTable.mid(9, 3) == QByteArray("\xFF\xFF\xFF", 3));
}

// The name is built from the prefix, ended by a null character or after three characters, then
// four more characters and the extension. The prefix " 100" is cut to " 10", giving 3 + 4 + 4 = 11
// characters. Only a free name comes back, so the caller has to create the file.
TEST(GifFrames, TemporaryNamesUseThreePrefixCharacters)
{
    QTemporaryDir dir;
    struct Case { QString prefix; QString start; };
    const Case cases[] = {{QStringLiteral(" 0") + QChar(0), QStringLiteral(" 0")},
                          {QStringLiteral(" 12") + QChar(0), QStringLiteral(" 12")},
                          {QStringLiteral(" 100") + QChar(0), QStringLiteral(" 10")}};
    for (const Case &c : cases) {
        const QString name = MakeTempFileName(dir.path(), c.prefix, QStringLiteral("GIF"));
        const QFileInfo info(name);
        EXPECT_EQ(info.absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
        EXPECT_TRUE(info.fileName().startsWith(c.start)) << info.fileName().toStdString();
        EXPECT_EQ(info.fileName().size(), c.start.size() + 4 + 4);
        EXPECT_TRUE(info.fileName().endsWith(QStringLiteral(".GIF")));
        EXPECT_FALSE(info.exists()) << "the reserving file is removed";
    }
}

// Gives each test a fresh control and two folders: files for the pictures a test writes, tmp for
// what loading writes. The old TMPDIR has to be read before it is replaced, because TearDown puts
// it back for the tests that follow. The control is declared last and so is destroyed before the
// folders.
class AnimatedGif : public ::testing::Test
{
protected:
    void SetUp() override
    {
        oldTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", tmp.path().toLocal8Bit());
        control.resize(40, 20);
        control.setBackColor(0x00FF00FF); // magenta is in no frame
    }
    void TearDown() override { qputenv("TMPDIR", oldTmp); }

    QTemporaryDir files, tmp;
    QByteArray oldTmp;
    QVAnimatedGif control;
};

TEST_F(AnimatedGif, LoadDecodesFramesAndLeavesNoFiles)
{
    control.setStrGifFileName(writeFile(files, QStringLiteral("wait.gif"), makeGif(8, 4, kTable, threeFrames())));
    // Set to a value loading must overwrite, so the check for 1 below proves the reset.
    control.setUserDelay(500);
    control.LoadGif(false);
    // NumberofFrames holds the last frame's index, one less than the size of the frame list.
    EXPECT_EQ(control.NumberofFrames, 2);
    ASSERT_EQ(control.frames().size(), 3);
    for (const GifFrame &f : control.frames())
        EXPECT_EQ(f.picture.size(), QSize(f.width, f.height));
    EXPECT_TRUE(frameFilesIn(tmp.path()).isEmpty());
    EXPECT_EQ(control.UserDelay(), 1) << "loading sets UserDelay to 0, stored as 1";
    EXPECT_EQ(control.canvas().size(), QSize(32, 4)) << "width rounded up to 32";
    EXPECT_FALSE(control.StopRender);

    // Frame 0 is drawn: red over the first 8 x 4 pixels, background beyond.
    const QImage s = control.surface();
    EXPECT_EQ(s.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(s.pixel(7, 3), qRgb(255, 0, 0));
    EXPECT_EQ(s.pixel(9, 1), qRgb(255, 0, 255));

    // Frame 1: its transparent pixel keeps the red under it.
    control.PaintGif(1);
    EXPECT_EQ(control.surface().pixel(2, 1), qRgb(255, 0, 0));
    EXPECT_EQ(control.surface().pixel(3, 1), qRgb(0, 0, 255));
    EXPECT_EQ(control.surface().pixel(2, 2), qRgb(0, 0, 255));
    // Frame 2 clears the canvas to the background first.
    control.PaintGif(2);
    EXPECT_EQ(control.surface().pixel(0, 0), qRgb(255, 0, 255));
    EXPECT_EQ(control.surface().pixel(3, 1), qRgb(255, 0, 255));
    EXPECT_EQ(control.surface().pixel(7, 3), qRgb(0, 255, 0));
}

// A file loaded again gives the frames it gave; rewritten, its new frames.
TEST_F(AnimatedGif, LoadingAFileAgainAndAfterItChanged)
{
    const QString name = writeFile(files, QStringLiteral("wait.gif"), makeGif(8, 4, kTable, threeFrames()));
    control.setStrGifFileName(name);
    control.LoadGif(false);
    QVAnimatedGif again;
    again.resize(40, 20);
    again.setBackColor(0x00FF00FF);
    again.setStrGifFileName(name);
    again.LoadGif(false);
    ASSERT_EQ(again.frames().size(), 3);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(again.frames()[k].picture, control.frames()[k].picture) << k;
    EXPECT_EQ(again.surface(), control.surface());

    // Without the red frame, the old frame 1 becomes frame 0 under the same path. The first
    // control is not loaded again, so its pictures still serve as the reference for the old
    // contents.
    QList<GifImage> two = threeFrames();
    two.removeFirst();
    writeFile(files, QStringLiteral("wait.gif"), makeGif(8, 4, kTable, two));
    again.LoadGif(false);
    EXPECT_EQ(again.NumberofFrames, 1);
    ASSERT_EQ(again.frames().size(), 2);
    EXPECT_EQ(again.frames()[0].picture, control.frames()[1].picture);
}

TEST_F(AnimatedGif, TimerStepsThroughFramesAtTheirDelays)
{
    control.setStrGifFileName(writeFile(files, QStringLiteral("wait.gif"), makeGif(8, 4, kTable, threeFrames())));
    control.LoadGif(false);
    control.StartTimer();
    EXPECT_EQ(control.timerInterval(), 250);
    // Delays 8, 0 and 600 hundredths with UserDelay raised to 100.
    const int expected[] = {180, 100, 200, 180};
    for (int tick = 0; tick < 4; ++tick) {
        const int frame = control.CurrentFrame;
        ASSERT_TRUE(QTest::qWaitFor([&] { return control.CurrentFrame != frame; }, 30000)) << tick;
        EXPECT_EQ(control.timerInterval(), expected[tick]) << tick;
        EXPECT_EQ(control.UserDelay(), 100);
    }
    EXPECT_EQ(control.CurrentFrame, 1) << "after the last frame it starts again at 0";
    control.StopGif();
    EXPECT_EQ(control.timerInterval(), 0);
    EXPECT_TRUE(control.StopRender);
}

TEST_F(AnimatedGif, UserDelayLimitsAndFilesThatLoadNothing)
{
    // Pairs of value set and value stored: UserDelay is held between 1 and 1000.
    const std::pair<int, int> delays[] = {{5000, 1000}, {-3, 1}, {0, 1}, {250, 250}};
    for (auto [in, stored] : delays) {
        control.setUserDelay(in);
        EXPECT_EQ(control.UserDelay(), stored) << in;
    }
    // Without LoadGif the ticks find no frames and draw nothing.
    control.setStrGifFileName(writeFile(files, QStringLiteral("a.gif"), makeGif(8, 4, kTable, threeFrames())));
    control.StartTimer();
    // Longer than the 250 ms first interval, so a tick has time to come.
    QTest::qWait(300);
    EXPECT_TRUE(control.frames().isEmpty());

    control.setStrGifFileName(writeFile(files, QStringLiteral("b.gif"), QByteArray("not a picture at all")));
    control.LoadGif(false);
    EXPECT_TRUE(control.strGifFileName().isEmpty()) << "a file without the signature empties the name";
    control.StartTimer();
    EXPECT_EQ(control.timerInterval(), 0);

    // A missing file, unlike one with a wrong signature, keeps its name when LoadGif gets false.
    // The same call with true empties it.
    control.setStrGifFileName(files.filePath(QStringLiteral("missing.gif")));
    control.LoadGif(false);
    EXPECT_FALSE(control.strGifFileName().isEmpty());
    EXPECT_TRUE(control.frames().isEmpty());

    control.LoadGif(true);
    EXPECT_TRUE(control.strGifFileName().isEmpty());

    // A frame claiming gigabytes loads nothing.
    control.setStrGifFileName(writeFile(files, QStringLiteral("huge.gif"),
                                        QByteArray::fromBase64("R0lGODlhBAACAIEAAAAAAP8AAAD/AP8AACH5BAAKAAAALAAAAAD/////AAICRAEAOw==")));
    control.LoadGif(false);
    // Holds both for an empty frame list and for frames listed without a picture.
    for (const GifFrame &f : control.frames())
        EXPECT_TRUE(f.picture.isNull());
    EXPECT_TRUE(frameFilesIn(tmp.path()).isEmpty());
}

TEST_F(AnimatedGif, PropertiesPersistAndSavedFileLoadsOnPaint)
{
    const QString path = writeFile(files, QStringLiteral("wait.gif"), makeGif(8, 4, kTable, threeFrames()));
    MemoryPropertyBag bag;
    control.setStrGifFileName(path);
    control.setBorderStyle(1);
    control.WriteProperties(bag);
    // writtenKeys records every property offered to the bag, in order, while values keeps only
    // those that differ from their default. That is why MaskColor is in the first and absent from
    // the second.
    EXPECT_EQ(bag.writtenKeys, QStringList({QStringLiteral("BackColor"), QStringLiteral("Picture"), QStringLiteral("MaskColor"),
                                            QStringLiteral("MaskPicture"), QStringLiteral("BorderStyle"),
                                            QStringLiteral("strGifFileName")}));
    EXPECT_EQ(bag.values.value(QStringLiteral("BorderStyle")).toInt(), 1);
    EXPECT_FALSE(bag.values.contains(QStringLiteral("MaskColor")));

    QVAnimatedGif loaded;
    loaded.resize(40, 20);
    loaded.ReadProperties(bag);
    // Reading the properties only marks the saved file for loading; the frames arrive once the
    // control is shown and painted, after which the mark is cleared.
    EXPECT_TRUE(loaded.DisplaySavedGifFileName);
    loaded.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded.frames().size() == 3; }, 30000));
    EXPECT_FALSE(loaded.DisplaySavedGifFileName);
    // Pixel (1, 1) is red in frame 0 and lies outside the 2 x 2 area of frame 1, so a step to that
    // frame would not change it.
    EXPECT_EQ(loaded.grab().toImage().pixel(1, 1), qRgb(255, 0, 0));

    // The bag is reused with a path that does not exist; the mark must then stay off, so no load
    // is left waiting for a paint.
    bag.values.insert(QStringLiteral("strGifFileName"), files.filePath(QStringLiteral("gone.gif")));
    QVAnimatedGif missing;
    missing.ReadProperties(bag);
    EXPECT_FALSE(missing.DisplaySavedGifFileName);
}
