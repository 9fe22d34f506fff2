#pragma once

#include <QLineEdit>
#include <QString>

class QWidget;

// The input box: a caption, a prompt and a line of text. Like the platform's input
// box it answers the default text when the user cancels. A test sets the next
// answer (or a cancel) in advance; that box is then not shown. A key or password is
// asked with the typing hidden (QLineEdit::Password).
namespace InputBox {

QString getText(QWidget *parent, const QString &caption, const QString &prompt, const QString &defaultText = QString(),
                QLineEdit::EchoMode echo = QLineEdit::Normal);

void setNextAnswer(const QString &text);
void setNextCancel();
// How many boxes were asked for since the start, for tests.
int askedCount();
// How the last box asked for showed the typing, for tests.
QLineEdit::EchoMode lastEchoMode();
// The caption and the prompt of the last box asked for, for tests.
QString lastCaption();
QString lastPrompt();

} // namespace InputBox
