/*
 * Shows every kind of message box through one helper, ask. It records the text and counts the
 * call, then either answers with a button a test set in advance or runs a modal QMessageBox. A
 * preset answer serves one box only and is then cleared.
 */
#include "ui/widgets/MessageBox.h"

#include <optional>

namespace MessageBox {

namespace {

// When empty, the next box is shown.
std::optional<QMessageBox::StandardButton> nextAnswer;
QString lastShownText;
int asked = 0;

QMessageBox::StandardButton ask(QMessageBox::Icon icon, QWidget *parent, const QString &title, const QString &text,
                                QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    lastShownText = text;
    // Recorded and counted before the answer is chosen, so a box answered in advance still counts
    // as asked and leaves its text.
    ++asked;
    if (nextAnswer) {
        const QMessageBox::StandardButton answer = *nextAnswer;
        nextAnswer.reset();
        return answer;
    }
    QMessageBox box(icon, title, text, buttons, parent);
    box.setDefaultButton(defaultButton);
    // exec returns the pressed standard button as an int, so it is converted back.
    return QMessageBox::StandardButton(box.exec());
}

} // namespace

QMessageBox::StandardButton question(QWidget *parent, const QString &title, const QString &text,
                                     QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    return ask(QMessageBox::Question, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton information(QWidget *parent, const QString &title, const QString &text,
                                        QMessageBox::StandardButtons buttons)
{
    // Only a question sets a default button; the other kinds leave the choice to QMessageBox.
    return ask(QMessageBox::Information, parent, title, text, buttons, QMessageBox::NoButton);
}

QMessageBox::StandardButton warning(QWidget *parent, const QString &title, const QString &text,
                                    QMessageBox::StandardButtons buttons)
{
    return ask(QMessageBox::Warning, parent, title, text, buttons, QMessageBox::NoButton);
}

QMessageBox::StandardButton critical(QWidget *parent, const QString &title, const QString &text,
                                     QMessageBox::StandardButtons buttons)
{
    return ask(QMessageBox::Critical, parent, title, text, buttons, QMessageBox::NoButton);
}

void setNextAnswer(QMessageBox::StandardButton answer)
{
    nextAnswer = answer;
}

QString lastText()
{
    return lastShownText;
}

int askedCount()
{
    return asked;
}

} // namespace MessageBox
