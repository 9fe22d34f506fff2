// Files that come from outside and are decoded by the program: icons (flags of the
// catalogue, written by any client through free SQL), the flags of language files, and
// skin libraries. Each is refused within bounds, before its decoded size is taken.
#include "platform/IconFile.h"
#include "localization/Localizer.h"
#include "tests/support/SkinFixtures.h"
#include "settings/SkinLoader.h"

#include "platform/ProgramFolder.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QtEndian>
#include <QtTest>

#include <sys/resource.h>
#include <zlib.h>

using namespace SkinFixtures;

namespace {

// What decoding one file may add to the peak memory of the process.
constexpr long largestGrowthKb = 200 * 1024;

// Returns the peak resident size of the process so far, which getrusage reports in kilobytes on
// Linux. The peak never falls, so the difference taken around a call shows how far that call
// raised it.
long peakKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Encodes a side×side image filled with red as PNG into memory. The encoded size is not a fixed
// number, so the rows below get expected byte counts by calling this again.
QByteArray png(int side)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// An ICO whose `count` entries all point at the one image.
QByteArray iconSharing(int count, const QByteArray &image)
{
    // Writes the ICO header (reserved 0, type 1, then the entry count), followed by `count`
    // directory entries of 16 bytes each.
    QByteArray ico;
    QDataStream out(&ico, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint16(0) << quint16(1) << quint16(count);
    // Each entry gives width and height 0, which the ICO format reads as 256, then 1 plane, 32
    // bits, the image's byte count and the offset 6 + 16 × count. That offset is the first byte
    // after the directory: for 8000 entries it is 6 + 128000 = 128006. Every entry therefore names
    // the same bytes.
    for (int i = 0; i < count; ++i)
        out << quint8(0) << quint8(0) << quint8(0) << quint8(0) << quint16(1) << quint16(32)
            << quint32(image.size()) << quint32(6 + 16 * count);
    // The image follows the directory only once, so the file stays small while its entries, taken
    // one by one, add up to thousands of 256×256 images.
    out.writeRawData(image.constData(), int(image.size()));
    return ico;
}

// A sound flag: a 16x16 and a 32x32 image.
QByteArray soundFlag()
{
    const QByteArray small = png(16);
    const QByteArray large = png(32);
    QByteArray ico;
    QDataStream out(&ico, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    // With two entries the directory ends at 6 + 2 × 16 = 38, where the 16×16 image starts. The
    // 32×32 image follows it at 38 + small.size().
    out << quint16(0) << quint16(1) << quint16(2);
    out << quint8(16) << quint8(16) << quint8(0) << quint8(0) << quint16(1) << quint16(32) << quint32(small.size())
        << quint32(38);
    out << quint8(32) << quint8(32) << quint8(0) << quint8(0) << quint16(1) << quint16(32) << quint32(large.size())
        << quint32(38 + small.size());
    out.writeRawData(small.constData(), int(small.size()));
    out.writeRawData(large.constData(), int(large.size()));
    return ico;
}

// A PNG whose header claims 65535x65535 pixels.
QByteArray claimingHugePng()
{
    // A PNG starts with its 8-byte signature and then the IHDR chunk's length and type, so bytes
    // 16 and 20 hold the width and height. Only those fields are rewritten; the pixel data stays
    // that of a 16×16 image.
    QByteArray image = png(16);
    qToBigEndian<quint32>(65535, image.data() + 16);
    qToBigEndian<quint32>(65535, image.data() + 20);
    return image;
}

// The zlib stream of `size` zero bytes, made a piece at a time.
QByteArray zerosCompressed(qint64 size)
{
    // Compresses at level 1, the fastest. The output is a zlib stream with its header, the same
    // kind that qCompress(...).mid(4) yields in skinLibraries_data.
    z_stream stream{};
    if (deflateInit(&stream, 1) != Z_OK)
        qFatal("deflateInit failed");
    // Input goes in as 1 MiB slices of one shared zero buffer, and output is drained 64 KiB at a
    // time, so the uncompressed gigabyte is never held in memory.
    const QByteArray zeros(1 << 20, '\0');
    QByteArray out;
    QByteArray piece(1 << 16, Qt::Uninitialized);
    // The loop runs while left >= 0, so the slice after which left reaches 0 is sent with
    // Z_FINISH. For 2^30 bytes that is the 1024th slice. For a size of 0, the first pass sends
    // nothing with Z_FINISH and still yields a complete stream.
    for (qint64 left = size; left >= 0;) {
        const qint64 now = qMin<qint64>(left, zeros.size());
        left -= now;
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(zeros.constData()));
        stream.avail_in = uInt(now);
        const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        // A piece filled to the brim means more output may be pending, so deflate is called again
        // until it leaves room in the piece.
        do {
            stream.next_out = reinterpret_cast<Bytef *>(piece.data());
            stream.avail_out = uInt(piece.size());
            deflate(&stream, flush);
            out.append(piece.constData(), piece.size() - stream.avail_out);
        } while (stream.avail_out == 0);
        // After the finishing pass the stream is complete. left is 0 here, so without this break
        // the outer loop would go on forever.
        if (flush == Z_FINISH)
            break;
    }
    deflateEnd(&stream);
    return out;
}

// A skin library whose /DXSKINS/SKIN is zlib-compressed: `stream` stating `declared` bytes.
QByteArray libraryWithCompressedSkin(quint32 declared, const QByteArray &stream)
{
    // The 4096 'a' bytes compress well, so the entry is stored zlib-compressed and the data block
    // already has the compressed layout that is replaced below.
    QByteArray library = resourceFile({{QStringLiteral("DXSKINS/SKIN"), QByteArray(4096, 'a')}},
                                      {QStringLiteral("--compress-algo"), QStringLiteral("zlib")});
    // rcc writes the header, the data, the names, then the tree; the one file is the data's first block.
    const auto *bytes = reinterpret_cast<const uchar *>(library.constData());
    // Offset 12 of the header holds where the data section begins. A block there is a 4-byte
    // big-endian length followed by that many bytes, so the whole block takes 4 + length.
    const quint32 data = qFromBigEndian<quint32>(bytes + 12);
    const quint32 oldBlock = 4 + qFromBigEndian<quint32>(bytes + data);
    // The new block holds its length (the 4-byte stated size plus the stream), then the stated
    // size `declared`, which need not match what the stream inflates to, then the stream itself.
    QByteArray block(8, '\0');
    qToBigEndian<quint32>(quint32(4 + stream.size()), block.data());
    qToBigEndian<quint32>(declared, block.data() + 4);
    block += stream;
    library.replace(data, oldBlock, block);
    // Offsets 8 and 16 point at the tree and the names, which both lie after the data, so each
    // moves by the change in block size. The arithmetic is unsigned: when the new block is
    // smaller, the wrapped difference still lands on the right offset once it is added.
    const quint32 shift = quint32(block.size()) - oldBlock;
    for (int field : {8, 16})
        qToBigEndian<quint32>(qFromBigEndian<quint32>(library.constData() + field) + shift, library.data() + field);
    return library;
}

// A function-local static, so the gigabyte is compressed once per run and shared by both rows that
// need it. It is built in skinLibraries_data, before skinLibraries takes its starting peak.
const QByteArray &gigabyteOfZeros()
{
    static const QByteArray stream = zerosCompressed(qint64(1) << 30);
    return stream;
}

// Upper-case hex text of the bytes, the form written after Flag= in the language files below.
QString hex(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex().toUpper());
}

} // namespace

// Each test slot runs once per row of its _data slot, and each measures peak growth only from
// after that row's inputs exist.
class TestHostileFiles : public QObject
{
    Q_OBJECT

private slots:
    void icons_data();
    void icons();
    void languageFlags_data();
    void languageFlags();
    void skinLibraries_data();
    void skinLibraries();
};

// refusal is the exact text expected from IconFile::read, empty when the file should be read;
// images is how many images it should yield. The rows show the limits: 64 entries, 256×256 pixels
// and 524288 bytes per image. So 64 shared entries pass while 8000 are refused.
void TestHostileFiles::icons_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("refusal");  // empty: read
    QTest::addColumn<int>("images");

    const QByteArray flag = soundFlag();
    QTest::newRow("sound flag") << flag << QString() << 2;
    QTest::newRow("8,000 entries sharing one 256x256 image")
        << iconSharing(8000, png(256)) << QStringLiteral("it lists 8000 images, more than the 64 an icon may hold") << 0;
    QTest::newRow("40,000 entries sharing one 256x256 image")
        << iconSharing(40000, png(256)) << QStringLiteral("it lists 40000 images, more than the 64 an icon may hold") << 0;
    QTest::newRow("64 entries sharing one 256x256 image") << iconSharing(64, png(256)) << QString() << 64;
    // The message gives the size the header claims, not the 16×16 that the data really holds.
    QTest::newRow("an entry claiming 65535x65535")
        << iconSharing(1, claimingHugePng()) << QStringLiteral("its image 1 measures 65535x65535 pixels, more than 256x256") << 0;
    // 2 << 20 is 2097152 padding bytes after a 16×16 PNG. The expected byte count in the message
    // is computed the same way.
    QTest::newRow("an entry of 2 MB")
        << iconSharing(1, png(16) + QByteArray(2 << 20, '\0'))
        << QStringLiteral("its image 1 takes %1 bytes, more than the 524288 an image may take").arg(png(16).size() + (2 << 20))
        << 0;
    // Cutting ten bytes off the end cuts into the second image, which the directory still places
    // at 38 + small.size() with its full length.
    QTest::newRow("truncated") << flag.left(flag.size() - 10)
                               << QStringLiteral("it is cut short: its image 2 lies beyond its end") << 0;
    // Twenty bytes hold the 6-byte header and only 14 bytes of the first 16-byte entry, so the
    // list itself ends early.
    QTest::newRow("directory cut short") << flag.left(20) << QStringLiteral("it is cut short in its list of images") << 0;
}

void TestHostileFiles::icons()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, refusal);
    QFETCH(int, images);
    // Taken after QFETCH, so the row's bytes, built in icons_data, are already part of the peak.
    const long before = peakKb();

    const IconFile::Reading reading = IconFile::read(bytes, "ico");

    QCOMPARE(reading.refusal, refusal);
    QCOMPARE(reading.images.size(), images);
    // IconFile::icon must give a null icon exactly when read yields no images. Its decoding counts
    // toward the same bound as read's.
    QCOMPARE(IconFile::icon(bytes).isNull(), images == 0);
    QVERIFY2(peakKb() - before < largestGrowthKb, qPrintable(QString::number(peakKb() - before)));
}

void TestHostileFiles::languageFlags_data()
{
    QTest::addColumn<QString>("flag");
    QTest::addColumn<QString>("reason");  // empty: listed

    QTest::newRow("sound flag") << hex(soundFlag()) << QString();
    QTest::newRow("not an icon") << QStringLiteral("89504E470D0A1A0A") << QStringLiteral("its flag cannot be shown: it is not an icon file.");
    QTest::newRow("8,000 entries sharing one 256x256 image")
        << hex(iconSharing(8000, png(256)))
        << QStringLiteral("its flag cannot be shown: it lists 8000 images, more than the 64 an icon may hold.");
}

// Beside the language under test lies a sound one: it stays listed whatever the other holds.
void TestHostileFiles::languageFlags()
{
    QFETCH(QString, flag);
    QFETCH(QString, reason);
    // Both folders are temporary: XDG_CONFIG_HOME moves configuration away from the user's own,
    // and ProgramFolder::setPath points the program at the folder that will hold langs.
    QTemporaryDir program;
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    ProgramFolder::setPath(program.path());
    QVERIFY(QDir(program.path()).mkpath(QStringLiteral("langs")));
    // Each language file is UTF-16 text after the FF FE byte-order mark. name fills LangName and
    // lang, and flagHex becomes the Flag= value.
    const auto write = [&](const QString &name, const QString &flagHex) {
        QFile file(program.filePath(QStringLiteral("langs/%1.lng").arg(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QString text = QStringLiteral("[main]\nLangName=%1\nlang=%1\nShotLangName=XX\nFlag=%2\n").arg(name, flagHex);
        file.write("\xFF\xFE", 2);
        file.write(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    };
    // The sound language is written first, so Count() alone tells whether the tested one was
    // listed beside it.
    write(QStringLiteral("Good"), hex(soundFlag()));
    write(QStringLiteral("Tested"), flag);
    // Taken after both files exist, so only what the localizer does counts toward the bound.
    const long before = peakKb();

    TQZDLocalizer localizer;
    localizer.setMode(TQZDLocalizer::wtWorkMode);
    localizer.setFolderWorkMode(QStringLiteral(".\\langs\\"));
    ImageList flags;
    localizer.setFlagsList(&flags);

    // Checked right after setFlagsList, the last step here, so all decoding done up to this point
    // counts.
    QVERIFY2(peakKb() - before < largestGrowthKb, qPrintable(QString::number(peakKb() - before)));
    if (reason.isEmpty()) {
        QCOMPARE(localizer.Count(), 2);
        QVERIFY(localizer.LeftOut().isEmpty());
        return;
    }
    // A refused flag drops only its own language. Good stays at index 0, and LeftOut holds one
    // message naming the file by its native path, followed by the reason.
    QCOMPARE(localizer.Count(), 1);
    QCOMPARE(localizer.GetLangByIndex(0), QStringLiteral("Good"));
    QCOMPARE(localizer.LeftOut(),
             QStringList{QStringLiteral("The language file %1 is left out: %2")
                             .arg(QDir::toNativeSeparators(QDir(program.path()).filePath(QStringLiteral("langs/Tested.lng"))), reason)});
}

void TestHostileFiles::skinLibraries_data()
{
    QTest::addColumn<QByteArray>("library");
    QTest::addColumn<QString>("problem");

    const QByteArray sound = skinData(QStringLiteral("Sound"), QStringLiteral("#102030"), QStringLiteral("QLabel { color: red; }"));
    // qCompress puts a 4-byte big-endian length before the zlib stream. mid(4) leaves the bare
    // stream, and the true size is passed in as the stated one.
    QByteArray soundStream = qCompress(sound).mid(4);
    QTest::newRow("sound, zlib-compressed") << libraryWithCompressedSkin(quint32(sound.size()), soundStream) << QString();
    // The stated 1073741824 bytes (2^30) exceed the 16 MB limit, and the refusal quotes that
    // stated size.
    QTest::newRow("1 GB once decompressed")
        << libraryWithCompressedSkin(quint32(1) << 30, gigabyteOfZeros())
        << QStringLiteral("its entry /DXSKINS/SKIN holds 1073741824 bytes once decompressed, more than the 16 MB a skin may hold");
    // The same gigabyte, stated as 1024 bytes. This row expects a refusal to decompress, within
    // the same memory bound, rather than a skin.
    QTest::newRow("1 GB stated as 1 KB")
        << libraryWithCompressedSkin(1024, gigabyteOfZeros())
        << QStringLiteral("its entry /DXSKINS/SKIN cannot be decompressed");
}

void TestHostileFiles::skinLibraries()
{
    QFETCH(QByteArray, library);
    QFETCH(QString, problem);
    SkinEnvironment environment;
    // install registers Bomb.rcc as the skin Bomb and returns its path, which the expected message
    // quotes.
    const QString file = environment.install(QStringLiteral("Bomb"), QStringLiteral("Bomb.rcc"), library);
    const long before = peakKb();

    SkinLoader loader;
    const SkinChoice choice = loader.load(QStringLiteral("Bomb"));

    QVERIFY2(peakKb() - before < largestGrowthKb, qPrintable(QString::number(peakKb() - before)));
    // A sound library gives the Skinned look with no message. A refused one leaves the look
    // Unchanged, and the message names the file and the problem.
    if (problem.isEmpty()) {
        QCOMPARE(choice.look, SkinChoice::Look::Skinned);
        QVERIFY2(choice.problem.text().isEmpty(), qPrintable(choice.problem.text()));
        return;
    }
    QCOMPARE(choice.look, SkinChoice::Look::Unchanged);
    QCOMPARE(choice.problem.text(), QStringLiteral("The skin \"Bomb\" cannot be shown: \"%1\" is refused: %2. The look stays as it was.")
                                 .arg(file, problem));
}

QTEST_MAIN(TestHostileFiles)
#include "tst_HostileFiles.moc"
