#pragma once

#include "automation/AutomationWindow.h"

class TMainFrm;

// The main window as the automation server sees it (Visible, Devmode).
class WindowAutomation : public AutomationWindow
{
public:
    explicit WindowAutomation(TMainFrm &window) : m_window(window) {}

    bool isShown() const override;
    void setShown(bool shown) override;
    bool devMode() const override;
    void showDev(bool state) override;

private:
    TMainFrm &m_window;
};
