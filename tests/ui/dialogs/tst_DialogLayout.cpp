/*
 * Opens each edit dialog in each of four languages and measures its texts in two states: as first
 * laid out, and after being shrunk to its minimum size. cut() does the measuring and returns one
 * line per problem. It checks labels and date editors against the room the text needs in the
 * widget's font, buttons against their size hint, and grids for row captions, hidden rows and
 * overlapping siblings. The case fails with all problems joined.
 */
#include "tests/support/WindowFixture.h"

#include "localization/Localizer.h"

#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

// In every language, the edit dialogs and the update options dialog lay out their texts
// whole, at their initial and at their minimum size: no label, button, day or row
// caption is cut, and nothing covers anything.
class DialogLayoutTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<WindowFixture> fixture;

    // Returns a readable line per problem found. An empty list means every text fits.
    static QStringList cut(QDialog &dialog)
    {
        QStringList found;
        // The text's width in the widget's own font is compared with the given room. For example,
        // a label needing 120 pixels in a 110-pixel contents rect is reported.
        const auto fits = [&](QWidget *widget, const QString &text, int room) {
            const int needed = widget->fontMetrics().horizontalAdvance(text);
            if (needed > room)
                found << QStringLiteral("%1 \"%2\" needs %3, has %4").arg(widget->objectName(), text).arg(needed).arg(room);
        };
        // Only visible labels with text are measured. Hidden or empty ones take no room, so they
        // cannot be cut.
        for (QLabel *label : dialog.findChildren<QLabel *>()) {
            if (!label->text().isEmpty() && label->isVisible())
                fits(label, label->text(), label->contentsRect().width());
        }
        for (QPushButton *button : dialog.findChildren<QPushButton *>()) {
            // A button narrower than its minimum size hint cannot show its text in full.
            if (button->width() < button->minimumSizeHint().width())
                found << QStringLiteral("%1 \"%2\" is narrower than its text").arg(button->objectName(), button->text());
        }
        for (QDateEdit *day : dialog.findChildren<QDateEdit *>()) {
            const QLineEdit *line = day->findChild<QLineEdit *>();
            // The day's text is measured against the inner line edit, not the whole editor, whose
            // arrows take part of its width.
            fits(day, day->text(), line->width());
            // With 2028 the shown text must end in "2028". A two-digit "28.12.28" does not, and is
            // reported.
            if (!day->text().endsWith(QString::number(day->date().year())))
                found << QStringLiteral("%1 shows \"%2\", not a four-digit year").arg(day->objectName(), day->text());
        }
        for (QTableWidget *grid : dialog.findChildren<QTableWidget *>()) {
            QHeaderView *header = grid->verticalHeader();
            // The header's size hint is its widest caption with the style's margins.
            if (header->width() < header->sizeHint().width())
                found << QStringLiteral("%1's row captions need %2, have %3").arg(grid->objectName())
                             .arg(header->sizeHint().width()).arg(header->width());
            // The header's length is the sum of its row heights. A shorter viewport means some
            // rows need scrolling to be seen.
            if (grid->viewport()->height() < header->length())
                found << QStringLiteral("%1 shows %2 of its rows' %3 pixels").arg(grid->objectName())
                             .arg(grid->viewport()->height()).arg(header->length());
            // Only the dialog's direct children are checked, and only visible ones count as
            // covering the grid.
            for (QWidget *other : dialog.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
                if (other != grid && other->isVisible() && other->geometry().intersects(grid->geometry()))
                    found << QStringLiteral("%1 covers %2").arg(other->objectName(), grid->objectName());
            }
        }
        return found;
    }

private slots:
    void initTestCase()
    {
        fixture = std::make_unique<WindowFixture>();
    }

    // The cases switch languages. This puts the window back to Russian once they are all done.
    void cleanupTestCase()
    {
        fixture->window().localizer()->setCurrentLanguage(QStringLiteral("Russian"));
    }

    void textsFit_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("dialog");
        // 4 languages times 6 dialogs make 24 rows, each named "language dialog".
        for (const char *language : {"English", "German", "Russian", "Ukrainian"}) {
            for (const char *dialog : {"AddFFRfrm", "ExchangeRateEdtFrm", "CountryEdtFrm", "MinimumWageFrm", "NDSFrm1",
                                       "UpdateOptFrm"})
                QTest::addRow("%s %s", language, dialog) << language << dialog;
        }
    }
    void textsFit()
    {
        QFETCH(QString, language);
        QFETCH(QString, dialog);
        // The language is switched before the dialog is looked up and measured, so its texts are
        // already translated.
        fixture->window().localizer()->setCurrentLanguage(language);
        // The dialog is found by object name among the main window's children. A missing one fails
        // the case.
        auto *box = fixture->window().findChild<QDialog *>(dialog);
        QVERIFY(box);
        // The day with the widest digits of a year; the warnings as a check would show them.
        for (QDateEdit *day : box->findChildren<QDateEdit *>())
            day->setDate(QDate(2028, 12, 28));
        box->show();
        for (QLabel *label : box->findChildren<QLabel *>())
            label->show();
        // Activating the layout now gives every widget its final geometry before measuring.
        box->layout()->activate();
        QStringList atInitial = cut(*box);
        // Asking for 1×1 lets the layout clamp the dialog to its minimum size, which the next
        // comparison checks.
        box->resize(1, 1);
        box->layout()->activate();
        QCOMPARE(box->size(), box->minimumSize());
        const QStringList atMinimum = cut(*box);
        // The dialog is hidden before the verdicts, so a failure does not leave it on screen.
        box->hide();
        QVERIFY2(atInitial.isEmpty(), qPrintable(atInitial.join(QStringLiteral("; "))));
        QVERIFY2(atMinimum.isEmpty(), qPrintable(atMinimum.join(QStringLiteral("; "))));
    }
};

QTEST_MAIN(DialogLayoutTest)
#include "tst_DialogLayout.moc"
