#pragma once

#include <QString>

// Input quoted in a message (a bank's refusal, a record's text, a letter code) cut to a
// readable length: a message must stay small whatever a client or a server sent.
inline constexpr int TextExcerptLength = 200;

// The text itself when it has at most `length` characters, otherwise its first `length`
// characters followed by "...".
QString TextExcerpt(const QString &text, int length = TextExcerptLength);
