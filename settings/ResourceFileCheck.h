#pragma once

#include "platform/LocalizedText.h"

#include <QByteArray>

#include <optional>

// Checks the bytes of a Qt binary resource file (rcc --binary, format versions 1 to 3)
// before Qt is given them. Qt's own registration only checks that the three section
// offsets lie inside the file and then trusts every entry, so a truncated or damaged file
// would make it read past the end of the buffer.
namespace ResourceFileCheck {

enum class Verdict {
    Sound,       // every entry lies inside the bytes
    NotResource, // no resource file at all (wrong magic, unknown version or flags)
    Damaged      // a resource file whose entries do not fit its bytes (truncated, corrupted)
};

struct Result
{
    Verdict verdict = Verdict::Sound;
    LocalizedText reason; // what is wrong, for a message; empty when sound
};

// Walks the whole tree from the root: every node, name and data block must lie inside
// `bytes`, and no node may be reached twice.
Result check(const QByteArray &bytes);

} // namespace ResourceFileCheck
