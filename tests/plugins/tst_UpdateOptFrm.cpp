// The update options dialog on the offscreen platform, and the window's side of a run:
// the days it offers and returns, the texts it tells, its captions in another language.
#include "plugins/dialog/DialogUpdateFront.h"
#include "plugins/dialog/LocalizerTexts.h"
#include "localization/Localizer.h"
#include "platform/ProgramFolder.h"
#include "plugins/dialog/TUpdateOptFrm.h"

#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

class UpdateOptFrmTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_work;

private slots:
    void initTestCase();
    void componentsByName();
    void daysComeFromTheDialog();
    void cancelledDialogGivesNoDays();
    void tellReachesTheWindow();
    void captionsInTheInterfaceLanguage();
};

void UpdateOptFrmTest::initTestCase()
{
    QVERIFY(m_work.isValid());
    // The configuration and data locations point at the temporary folder for the whole case.
    qputenv("XDG_CONFIG_HOME", m_work.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", m_work.filePath(QStringLiteral("data")).toUtf8());
}

void UpdateOptFrmTest::componentsByName()
{
    TUpdateOptFrm dialog;
    // Without a localizer, the dialog shows its built-in Russian captions;
    // captionsInTheInterfaceLanguage replaces them with English.
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Обновление валюты с сайта ЦБ РФ"));
    // The design's sizes are the least the layout gives.
    dialog.show();
    // The layout's sizes and positions are checked only once the window is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(dialog.width() >= 288 && dialog.height() >= 144);
    const auto image = dialog.findChild<QLabel *>(QStringLiteral("Image1"));
    QVERIFY(image);
    QCOMPARE(image->pixmap().size(), QSize(89, 89));
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("cxLabel1"))->text(), QStringLiteral("С"));
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("cxLabel2"))->text(), QStringLiteral("По"));
    QVERIFY(dialog.findChild<QDateEdit *>(QStringLiteral("cxDateEdit1")));
    QVERIFY(dialog.findChild<QDateEdit *>(QStringLiteral("cxDateEdit2")));
    QVERIFY(dialog.findChild<QFrame *>(QStringLiteral("Bevel1")));
    const auto update = dialog.findChild<QPushButton *>(QStringLiteral("cxButton2"));
    const auto cancel = dialog.findChild<QPushButton *>(QStringLiteral("cxButton1"));
    QCOMPARE(update->text(), QStringLiteral("Обновить"));
    QCOMPARE(cancel->text(), QStringLiteral("Отмена"));
    QVERIFY(update->width() >= 75 && update->height() >= 25);
    // Side by side at the bottom right, "Обновить" first.
    QVERIFY(update->geometry().right() < cancel->geometry().left());
    // Cancel ends within 16 pixels of the right and bottom edges.
    QVERIFY(cancel->geometry().right() > dialog.width() - 16);
    QVERIFY(cancel->geometry().bottom() > dialog.height() - 16);
    // Tab order: "С" then "По" (the editors' own line edits sit between in the chain).
    QWidget *next = dialog.cxDateEdit1->nextInFocusChain();
    // The date edit's own line edit follows it in the focus chain, so the loop skips its
    // descendants to reach the next control.
    while (dialog.cxDateEdit1->isAncestorOf(next))
        next = next->nextInFocusChain();
    QCOMPARE(next, dialog.cxDateEdit2);
}

void UpdateOptFrmTest::daysComeFromTheDialog()
{
    TUpdateOptFrm dialog;
    DialogUpdateFront front(&dialog);
    const DayRange offered{QDate(2010, 2, 28), QDate(2010, 3, 10)};
    DayRange shown;
    // answerNext registers a callback that receives the dialog when it next runs and acts for the
    // user.
    TUpdateOptFrm::answerNext([&shown](TUpdateOptFrm &d) {
        // Records the days shown before any change, to check that the dialog opens on the offered
        // range.
        shown = {d.cxDateEdit1->date(), d.cxDateEdit2->date()};
        d.cxDateEdit1->setDate(QDate(2010, 3, 1));
        d.cxButton2->click();
    });
    // 28 February was offered and changed to 1 March; the end date, left alone, stays 10 March.
    const std::optional<DayRange> days = front.AskDays(offered);
    QCOMPARE(shown.first, offered.first);
    QCOMPARE(shown.last, offered.last);
    QVERIFY(days);
    QCOMPARE(days->first, QDate(2010, 3, 1));
    QCOMPARE(days->last, QDate(2010, 3, 10));

    // The next run offers its own days again, not the last choice.
    TUpdateOptFrm::answerNext([&shown](TUpdateOptFrm &d) {
        shown = {d.cxDateEdit1->date(), d.cxDateEdit2->date()};
        d.cxButton2->click();
    });
    // The second call shows 28 February again, not the 1 March chosen before.
    QCOMPARE(front.AskDays(offered)->first, offered.first);
    QCOMPARE(shown.first, offered.first);
}

void UpdateOptFrmTest::cancelledDialogGivesNoDays()
{
    TUpdateOptFrm dialog;
    DialogUpdateFront front(&dialog);
    // cxButton1 is the Cancel button, so AskDays returns no days.
    TUpdateOptFrm::answerNext([](TUpdateOptFrm &d) { d.cxButton1->click(); });
    QVERIFY(!front.AskDays({QDate(2010, 3, 1), QDate(2010, 3, 10)}));
    TUpdateOptFrm::answerNext([](TUpdateOptFrm &) {});
    QVERIFY2(!front.AskDays({QDate(2010, 3, 1), QDate(2010, 3, 10)}), "closing the dialog otherwise cancels too");
}

void UpdateOptFrmTest::tellReachesTheWindow()
{
    TUpdateOptFrm dialog;
    QStringList told;
    // The callback receives each told text; the test keeps only its plain text.
    DialogUpdateFront front(&dialog, [&told](const LocalizedText &text) { told << text.text(); });
    front.Tell(QStringLiteral("Данная валюта не подерживается"));
    QCOMPARE(told, QStringList{QStringLiteral("Данная валюта не подерживается")});
}

void UpdateOptFrmTest::captionsInTheInterfaceLanguage()
{
    const QString program = m_work.filePath(QStringLiteral("program"));
    // The two shipped language files are copied into a fresh program folder, and the localizer
    // reads them from there.
    QVERIFY(QDir().mkpath(program + QStringLiteral("/langs")));
    const QString shipped = qEnvironmentVariable("TESSARAN_PROGRAM_DIR") + QStringLiteral("/langs/");
    for (const QString &file : {QStringLiteral("English.lng"), QStringLiteral("Russian.lng")})
        QVERIFY(QFile::copy(shipped + file, program + QStringLiteral("/langs/") + file));
    ProgramFolder::setPath(program);
    TQZDLocalizer localizer;
    localizer.setMode(TQZDLocalizer::wtWorkMode);
    // The folder is given relative, in backslash form; the English captions below show it resolves
    // under the program folder set above.
    localizer.setFolderWorkMode(QStringLiteral(".\\langs\\"));
    localizer.setDefaultLanguage(QStringLiteral("Russian"));
    localizer.setCurrentLanguage(QStringLiteral("English"));

    TUpdateOptFrm dialog;
    // Localize replaces the built-in captions with those of the current language.
    dialog.Localize(localizer);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Exchange rates from the Central Bank of Russia"));
    QCOMPARE(dialog.cxLabel1->text(), QStringLiteral("From"));
    QCOMPARE(dialog.cxLabel2->text(), QStringLiteral("To"));
    QCOMPARE(dialog.cxButton1->text(), QStringLiteral("Cancel"));
    QCOMPARE(dialog.cxButton2->text(), QStringLiteral("Update"));

    // The host callback hands on the same localizer's texts.
    const LocalizedTexts texts = LocalizerTexts(localizer);
    // CD_IDS_34 gives a lowercase "from", while the label reads "From", so the two texts come from
    // different entries.
    QCOMPARE(texts.valueEx(QStringLiteral("String.CD_IDS_34"), false), QStringLiteral("from"));
    QCOMPARE(texts.valueEx2(QStringLiteral("String.CD_IDS_33")), QStringLiteral("To"));
}

QTEST_MAIN(UpdateOptFrmTest)
#include "tst_UpdateOptFrm.moc"
