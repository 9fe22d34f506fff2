/*
 * Sets up a sandbox for UI tests and drives the main window in it. The constructor points HOME and
 * the XDG folders at a temporary directory and makes Russian the default locale. It then lets
 * serverOptions write its files and builds a StoreFixture. It copies the langs and help folders,
 * and creates, resets and shows a TMainFrm on the store's data module. run and runWithDialog
 * trigger a QAction by object name, with the MessageBox answer and the ModalDialog handler set in
 * advance. rows formats query results as text lines that tests can compare.
 */
#include "tests/support/WindowFixture.h"

#include "ui/widgets/MessageBox.h"
#include "ui/widgets/ModalDialog.h"
#include "store/Query.h"

#include <QAction>
#include <QComboBox>
#include <QRadioButton>
#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

const QString NoBox = QStringLiteral("<no message box>");

// Copies recursively, creating each target folder before filling it.
void copyFolder(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    for (const QFileInfo &entry : QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        if (entry.isDir())
            copyFolder(entry.absoluteFilePath(), target);
        else
            QFile::copy(entry.absoluteFilePath(), target);
    }
}

} // namespace

WindowFixture::WindowFixture(const std::function<void(const QString &home)> &serverOptions)
{
    // The environment is changed before the store and window exist, so any path they build from
    // these variables lands in the temporary folder.
    qputenv("HOME", m_home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (m_home.path() + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_DATA_HOME", (m_home.path() + QStringLiteral("/.local/share")).toUtf8());
    QLocale::setDefault(QLocale(QStringLiteral("ru_RU")));
    if (serverOptions)
        serverOptions(m_home.path());
    // The kind of store follows whether serverOptions was given.
    m_store = std::make_unique<StoreFixture>(serverOptions ? StoreFixture::Store::Server : StoreFixture::Store::Embedded);
    for (const QString &folder : {QStringLiteral("/langs"), QStringLiteral("/help")})
        copyFolder(qEnvironmentVariable("TESSARAN_PROGRAM_DIR") + folder, m_store->programFolder() + folder);
    m_window = std::make_unique<TMainFrm>();
    m_window->setDataModule(&m_store->dm());
    m_window->settings() = TessaranSettings::defaults();
    // reset runs before show, so the window first appears on the fixture's data.
    reset();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

WindowFixture::~WindowFixture() = default;

void WindowFixture::reset()
{
    m_store->loadCountries({{"Russia", "RUB", 643, "Russian Ruble"},
                            {"Germany", "EUR", 978, "Euro"},
                            {"United States", "USD", 840, "US Dollar"}});
    m_window->ReloadCountryImageCombo();
    const int russia = m_window->cxImageComboBox1->findData(m_store->idOf(QStringLiteral("Russia")));
    // Setting the index the combo already has emits no change, so the change handler is called
    // directly; either way the window takes up Russia.
    if (m_window->cxImageComboBox1->currentIndex() == russia)
        m_window->cxImageComboBox1PropertiesChange();
    else
        m_window->cxImageComboBox1->setCurrentIndex(russia);
    // 840 is the numeric code loaded above for the US dollar.
    m_window->setSelectedCurrency(840);
    m_window->cxRadioButton1->setChecked(true);
}

QString WindowFixture::run(const char *action, QMessageBox::StandardButton answer)
{
    // The box helper keeps the last text: a marker shows whether the command asked.
    MessageBox::setNextAnswer(QMessageBox::Ok);
    // This marker box uses up the Ok just set, leaving NoBox as the last text before the command
    // runs.
    MessageBox::information(nullptr, QString(), NoBox);
    MessageBox::setNextAnswer(answer);
    auto *command = m_window->findChild<QAction *>(QLatin1String(action));
    if (!command)
        qFatal("No command %s", action);
    command->trigger();
    // If the command showed a box, its text has replaced the marker.
    const QString text = MessageBox::lastText();
    if (text == NoBox) {
        // The answer set in advance was not used: spend it, so no later box gets it.
        MessageBox::information(nullptr, QString(), NoBox);
        return QString();
    }
    return text;
}

QString WindowFixture::runWithDialog(const char *action, std::function<int(QDialog &)> handler,
                                     QMessageBox::StandardButton answer)
{
    bool opened = false;
    // The wrapper records whether the command opened any dialog at all.
    ModalDialog::setNextHandler([&](QDialog &dialog) {
        opened = true;
        return handler(dialog);
    });
    const QString text = run(action, answer);
    if (!opened) {
        // The handler refers to locals of this call, so an unused one is removed before they go
        // out of scope, and no later dialog can pick it up.
        ModalDialog::setNextHandler(nullptr);
        // When the command shows neither a dialog nor a box, the text is "<no dialog>", so a test
        // that expects an empty text fails.
        return text.isEmpty() ? QStringLiteral("<no dialog>") : text;
    }
    return text;
}

QStringList WindowFixture::rows(const QString &sql)
{
    Query query(dm().MyEmbCon, sql);
    query.Open();
    QStringList lines;
    for (query.First(); !query.Eof(); query.Next()) {
        QStringList values;
        for (int i = 0; i < query.FieldCount(); ++i) {
            const Field field = query.fieldAt(i);
            const FieldDef::Kind kind = field.def().kind;
            // Dates come out as ISO text and decimals in the C locale, so lines do not follow the
            // Russian default; fields Germany, EUR and 978 give "Germany EUR 978".
            values << (kind == FieldDef::Kind::Date ? field.AsDate().toString(Qt::ISODate)
                       : kind == FieldDef::Kind::Decimal ? field.AsCurrency().toShortText(QLocale::c())
                                                        : field.AsString());
        }
        lines << values.join(QLatin1Char(' '));
    }
    return lines;
}
