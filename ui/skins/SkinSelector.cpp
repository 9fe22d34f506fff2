#include "ui/skins/SkinSelector.h"

#include "platform/TessaranError.h"
#include "settings/SkinsRegistry.h"
#include "ui/skins/SkinSupport.h"

#include <QComboBox>

SkinSelector::SkinSelector(QComboBox *combo, ErrorView showError, QObject *parent)
    : QObject(parent), m_combo(combo), m_showError(std::move(showError))
{
    QStringList items;
    ListSkins(items);
    m_combo->clear();
    // Each item's data is its name: the text of "No skin" follows the language.
    for (const QString &item : std::as_const(items))
        m_combo->addItem(item, item);
    // Listing is not choosing: the look changes only when a skin is picked or stored.
    m_combo->setCurrentIndex(-1);
    // activated, unlike currentIndexChanged, also reports picking the item already chosen.
    connect(m_combo, &QComboBox::activated, this, &SkinSelector::dxBarCombo1Change);
}

void SkinSelector::dxBarCombo1Change()
{
    show(value());
}

void SkinSelector::applyStoredSkin(const QString &Skin)
{
    m_combo->setCurrentIndex(m_combo->findData(Skin, Qt::UserRole, Qt::MatchFixedString));
    show(Skin);
}

QString SkinSelector::value() const
{
    return m_combo->currentData().toString();
}

void SkinSelector::localize(const QString &noSkinText)
{
    const int noSkin = m_combo->findData(noSkinName());
    if (noSkin >= 0)
        m_combo->setItemText(noSkin, noSkinText);
}

void SkinSelector::show(const QString &name)
{
    try {
        ApplySkin(name);
    } catch (const TessaranError &error) {
        m_showError(error);
    }
}
