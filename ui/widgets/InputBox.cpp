/*
 * Asks for a line of text through QInputDialog, or from an answer a test set in advance, which
 * serves one call only. Every call is counted and records its caption, prompt and echo mode,
 * whether or not a box is shown.
 */
#include "ui/widgets/InputBox.h"

#include <QInputDialog>

#include <optional>

namespace InputBox {

namespace {

// Set: the next box answers this; an empty optional inside means "cancelled".
std::optional<std::optional<QString>> nextAnswer;
int asked = 0;
QLineEdit::EchoMode lastEcho = QLineEdit::Normal;
QString askedCaption;
QString askedPrompt;

} // namespace

QString getText(QWidget *parent, const QString &caption, const QString &prompt, const QString &defaultText,
                QLineEdit::EchoMode echo)
{
    ++asked;
    lastEcho = echo;
    askedCaption = caption;
    askedPrompt = prompt;
    if (nextAnswer) {
        const std::optional<QString> answer = *nextAnswer;
        nextAnswer.reset();
        // A set cancel answers defaultText, just as a cancelled dialog does.
        return answer.value_or(defaultText);
    }
    bool ok = false;
    const QString text = QInputDialog::getText(parent, caption, prompt, echo, defaultText, &ok);
    // ok is false when the user cancels, so the default text is answered then.
    return ok ? text : defaultText;
}

void setNextAnswer(const QString &text)
{
    nextAnswer = std::optional<QString>(text);
}

void setNextCancel()
{
    nextAnswer = std::optional<QString>();
}

int askedCount()
{
    return asked;
}

QLineEdit::EchoMode lastEchoMode()
{
    return lastEcho;
}

QString lastCaption()
{
    return askedCaption;
}

QString lastPrompt()
{
    return askedPrompt;
}

} // namespace InputBox
