#include "ui/skins/SkinController.h"

#include "platform/TessaranError.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

SkinController::SkinController(QObject *parent)
    : QObject(parent), m_startupStyle(QApplication::style()->name())
{
    setObjectName(QStringLiteral("SkinController"));
}

void SkinController::apply(const QString &name)
{
    const SkinChoice choice = m_loader.load(name);
    switch (choice.look) {
    case SkinChoice::Look::Unchanged:
        break;
    case SkinChoice::Look::Startup:
        setStartupLook();
        break;
    case SkinChoice::Look::Skinned:
        setSkinnedLook(choice.skin);
        break;
    }
    if (!choice.problem.text().isEmpty())
        throw TessaranError(choice.problem);
}

void SkinController::setStartupLook()
{
    // Shown already (the program's start): setting the style again would lay out every
    // widget anew, the country selector's names in many scripts included.
    if (!m_skinned)
        return;
    m_skinned = false;
    // A palette with no role of its own: the application palette follows the style again.
    // Set before the sheet goes, so that the widgets the sheet gave the skin's palette take
    // this one when the sheet lets them go.
    QApplication::setPalette(QPalette());
    qApp->setStyleSheet(QString());
    QApplication::setStyle(m_startupStyle);
}

void SkinController::setSkinnedLook(const SkinData &skin)
{
    QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion"));
    if (!fusion)
        throw TessaranError("Skin.NoFusion", QStringLiteral("The skin \"%1\" cannot be shown: the Fusion style is missing."),
                            {skin.name});
    const QPalette palette = skin.palette.resolve(fusion->standardPalette());
    QApplication::setStyle(fusion);
    QApplication::setPalette(palette);
    qApp->setStyleSheet(skin.styleSheet);
    m_skinned = true;
}
