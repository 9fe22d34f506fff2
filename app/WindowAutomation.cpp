/*
 * Forwards the automation server's window queries and commands to the main window, adding no state
 * of its own.
 */
#include "app/WindowAutomation.h"

#include "ui/MainWindow.h"

bool WindowAutomation::isShown() const
{
    return m_window.isVisible();
}

void WindowAutomation::setShown(bool shown)
{
    m_window.setShown(shown);
}

bool WindowAutomation::devMode() const
{
    return m_window.IsDevMode();
}

void WindowAutomation::showDev(bool state)
{
    m_window.ShowDev(state);
}
