/*
 * Builds the update options dialog in code: two labelled date edits beside a picture, a sunken
 * line, and Обновить and Отмена buttons wired to accept and reject. Localize replaces the built-in
 * Russian captions with the localizer's texts. runModal shows the dialog. When answerNext has
 * stored an answer, runModal instead uses that answer once and runs it on the dialog, so a caller
 * can drive the dialog without a person.
 */
#include "plugins/dialog/TUpdateOptFrm.h"

#include "localization/LocalizationKeys.h"
#include "localization/Localizer.h"
#include "plugins/dialog/UpdatePicture.h"
#include "ui/widgets/DayEdit.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {

TUpdateOptFrm::Answer &nextAnswer()
{
    // One slot shared by every dialog: it holds at most one pending answer, set by answerNext and
    // emptied by the next runModal.
    static TUpdateOptFrm::Answer answer;
    return answer;
}

// Returns the widget it names, so each member initializer both creates and names its widget.
template <typename Widget>
Widget *named(Widget *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

TUpdateOptFrm::TUpdateOptFrm(QWidget *parent)
    : QDialog(parent),
      Image1(named(new QLabel(this), "Image1")),
      cxLabel1(named(new QLabel(QStringLiteral("С"), this), "cxLabel1")),
      cxDateEdit1(named(new DayEdit(this), "cxDateEdit1")),
      cxLabel2(named(new QLabel(QStringLiteral("По"), this), "cxLabel2")),
      cxDateEdit2(named(new DayEdit(this), "cxDateEdit2")),
      Bevel1(named(new QFrame(this), "Bevel1")),
      cxButton2(named(new QPushButton(QStringLiteral("Обновить"), this), "cxButton2")),
      cxButton1(named(new QPushButton(QStringLiteral("Отмена"), this), "cxButton1"))
{
    setObjectName(QStringLiteral("UpdateOptFrm"));
    setWindowTitle(QStringLiteral("Обновление валюты с сайта ЦБ РФ"));
    // Set on the dialog, so every child widget inherits the 8-point font.
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSize(8);
    setFont(tahoma);
    // The design's size is the least; the layout gives longer captions their room.
    resize(288, 144);

    Image1->setFixedSize(89, 89);
    Image1->setPixmap(UpdatePicture());
    cxLabel1->setBuddy(cxDateEdit1);
    cxLabel2->setBuddy(cxDateEdit2);
    for (QDateEdit *edit : {cxDateEdit1, cxDateEdit2})
        edit->setMinimumWidth(140);
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);
    for (QPushButton *button : {cxButton2, cxButton1})
        button->setMinimumSize(75, 25);
    // As the default button, Обновить is pressed by Enter.
    cxButton2->setDefault(true);

    auto *days = new QGridLayout;
    days->addWidget(cxLabel1, 0, 0);
    days->addWidget(cxDateEdit1, 0, 1);
    days->addWidget(cxLabel2, 1, 0);
    days->addWidget(cxDateEdit2, 1, 1);
    // A stretching empty third row keeps both date rows at the top when the dialog grows taller.
    days->setRowStretch(2, 1);
    auto *top = new QHBoxLayout;
    top->addWidget(Image1, 0, Qt::AlignTop);
    top->addLayout(days, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cxButton2);
    buttons->addWidget(cxButton1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addLayout(top, 1);
    layout->addWidget(Bevel1);
    layout->addLayout(buttons);
    setTabOrder(cxDateEdit1, cxDateEdit2);
    setTabOrder(cxDateEdit2, cxButton2);
    setTabOrder(cxButton2, cxButton1);
    connect(cxButton2, &QPushButton::clicked, this, &QDialog::accept);
    connect(cxButton1, &QPushButton::clicked, this, &QDialog::reject);
}

void TUpdateOptFrm::Localize(TQZDLocalizer &localizer)
{
    // Every caption asks for its first letter upper-cased.
    setWindowTitle(localizer.GetValueEx(QLatin1String(LocalizationKeys::String_title_upgrade_database), true));
    cxLabel1->setText(localizer.GetValueEx(QLatin1String(LocalizationKeys::String_CD_IDS_34), true));
    cxLabel2->setText(localizer.GetValueEx(QLatin1String(LocalizationKeys::String_CD_IDS_33), true));
    cxButton1->setText(localizer.GetValueEx(QLatin1String(LocalizationKeys::Button_Cancel), true));
    cxButton2->setText(localizer.GetValueEx(QLatin1String(LocalizationKeys::String_Refresh), true));
}

int TUpdateOptFrm::runModal()
{
    // std::exchange takes the answer and leaves an empty one, so it runs once. The result is
    // preset to Rejected, so an answer that neither accepts nor rejects counts as cancelled. One
    // that calls accept() gives Accepted without the dialog being shown.
    if (Answer answer = std::exchange(nextAnswer(), Answer())) {
        setResult(Rejected);
        answer(*this);
        return result();
    }
    return exec();
}

void TUpdateOptFrm::answerNext(Answer answer)
{
    // Replaces any answer that no runModal has used yet.
    nextAnswer() = std::move(answer);
}
