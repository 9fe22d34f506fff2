// Saving the chart as it shows (without the point under the cursor) as PNG or SVG.
#include "ui/chart/HistoryChart.h"

#include "platform/TessaranError.h"
#include "ui/widgets/ModalDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QGraphicsRectItem>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <QSvgGenerator>

namespace {

TessaranError notSaved(const QString &fileName, const QString &cause)
{
    // Both savers throw this error; the file name is shown with the platform's separators, as the
    // file dialog shows it.
    return TessaranError(QStringLiteral("The chart could not be saved to %1: %2").arg(QDir::toNativeSeparators(fileName), cause));
}

} // namespace

void HistoryChart::exportAs(const QString &caption, const QString &filter, const QString &suffix,
                            void (HistoryChart::*save)(const QString &))
{
    // The dialog starts in the home folder and appends `suffix` to a name typed without one. A
    // cancel or an empty selection saves nothing. The saver runs inside guarded, so an error it
    // throws ends in a message box.
    QFileDialog dialog(this, caption, QDir::homePath(), filter);
    dialog.setObjectName(QStringLiteral("ChartSaveDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(suffix);
    if (ModalDialog::exec(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString fileName = dialog.selectedFiles().constFirst();
    guarded([&] { (this->*save)(fileName); });
}

void HistoryChart::savePng(const QString &fileName)
{
    // Hidden first, so that neither file contains the box of the point under the cursor.
    hidePoint();
    // Sized in device pixels and tagged with the ratio: at a ratio of 2, a 400 by 300 viewport
    // gives an 800 by 600 image drawn as sharply as the screen.
    QImage image(viewport()->size() * devicePixelRatio(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio());
    // Filled first, so that whatever the chart leaves unpainted is not transparent.
    image.fill(chart()->backgroundBrush().color());
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    render(&painter, QRectF(QPointF(0, 0), viewport()->size()), viewport()->rect());
    painter.end();

    QImageWriter writer(fileName, "png");
    if (!writer.write(image))
        throw notSaved(fileName, writer.errorString());
}

void HistoryChart::saveSvg(const QString &fileName)
{
    hidePoint();
    // QSaveFile replaces the target only at commit, so a failure before that point leaves an
    // existing file as it was.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw notSaved(fileName, file.errorString());
    QSvgGenerator generator;
    generator.setOutputDevice(&file);
    generator.setSize(viewport()->size());
    generator.setViewBox(viewport()->rect());
    generator.setTitle(chart()->title());
    QPainter painter;
    if (!painter.begin(&generator))
        throw notSaved(fileName, QStringLiteral("the SVG writer did not start"));
    render(&painter, QRectF(QPointF(0, 0), viewport()->size()), viewport()->rect());
    painter.end();
    if (!file.commit())
        throw notSaved(fileName, file.errorString());
}
