// The stored settings through a real start of the main window and its Exit: what a start
// reads, and what closing writes back.
#include "tests/support/StoreFixture.h"

#include "ui/MainWindow.h"
#include "ui/widgets/MessageBox.h"
#include "platform/ProgramFolder.h"
#include "platform/Registry.h"
#include "platform/TessaranError.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QtTest>

#include <memory>

// Registers RegistryValue with Qt's meta-type system so that a QList<RegistryValue> can be a QTest
// data column.
Q_DECLARE_METATYPE(RegistryValue)

namespace {

// Joins the five settings with '|' in the order Country, ActData, Currency, Lang, Skin, so that a
// single string comparison checks them all; Germany, 5, 978, English and an empty skin give
// "Germany|5|978|English|". The last arg call fills %4 and %5 at once.
QString describe(const TessaranSettings &s)
{
    return QStringLiteral("%1|%2|%3|%4|%5").arg(s.Country).arg(s.ActData).arg(s.Currency).arg(s.Lang, s.Skin);
}

void copyLanguages(const QString &programFolder)
{
    // Every *.lng file from the langs folder under the directory named by TESSARAN_PROGRAM_DIR is
    // copied into programFolder/langs, and that folder is created first.
    const QDir built(qEnvironmentVariable("TESSARAN_PROGRAM_DIR") + QStringLiteral("/langs"));
    QDir(programFolder).mkpath(QStringLiteral("langs"));
    for (const QString &file : built.entryList({QStringLiteral("*.lng")}))
        QFile::copy(built.filePath(file), programFolder + QStringLiteral("/langs/") + file);
}

} // namespace

class SettingsAtCloseTest : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();

private:
    // The start's steps as the program takes them, then Exit; the errors the start reported.
    QStringList startAndExit(Tdm &dm, const QString &storeError);

    // Kept across rows, so the fixture is built and its three countries are loaded only by the
    // first row whose store opens.
    std::unique_ptr<StoreFixture> m_store;   // made once the rows need a store that opens
};

QStringList SettingsAtCloseTest::startAndExit(Tdm &dm, const QString &storeError)
{
    QStringList errors;
    if (!storeError.isEmpty())
        errors << storeError;
    // The box count is taken before the start, so any box asked during it becomes one more error,
    // recorded by the text of the last box.
    const int boxesBefore = MessageBox::askedCount();
    TMainFrm window;
    window.setDataModule(&dm);
    try {
        window.settings() = LoadSettings();
    } catch (const TessaranError &error) {
        errors << error.message();
        // When the stored settings cannot be read, the window gets the defaults so that the start
        // and the Exit still run.
        window.settings() = TessaranSettings::defaults();
    }
    try {
        window.ReloadCountryImageCombo();
    } catch (const TessaranError &error) {
        errors << error.message();
    }
    // A store that did not open fails the first showing once more; that box is answered.
    if (!storeError.isEmpty())
        MessageBox::setNextAnswer(QMessageBox::Ok);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        errors << QStringLiteral("the window was not shown");
    if (MessageBox::askedCount() != boxesBefore)
        errors << MessageBox::lastText();
    // This triggered action is the Exit the rows check; afterwards the window must be hidden.
    window.dxBarButton4->trigger();
    if (window.isVisible())
        errors << QStringLiteral("Exit left the window open");
    return errors;
}

void SettingsAtCloseTest::roundTrip_data()
{
    QTest::addColumn<bool>("storeOpens");
    QTest::addColumn<QList<RegistryValue>>("stored");
    QTest::addColumn<QString>("afterClose");

    // Builds the five stored values in key order; an empty QString() skin is stored as an empty
    // string.
    const auto settings = [](const QString &country, int actData, int currency, const QString &lang, const QString &skin) {
        return QList<RegistryValue>{RegistryValue::string(QStringLiteral("Country"), country),
                                    RegistryValue::integer(QStringLiteral("ActData"), actData),
                                    RegistryValue::integer(QStringLiteral("Currency"), currency),
                                    RegistryValue::string(QStringLiteral("Lang"), lang),
                                    RegistryValue::string(QStringLiteral("Skin"), skin)};
    };
    // First: the store that fails must fail before this process's server has started.
    QTest::newRow("store that cannot open, then Exit")
        << false << settings(QStringLiteral("Germany"), 5, 978, QStringLiteral("English"), QString())
        << QStringLiteral("Germany|5|978|English|");
    // A skin name that is not registered must come back from the close unchanged.
    QTest::newRow("a skin no longer registered")
        << true << settings(QStringLiteral("Russia"), 1, 840, QStringLiteral("Russian"), QStringLiteral("Gone skin"))
        << QStringLiteral("Russia|1|840|Russian|Gone skin");
    // Expects the defaults after close, so a key without the five values reads back as defaults.
    QTest::newRow("a key holding only the bank's address")
        << true << QList<RegistryValue>{RegistryValue::string(QStringLiteral("CBRAddress"), QStringLiteral("http://127.0.0.1:1"))}
        << describe(TessaranSettings::defaults());
}

void SettingsAtCloseTest::roundTrip()
{
    QFETCH(bool, storeOpens);
    QFETCH(QList<RegistryValue>, stored);
    QFETCH(QString, afterClose);
    QTemporaryDir config;
    // Each row points XDG_CONFIG_HOME at its own temporary directory, so the key starts empty and
    // holds only the row's values.
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    RegistryKey::currentUser(settingsKeyPath(), RegistryOpen::CreateIfMissing).writeValues(stored);

    QStringList errors;
    if (storeOpens) {
        if (!m_store) {
            m_store = std::make_unique<StoreFixture>();
            copyLanguages(m_store->programFolder());
            m_store->loadCountries({{"Russia", "RUB", 643, "Russian Ruble"},
                                    {"United States", "USD", 840, "US Dollar"},
                                    {"Germany", "EUR", 978, "Euro"}});
        }
        errors = startAndExit(m_store->dm(), QString());
        // With a store that opens, the start must report no error at all.
        QCOMPARE(errors, QStringList());
    } else {
        QTemporaryDir program;
        QFile script(program.filePath(QStringLiteral("create.sql")));
        QVERIFY(script.open(QIODevice::WriteOnly));
        // A create.sql that is not a statement, in a folder made the program folder, so that
        // creating the data module is expected to throw; the following check requires that it did.
        script.write("THIS IS NO STATEMENT;\n");
        script.close();
        copyLanguages(program.path());
        ProgramFolder::setPath(program.path());
        Tdm dm;
        QString storeError;
        try {
            dm.DataModuleCreate();
        } catch (const TessaranError &error) {
            storeError = error.message();
        }
        QVERIFY(!storeError.isEmpty());
        // In this row the errors are not compared; the row checks only what the close stored.
        errors = startAndExit(dm, storeError);
    }

    // Reads the settings anew after Exit and compares them with the expected string.
    QCOMPARE(describe(LoadSettings()), afterClose);
}

QTEST_MAIN(SettingsAtCloseTest)
#include "tst_SettingsAtClose.moc"
