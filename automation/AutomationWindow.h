#pragma once

// What the automation server needs of the main window. The start-up hands the server
// an implementation when the process has a window; a server without a display has
// none.
class AutomationWindow
{
public:
    virtual ~AutomationWindow() = default;

    virtual bool isShown() const = 0;
    // True shows the window and brings it to the front; false hides it.
    virtual void setShown(bool shown) = 0;
    virtual bool devMode() const = 0;
    // Switching on asks for the developer key and returns when the prompt is closed.
    virtual void showDev(bool state) = 0;
};
