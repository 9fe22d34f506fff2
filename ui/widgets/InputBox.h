#pragma once

#include <QString>

class QWidget;

// The input box: a caption, a prompt and a line of text. Like the platform's input
// box it answers the default text when the user cancels. A test sets the next
// answer (or a cancel) in advance; that box is then not shown.
namespace InputBox {

QString getText(QWidget *parent, const QString &caption, const QString &prompt, const QString &defaultText = QString());

void setNextAnswer(const QString &text);
void setNextCancel();
// How many boxes were asked for since the start, for tests.
int askedCount();
// The caption and the prompt of the last box asked for, for tests.
QString lastCaption();
QString lastPrompt();

} // namespace InputBox
