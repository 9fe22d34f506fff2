// The main window's layout on the offscreen platform, in every language: no caption
// wider than its control at the initial and at the minimum size, nothing overlapping,
// extra room going to the grid, the window keeping the size it was given, and its size,
// place and column widths coming back at the next start.
#include "tests/support/WindowFixture.h"

#include "localization/Localizer.h"
#include "store/Query.h"
#include "store/Tdm.h"
#include "settings/WindowLayoutSetting.h"
#include "ui/MenuMnemonics.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableView>
#include <QtTest>

// Each test changes the one shared window and then puts it back (size 726x498, the rates kind
// shown), because the window carries over from one test to the next.
class WindowLayoutTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void everyCaptionFits_data();
    void everyCaptionFits();
    void extraRoomGoesToTheGrid();
    void countryColumnsFitOrElide();
    void sizePlaceAndColumnsComeBack();

private:
    TMainFrm &window() { return m_fixture->window(); }
    // Selects the language by the item data of the selector and confirms the switch through the
    // localizer.
    void useLanguage(const QString &language);
    // The captions that do not fit their controls, and the controls that overlap.
    QStringList faults();

    std::unique_ptr<WindowFixture> m_fixture;
};

void WindowLayoutTest::initTestCase()
{
    m_fixture = std::make_unique<WindowFixture>();
}

void WindowLayoutTest::cleanupTestCase()
{
    m_fixture.reset();
}

void WindowLayoutTest::useLanguage(const QString &language)
{
    QComboBox *selector = window().cxBarEditItem1;
    selector->setCurrentIndex(selector->findData(language));
    QCOMPARE(window().localizer()->CurrentLanguage(), language);
}

// Returns one message per fault, gathered from every widget under the central widget that is
// visible within the window, so every fault is reported at once.
QStringList WindowLayoutTest::faults()
{
    QStringList found;
    const auto visible = [this](QWidget *widget) { return widget->isVisibleTo(&window()); };
    const auto widgets = window().centralWidget()->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        if (!visible(widget))
            continue;
        const QString name = widget->objectName();
        const QFontMetrics metrics = widget->fontMetrics();
        if (auto *label = qobject_cast<QLabel *>(widget)) {
            const int needed = metrics.horizontalAdvance(label->text());
            // A word-wrapping label can take more lines, so only a single-line label whose text
            // advance exceeds its contents width counts as too narrow.
            if (!label->wordWrap() && needed > label->contentsRect().width())
                found << QStringLiteral("%1 \"%2\": %3 > %4").arg(name, label->text()).arg(needed).arg(label->contentsRect().width());
        } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            // A button counts as too small when its size hint is larger than its size in either
            // width or height.
            if (button->sizeHint().width() > button->width() || button->sizeHint().height() > button->height())
                found << QStringLiteral("%1 \"%2\": %3 > %4").arg(name, button->text()).arg(button->sizeHint().width()).arg(button->width());
        } else if (auto *box = qobject_cast<QGroupBox *>(widget)) {
            // A group box title needs its text advance plus two average character widths of frame
            // margin; for example, a 100 px title with 7 px average characters needs 114 px.
            const int needed = metrics.horizontalAdvance(box->title()) + 2 * metrics.averageCharWidth();
            if (needed > box->width())
                found << QStringLiteral("%1 \"%2\": %3 > %4").arg(name, box->title()).arg(needed).arg(box->width());
        }
        // Controls side by side never overlap.
        const QList<QWidget *> siblings = widget->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        // Each pair of direct children is compared once (j starts after i); invisible children,
        // separate windows, unnamed widgets and Qt-internal "qt_" children are left out.
        for (int i = 0; i < siblings.size(); ++i) {
            for (int j = i + 1; j < siblings.size(); ++j) {
                QWidget *a = siblings[i];
                QWidget *b = siblings[j];
                if (!visible(a) || !visible(b) || a->isWindow() || b->isWindow() || !a->objectName().size()
                    || !b->objectName().size() || a->objectName().startsWith(QLatin1String("qt_"))
                    || b->objectName().startsWith(QLatin1String("qt_")))
                    continue;
                // Siblings share one parent, so their geometries are in the same coordinates and
                // can be intersected directly.
                if (a->geometry().intersects(b->geometry()))
                    found << QStringLiteral("%1 overlaps %2").arg(a->objectName(), b->objectName());
            }
        }
    }
    return found;
}

void WindowLayoutTest::everyCaptionFits_data()
{
    QTest::addColumn<QString>("language");
    for (const char *language : {"Russian", "English", "German", "Ukrainian"})
        QTest::newRow(language) << language;
}

void WindowLayoutTest::everyCaptionFits()
{
    QFETCH(QString, language);
    // The size is set before the switch so that any growth caused by longer captions shows in the
    // comparison below.
    window().resize(726, 498);
    useLanguage(language);
    // The language's captions never resize the window.
    QCOMPARE(window().size(), QSize(726, 498));
    for (const char *size : {"initial", "minimum"}) {
        if (qstrcmp(size, "minimum") == 0)
            window().resize(1, 1);
        // Clicking each kind's radio button shows that kind's controls; processEvents lets the
        // layouts settle before they are measured.
        for (QRadioButton *radio : window().findChildren<QRadioButton *>()) {
            radio->click();
            QApplication::processEvents();
            const QStringList wrong = faults();
            QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("%1, %2 size %3x%4, %5: %6")
                                                     .arg(language, QLatin1String(size))
                                                     .arg(window().width())
                                                     .arg(window().height())
                                                     .arg(radio->objectName(), wrong.join(QStringLiteral("; ")))));
        }
    }
    // The minimum must lie below the initial size in both directions, so the minimum pass measures
    // a layout smaller than the initial one.
    QVERIFY(window().minimumSize().width() < 726);
    QVERIFY(window().minimumSize().height() < 498);
    window().resize(726, 498);
}

void WindowLayoutTest::extraRoomGoesToTheGrid()
{
    window().resize(726, 498);
    QApplication::processEvents();
    QWidget *left = window().Panel1;
    QWidget *right = window().findChild<QWidget *>(QStringLiteral("Panel2"));
    QWidget *grid = window().findChild<QWidget *>(QStringLiteral("cxGrid1"));
    const int leftWidth = left->width();
    const int rightWidth = right->width();
    const QSize gridSize = grid->size();
    // Growing by 200 px each way must leave both side panels at their widths and give all of the
    // extra room to the grid.
    window().resize(926, 698);
    QApplication::processEvents();
    QCOMPARE(left->width(), leftWidth);
    QCOMPARE(right->width(), rightWidth);
    QCOMPARE(grid->width(), gridSize.width() + 200);
    QCOMPARE(grid->height(), gridSize.height() + 200);
    // The left column has no empty band under its selector: the kinds follow it at once.
    const QWidget *selector = window().cxImageComboBox1;
    // At most 12 px may separate the bottom of the selector from the top of the kinds group box.
    const int gap = window().cxGroupBox1->y() - (selector->y() + selector->height());
    QVERIFY2(gap <= 12, qPrintable(QString::number(gap)));
    window().resize(726, 498);
}

void WindowLayoutTest::countryColumnsFitOrElide()
{
    // Shows the countries grid; the flag column is found by its field index in the country query.
    window().findChild<QRadioButton *>(QStringLiteral("cxRadioButton6"))->click();
    auto *countries = window().findChild<QTableView *>(QStringLiteral("cxGrid1DBTableView1"));
    QHeaderView *header = countries->horizontalHeader();
    const int flag = m_fixture->dm().myqryCountry->fieldIndex(QStringLiteral("FlagIcon"));
    // The flag column is as wide as the flag and its margins, not a text column's width.
    QVERIFY(header->sectionSize(flag) >= countries->iconSize().width());
    // The flag column must be at least one icon wide and less than two; for a 16 px icon, 16 to 31
    // px passes.
    QVERIFY2(header->sectionSize(flag) < 2 * countries->iconSize().width(), qPrintable(QString::number(header->sectionSize(flag))));
    // A caption wider than its column ends in an ellipsis rather than being cut.
    QCOMPARE(header->textElideMode(), Qt::ElideRight);
    // The visible columns fit the grid: no column is pushed out of sight.
    int shown = 0;
    for (int section = 0; section < header->count(); ++section)
        if (!header->isSectionHidden(section))
            shown += header->sectionSize(section);
    // The visible sections must fit the viewport, with 1 px of slack, unless a horizontal scroll
    // bar lets the user reach the columns that do not fit.
    QVERIFY2(shown <= countries->viewport()->width() + 1 || countries->horizontalScrollBar()->isVisible(),
             qPrintable(QString::number(shown)));
    window().cxRadioButton1->click();
}

void WindowLayoutTest::sizePlaceAndColumnsComeBack()
{
    window().cxRadioButton1->click();
    window().setGeometry(QRect(QPoint(40, 50), QSize(800, 560)));
    QTableView *rates = window().cxGrid1DBTableView2;
    // The section shown first is resized through its logical index, since the visual and logical
    // orders can differ.
    rates->horizontalHeader()->resizeSection(rates->horizontalHeader()->logicalIndex(0), 133);
    // With automation start off, closing saves the layout, and a non-empty LoadWindowLayout
    // confirms that it was stored.
    window().setAutomationStart(false);
    window().close();
    QVERIFY(!LoadWindowLayout().isEmpty());

    // A second window on the same data module with default settings must take its geometry and
    // first column width from the saved layout when it is shown.
    TMainFrm next;
    next.setDataModule(&m_fixture->dm());
    next.settings() = TessaranSettings::defaults();
    next.show();
    QVERIFY(QTest::qWaitForWindowExposed(&next));
    QCOMPARE(next.geometry(), QRect(QPoint(40, 50), QSize(800, 560)));
    QHeaderView *header = next.cxGrid1DBTableView2->horizontalHeader();
    QCOMPARE(header->sectionSize(header->logicalIndex(0)), 133);
    next.hide();
}

QTEST_MAIN(WindowLayoutTest)
#include "tst_WindowLayout.moc"
