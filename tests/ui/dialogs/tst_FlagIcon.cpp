/*
 * Checks that FlagIcon::fromImageFile turns a PNG or SVG flag into ICO bytes with a 16x16 and a
 * 32x32 image. The result is read in three ways: directorySizes parses the ICO directory by hand,
 * icoImages decodes the pictures, and IconFile::icon builds an icon from them. A produced ICO is
 * also fed back in as the input file. A file that is not an image, or a missing path, must raise
 * TessaranError, and junk bytes must give a null icon.
 */
#include "ui/dialogs/FlagIcon.h"
#include "tests/ui/dialogs/IcoImages.h"
#include "platform/IconFile.h"
#include "platform/TessaranError.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>
#include <QtTest>

// Flags loaded from image files become ICO files with a 16x16 and a 32x32 image.
class FlagIconTest : public QObject
{
    Q_OBJECT

    static QString fixture(const char *name)
    {
        // QFINDTESTDATA looks up the fixture relative to the test's source or build folder, so the
        // tests pass wherever they are started from.
        return QFINDTESTDATA(QStringLiteral("fixtures/") + QLatin1String(name));
    }

    // The sizes the ICO directory lists, read from the bytes themselves.
    static QList<int> directorySizes(const QByteArray &ico)
    {
        QList<int> sizes;
        const auto *bytes = reinterpret_cast<const uchar *>(ico.constData());
        // An empty list comes back when the 6-byte header is short or its type field at offset 2
        // is not 1, the ICO type.
        if (ico.size() < 6 || qFromLittleEndian<quint16>(bytes + 2) != 1)
            return sizes;
        const int count = qFromLittleEndian<quint16>(bytes + 4);
        // Each directory entry is 16 bytes after the 6-byte header, and the loop stops at the
        // first entry the buffer does not hold whole; two entries need 6 + 32 = 38 bytes.
        for (int i = 0; i < count && 6 + 16 * (i + 1) <= ico.size(); ++i) {
            const uchar *entry = bytes + 6 + 16 * i;
            // Bytes 0 and 1 of an entry are width and height, its data length is at offset 8 and
            // its offset at 12. A non-square entry, or one whose data runs past the end, empties
            // the whole result so the comparison in the test fails.
            if (entry[0] != entry[1])
                return {};
            const quint32 size = qFromLittleEndian<quint32>(entry + 8);
            const quint32 offset = qFromLittleEndian<quint32>(entry + 12);
            if (offset + size > quint32(ico.size()))
                return {};
            sizes << entry[0];
        }
        return sizes;
    }

private slots:
    void makesBothSizes_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("png") << fixture("tricolour.png");
        QTest::newRow("svg") << fixture("tricolour.svg");
    }
    void makesBothSizes()
    {
        QFETCH(QString, file);
        const QByteArray ico = FlagIcon::fromImageFile(file);
        QCOMPARE(directorySizes(ico), (QList<int>{16, 32}));
        const QList<QImage> read = icoImages(ico);
        QCOMPARE(read.size(), 2);
        QCOMPARE(read[0].size(), QSize(16, 16));
        QCOMPARE(read[1].size(), QSize(32, 32));
        // A 3:2 flag fits the square's width, centred, with transparent bands above and below.
        const QImage large = read[1].convertToFormat(QImage::Format_ARGB32);
        // At 32 pixels wide a 3:2 flag is about 21 pixels high, which leaves row 0 in the
        // transparent band above it; x = 2, 16 and 29 fall in the left, middle and right thirds.
        QCOMPARE(qAlpha(large.pixel(16, 0)), 0);
        QCOMPARE(QColor(large.pixel(2, 16)).name(), QStringLiteral("#009246"));
        QCOMPARE(QColor(large.pixel(16, 16)).name(), QStringLiteral("#ffffff"));
        QCOMPARE(QColor(large.pixel(29, 16)).name(), QStringLiteral("#ce2b37"));
        QCOMPARE(IconFile::icon(ico).availableSizes(), (QList<QSize>{QSize(16, 16), QSize(32, 32)}));
    }

    void readsItsOwnIcons()
    {
        const QByteArray ico = FlagIcon::fromImageFile(fixture("tricolour.png"));
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("flag.ico"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(ico);
        out.close();
        // The ICO written by the first call is read back as an image file and must give the same
        // directory and the same 16x16 image.
        const QByteArray again = FlagIcon::fromImageFile(file);
        QCOMPARE(directorySizes(again), (QList<int>{16, 32}));
        QCOMPARE(icoImages(again)[0], icoImages(ico)[0]);
    }

    void refusesWhatIsNoImage_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("not an image") << fixture("broken.png");
        QTest::newRow("missing") << QStringLiteral("/nonexistent/flag.png");
    }
    void refusesWhatIsNoImage()
    {
        QFETCH(QString, file);
        try {
            FlagIcon::fromImageFile(file);
            QFAIL("no error");
        } catch (const TessaranError &error) {
            QVERIFY2(error.message().startsWith(QStringLiteral("Cannot load the flag from")), qPrintable(error.message()));
        }
        // A broken image or a missing file must throw instead of returning empty bytes, while
        // IconFile::icon signals bad input through a null icon rather than an exception.
        QVERIFY(IconFile::icon(QByteArray("junk")).isNull());
    }
};

QTEST_MAIN(FlagIconTest)
#include "tst_FlagIcon.moc"
