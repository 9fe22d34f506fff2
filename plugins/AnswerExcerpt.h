#pragma once

#include <QByteArray>
#include <QString>

// The first words of an answer that is not what was asked for, for the message that
// reports it: the text of an HTML page without its markup, scripts and styles, or the
// beginning of any other body; "(an empty answer)" when there is nothing to show.
QString AnswerExcerpt(const QByteArray &body);
