#include "ui/skins/SkinSelector.h"

#include "platform/TessaranError.h"
#include "ui/skins/SkinSupport.h"

#include <QComboBox>

SkinSelector::SkinSelector(QComboBox *combo, ErrorView showError, QObject *parent)
    : QObject(parent), m_combo(combo), m_showError(std::move(showError))
{
    QStringList items;
    ListSkins(items);
    m_combo->clear();
    m_combo->addItems(items);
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
    m_combo->setCurrentIndex(m_combo->findText(Skin, Qt::MatchFixedString));
    show(Skin);
}

QString SkinSelector::value() const
{
    return m_combo->currentText();
}

void SkinSelector::show(const QString &name)
{
    try {
        ApplySkin(name);
    } catch (const TessaranError &error) {
        m_showError(error.message());
    }
}
