// The window's size, place and grid column widths, kept between runs beside the stored
// settings: written when the window closes, given back when it first shows. Without a
// stored layout the window opens at its design size, centred on its screen.
#include "ui/MainWindow.h"

#include "settings/WindowLayoutSetting.h"
#include "ui/KindGrids.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QScreen>

namespace {

const QString geometryKey = QStringLiteral("geometry");
const QString columnsKey = QStringLiteral("columns");

} // namespace

void TMainFrm::placeOnFirstShow()
{
    const QJsonObject stored = QJsonDocument::fromJson(LoadWindowLayout().toUtf8()).object();
    m_grids->setColumnWidths(stored.value(columnsKey).toObject());
    const QByteArray geometry = QByteArray::fromBase64(stored.value(geometryKey).toString().toLatin1());
    if (!geometry.isEmpty() && restoreGeometry(geometry))
        return;
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - frameGeometry().center() + pos());
}

void TMainFrm::saveWindowLayout()
{
    QJsonObject layout;
    layout.insert(geometryKey, QString::fromLatin1(saveGeometry().toBase64()));
    layout.insert(columnsKey, m_grids->columnWidths());
    SaveWindowLayout(QString::fromUtf8(QJsonDocument(layout).toJson(QJsonDocument::Compact)));
}
