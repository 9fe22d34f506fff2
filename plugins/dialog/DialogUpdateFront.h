#pragma once

#include "plugins/iUpdateFront.h"

#include <QPointer>

#include <functional>

class TUpdateOptFrm;

// The window's side of a run of the bank plug-in: the days come from the update options
// dialog, prefilled with the offered days each time; a run that does not start says why
// through `tell` (the window's message box; by default an information box over the
// dialog's parent).
class DialogUpdateFront : public iUpdateFront
{
public:
    explicit DialogUpdateFront(TUpdateOptFrm *dialog, std::function<void(const QString &text)> tell = {});

    std::optional<DayRange> AskDays(const DayRange &offered) override;
    void Tell(const QString &text) override;

private:
    QPointer<TUpdateOptFrm> m_dialog;
    std::function<void(const QString &)> m_tell;
};
