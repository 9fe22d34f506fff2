/*
 * Gives the edit dialogs their common frame. The constructor builds a grid of rows above a
 * right-aligned OK and cancel pair. Subclasses register field checks through addCheck or
 * newDateEdit, and accept runs those checks before closing. A dated dialog may also call watchDay
 * once. The watched date, the warning label, its text and the lookup are then shared by the
 * date-change handler, checkDay and showEvent, so the warning is refreshed when the dialog appears
 * and after each later date change.
 */
#include "ui/dialogs/EditDialog.h"

#include "ui/dialogs/FieldChecks.h"
#include "ui/widgets/DayEdit.h"
#include "ui/widgets/MessageBox.h"
#include "store/Tdm.h"
#include "platform/TessaranError.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The rows grid is created without a parent; it gets its owner when the vertical layout adds it.
EditDialog::EditDialog(Tdm &store, const QString &name, const QString &caption, QSize size, const QString &okName,
                       const QString &cancelName, QWidget *parent)
    : QDialog(parent)
    , m_store(store)
    , m_rows(new QGridLayout)
    , m_cancel(new QPushButton(QStringLiteral("Отмена"), this))
{
    setObjectName(name);
    setWindowTitle(caption);
    setModal(true);
    resize(size);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(okName);
    // OK is the default button, so pressing Enter in a field goes through accept and its checks.
    ok->setDefault(true);
    m_cancel->setObjectName(cancelName);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(m_rows);
    layout->addStretch();
    layout->addLayout(buttons);
}

QDateEdit *EditDialog::newDateEdit(const QString &name, QLabel *label)
{
    auto *edit = new DayEdit(this);
    edit->setObjectName(name);
    // Each date editor brings its own range check, so OK refuses a day outside FieldChecks' range
    // without the subclass adding one.
    addCheck(edit, label, [edit] { return FieldChecks::dayProblem(edit->date()); });
    return edit;
}

void EditDialog::addCheck(QWidget *field, QLabel *label, std::function<QString()> problem)
{
    m_checks.append(Check{field, label, std::move(problem)});
}

void EditDialog::refuse(QWidget *field, const QString &fieldName, const QString &problem)
{
    // A caption's mnemonic marker is no part of the field's name.
    const QString name = QString(fieldName).remove(QLatin1Char('&'));
    MessageBox::warning(this, windowTitle(), QStringLiteral("%1: %2").arg(name, problem));
    // The focus moves to the refused field so the user can correct it straight away.
    field->setFocus(Qt::OtherFocusReason);
}

void EditDialog::accept()
{
    // Checks run in the order they were added. The first non-empty problem returns before
    // QDialog::accept, so the dialog stays open with the typed values intact. A check without a
    // label is named by the window title.
    for (const Check &check : std::as_const(m_checks)) {
        const QString problem = check.problem();
        if (!problem.isEmpty()) {
            refuse(check.field, check.label ? check.label->text() : windowTitle(), problem);
            return;
        }
    }
    QDialog::accept();
}

QLabel *EditDialog::newWarning(const QString &name, const QString &text)
{
    auto *warning = new QLabel(text, this);
    warning->setObjectName(name);
    warning->setStyleSheet(QStringLiteral("color: #ff0000"));
    warning->setVisible(false);
    return warning;
}

void EditDialog::watchDay(QDateEdit *date, QLabel *warning, std::function<QString(const QDate &)> recordOfDay)
{
    m_watchedDate = date;
    m_warning = warning;
    // The label's initial text is saved because a failed check overwrites the label with the error
    // message.
    m_warningText = warning->text();
    m_recordOfDay = std::move(recordOfDay);
    // While the dialog is hidden, date changes made by a subclass filling its fields run no
    // lookup; showEvent then does the single check.
    connect(date, &QDateEdit::dateChanged, this, [this] {
        if (isVisible())
            checkDay();
    });
}

void EditDialog::setWarningText(const QString &text)
{
    m_warningText = text;
    m_warning->setText(text);
}

QVariant EditDialog::currentCountry(const QString &field) const
{
    Query *countries = m_store.myqryCountry;
    // RecNo below zero means the country list has no current row.
    if (!countries->Active() || countries->RecNo() < 0)
        return QVariant();
    return countries->FieldByName(field).Value();
}

void EditDialog::checkDay()
{
    // The warning only informs: a failing check says why in its place, blocking nothing.
    try {
        // The saved warning text is put back first, since an earlier failure may have left an
        // error message in the label.
        m_warning->setText(m_warningText);
        m_warning->setVisible(!m_recordOfDay(m_watchedDate->date()).isEmpty());
    } catch (const TessaranError &error) {
        m_warning->setText(error.message());
        m_warning->setVisible(true);
    }
}

void EditDialog::showEvent(QShowEvent *event)
{
    // The design's size unless the texts of the language need more.
    resize(size().expandedTo(sizeHint()));
    if (QWidget *owner = parentWidget())
        move(owner->window()->frameGeometry().center() - rect().center());
    // This runs only after watchDay has set a date to watch.
    if (m_watchedDate)
        checkDay();
    QDialog::showEvent(event);
}
