#pragma once

#include "settings/SkinLoader.h"

#include <QObject>
#include <QString>

// The application-wide look, switched between two states for every window and dialog at once:
// - the start-up look: the style the program started with (the platform's own), its own
//   palette, no style sheet;
// - the skinned look: the Fusion style with a skin's palette (roles the skin leaves out
//   are Fusion's) and its style sheet.
class SkinController : public QObject
{
    Q_OBJECT

public:
    // Remembers the style in use now as the start-up look's style.
    explicit SkinController(QObject *parent = nullptr);

    // Shows the skin `name` (ApplySkin): an empty name changes nothing, an unregistered one
    // ("No skin") gives the start-up look. Throws TessaranError with a sentence for the user
    // when the skin cannot be had, after showing the look that leaves (the start-up look, or
    // the look as it was when the skin's data cannot be read).
    void apply(const QString &name);

    void setStartupLook();
    void setSkinnedLook(const SkinData &skin);

    // The name of the start-up look's style ("fusion", "windows", ...).
    QString startupStyle() const { return m_startupStyle; }

private:
    QString m_startupStyle;
    // Whether a skin's look is shown (else the start-up look is).
    bool m_skinned = false;
    SkinLoader m_loader;
};
