#pragma once

#include "plugins/iUpdateFront.h"

#include <QPointer>

#include <functional>

class TUpdateOptFrm;

// The window's side of a run of the bank plug-in: the days come from the update options
// dialog, prefilled with the offered days each time; a run that does not start says why
// through `tell` (the window's message box in its language; by default an information box
// over the dialog's parent, in English).
class DialogUpdateFront : public iUpdateFront
{
public:
    explicit DialogUpdateFront(TUpdateOptFrm *dialog, std::function<void(const LocalizedText &text)> tell = {});

    std::optional<DayRange> AskDays(const DayRange &offered) override;
    void Tell(const LocalizedText &text) override;

private:
    QPointer<TUpdateOptFrm> m_dialog;
    std::function<void(const LocalizedText &)> m_tell;
};
