#pragma once

#include <QDialog>

#include <functional>

class QDateEdit;
class QFrame;
class QLabel;
class QPushButton;
class TQZDLocalizer;

// The update options dialog: the first ("С") and the last ("По") day of a run of the
// bank plug-in. "Обновить" closes it with the Accepted result, "Отмена" with Rejected.
// Created once with the main window and reused for every run.
class TUpdateOptFrm : public QDialog
{
    Q_OBJECT

public:
    explicit TUpdateOptFrm(QWidget *parent = nullptr);

    // The captions in the interface language, each with its first letter upper-cased.
    void Localize(TQZDLocalizer &localizer);

    // Shows the dialog modally and answers its result. When an answer was set with
    // answerNext, that answer runs on the dialog instead of the person and the dialog
    // is not shown.
    int runModal();
    using Answer = std::function<void(TUpdateOptFrm &dialog)>;
    static void answerNext(Answer answer);

    QLabel *const Image1;
    QLabel *const cxLabel1;
    QDateEdit *const cxDateEdit1;
    QLabel *const cxLabel2;
    QDateEdit *const cxDateEdit2;
    QFrame *const Bevel1;
    QPushButton *const cxButton2;
    QPushButton *const cxButton1;
};
