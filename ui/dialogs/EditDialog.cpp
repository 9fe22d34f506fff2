#include "ui/dialogs/EditDialog.h"

#include "platform/OleDate.h"
#include "platform/ShortDate.h"
#include "store/Tdm.h"
#include "platform/TessaranError.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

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
    setFixedSize(size);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(okName);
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

QDateEdit *EditDialog::newDateEdit(const QString &name)
{
    auto *edit = new QDateEdit(this);
    edit->setObjectName(name);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(ShortDateFormat(locale()));
    // Day 0 of the program's dates is a date an empty record shows.
    edit->setMinimumDate(OleDate::epoch());
    return edit;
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
    m_warningText = warning->text();
    m_recordOfDay = std::move(recordOfDay);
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
    if (!countries->Active() || countries->RecNo() < 0)
        return QVariant();
    return countries->FieldByName(field).Value();
}

void EditDialog::checkDay()
{
    // The warning only informs: a failing check says why in its place, blocking nothing.
    try {
        m_warning->setText(m_warningText);
        m_warning->setVisible(!m_recordOfDay(m_watchedDate->date()).isEmpty());
    } catch (const TessaranError &error) {
        m_warning->setText(error.message());
        m_warning->setVisible(true);
    }
}

void EditDialog::showEvent(QShowEvent *event)
{
    if (QWidget *owner = parentWidget())
        move(owner->window()->frameGeometry().center() - rect().center());
    if (m_watchedDate)
        checkDay();
    QDialog::showEvent(event);
}
