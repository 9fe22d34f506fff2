/*
 * Checks how ReloadImageComboBox fills a combo box from a localizer's list of languages.
 * initTestCase writes two .lng files once into a temporary program folder and sets that folder
 * through ProgramFolder. Each test then builds a localizer in work mode over a languages folder
 * given relative to that program folder, reloads a fresh combo box and inspects its items: their
 * data, the text built from each language's names, the flag icon and the icon size.
 */
#include "tests/support/LanguageFixtures.h"
#include "ui/LanguageSelector.h"

#include "localization/Localizer.h"
#include "platform/ProgramFolder.h"

#include <QComboBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace LanguageFixtures;

// The language selector of the window, filled from the localizer's list.
class TestLanguageSelector : public QObject
{
    Q_OBJECT

    QTemporaryDir m_program;
    // Configuration and data folders are redirected here, so the run touches no real user folders.
    QTemporaryDir m_user;

    QString langs() const { return m_program.filePath(QStringLiteral("langs")); }
    void writeLanguage(const QString &name, const QString &nameLat, const QString &ownName, const QString &shortName,
                       const QString &flag = QString())
    {
        // The keys the localizer reads: own name, Latin name and short name, and an optional flag
        // held as text.
        QString text = QStringLiteral("[main]\nLangName=%1\nlang=%2\nShotLangName=%3\n").arg(ownName, nameLat, shortName);
        if (!flag.isEmpty())
            text += QStringLiteral("Flag=%1\n").arg(flag);
        writeUtf16(langs() + u'/' + name + QStringLiteral(".lng"), text);
    }
    std::unique_ptr<TQZDLocalizer> localizerOn(const QString &folder)
    {
        auto localizer = std::make_unique<TQZDLocalizer>();
        localizer->setMode(TQZDLocalizer::wtWorkMode);
        localizer->setFolderWorkMode(folder);
        return localizer;
    }

private slots:
    void initTestCase()
    {
        qputenv("XDG_CONFIG_HOME", m_user.filePath(QStringLiteral("config")).toUtf8());
        qputenv("XDG_DATA_HOME", m_user.filePath(QStringLiteral("data")).toUtf8());
        ProgramFolder::setPath(m_program.path());
        QVERIFY(QDir().mkpath(langs()));
        // "Current" carries a red icon as its flag and "Default" none, for the fallback checked
        // below.
        writeLanguage(QStringLiteral("Current"), QStringLiteral("Current"), QStringLiteral("Текущий"),
                      QStringLiteral("CU"), hexOf(icoFile({plainImage(Qt::red)})));
        writeLanguage(QStringLiteral("Default"), QStringLiteral("Default"), QStringLiteral("Основной"),
                      QStringLiteral("DE"));
    }

    void selectorIsFilledQuietly()
    {
        const auto localizer = localizerOn(QStringLiteral(".\\langs\\"));
        ImageList flags;
        localizer->setFlagsList(&flags);

        QComboBox selector;
        selector.addItem(QStringLiteral("stale"));
        QSignalSpy changes(&selector, &QComboBox::currentIndexChanged);
        ReloadImageComboBox(*localizer, &selector);

        // The reload clears and refills without a currentIndexChanged signal; the stale item is
        // gone and no item is chosen.
        QCOMPARE(changes.count(), 0);
        QCOMPARE(selector.currentIndex(), -1);
        QCOMPARE(selector.count(), 2);
        QCOMPARE(selector.itemData(0).toString(), QStringLiteral("Current"));
        QCOMPARE(selector.itemText(0), QStringLiteral("Current (Текущий) [CU]"));
        // The flag is read back through the centre pixel of the item's icon.
        QCOMPARE(centreColour(selector.itemIcon(0)), QColor(Qt::red));
        QCOMPARE(selector.itemData(1).toString(), QStringLiteral("Default"));
        QCOMPARE(selector.itemText(1), QStringLiteral("Default (Основной) [DE]"));
        // No flag: image index 0, the first flag of the list.
        QCOMPARE(centreColour(selector.itemIcon(1)), QColor(Qt::red));
        QCOMPARE(selector.iconSize(), QSize(16, 16));
    }

    // The mask's placeholders build each item's text; without a flag list set, no icon is given.
    void selectorFollowsTheMaskWithoutFlags()
    {
        const auto localizer = localizerOn(QStringLiteral(".\\langs\\"));
        localizer->setLangMask(QStringLiteral("%lngNameShrt%: %lngName%"));
        QComboBox selector;
        ReloadImageComboBox(*localizer, &selector);
        QCOMPARE(selector.itemText(0), QStringLiteral("CU: Текущий"));
        QVERIFY(selector.itemIcon(0).isNull());   // no flag image list
    }

    void emptyListEmptiesTheSelector()
    {
        // A folder that doesn't exist gives no languages, and the stale item is still removed.
        const auto localizer = localizerOn(QStringLiteral(".\\nowhere\\"));
        QComboBox selector;
        selector.addItem(QStringLiteral("stale"));
        ReloadImageComboBox(*localizer, &selector);
        QCOMPARE(selector.count(), 0);
    }
};

QTEST_MAIN(TestLanguageSelector)
#include "tst_LanguageSelector.moc"
