#pragma once

#include "platform/LocalizedText.h"

#include <QDate>
#include <QString>

#include <optional>

// The first and the last day of a run.
struct DayRange
{
    QDate first;
    QDate last;
};

// What a run of the bank plug-in asks of whoever started it. The window answers with the
// update options dialog and message boxes; an unattended run with the days it was given.
class iUpdateFront
{
public:
    virtual ~iUpdateFront() = default;

    // The days of the run, offered as `offered`; nothing when the person cancels.
    virtual std::optional<DayRange> AskDays(const DayRange &offered) = 0;
    // A run that does not start says why, in the front's language; an unattended run
    // throws TessaranError.
    virtual void Tell(const LocalizedText &text) = 0;
};
