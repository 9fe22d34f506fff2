#pragma once

#include <QObject>
#include <QString>

#include <functional>

class TessaranError;

class QComboBox;

// The behaviour of the skin selector `cxBarEditItem2`, the combo box the main window puts in
// its File menu: it lists the registered skins in registry order and then "No skin", starts
// with nothing chosen, and shows each skin the user picks (the same one again included) in
// the whole program through ApplySkin. A skin that cannot be had is shown to the user by
// `showError`, the window's message box.
class SkinSelector : public QObject
{
    Q_OBJECT

public:
    using ErrorView = std::function<void(const TessaranError &error)>;

    // Fills `combo` (ListSkins) and connects its choices. Throws TessaranError when the
    // registry cannot be read.
    SkinSelector(QComboBox *combo, ErrorView showError, QObject *parent = nullptr);

    // The change handler: shows the skin the combo box now names.
    void dxBarCombo1Change();

    // For the first activation of the main window: chooses the stored setting `Skin` in the
    // combo box (letter case aside, as in the registry) and shows it. A stored name that is
    // no longer listed leaves nothing chosen (and gives the start-up look); an empty one
    // changes nothing.
    void applyStoredSkin(const QString &Skin);

    // The chosen skin's name (for "No skin" that name, whatever the language shows), stored
    // as the setting `Skin` when the window closes.
    QString value() const;

    // Shows "No skin" as `noSkinText`, the text of the current language.
    void localize(const QString &noSkinText);

private:
    void show(const QString &name);

    QComboBox *m_combo;
    ErrorView m_showError;
};
