// LanguageFixtures (tessaran_test_languages): language files and flag icons written by the test.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QString>

// Small language files and flag icons written by the tests themselves.
namespace LanguageFixtures {

// Writes text as UTF-16LE, optionally with the byte-order mark, with every "\n" of
// text turned into lineEnd.
void writeUtf16(const QString &path, const QString &text, bool withBom = true,
                const QString &lineEnd = QStringLiteral("\r\n"));

// A single-colour image of that size.
QImage plainImage(const QColor &color, int side = 16);
// An icon file holding the images in the order given.
QByteArray icoFile(const QList<QImage> &images);
QString hexOf(const QByteArray &bytes);

// The colour in the middle of an icon's 16 x 16 picture.
QColor centreColour(const QIcon &icon);

// A log file's lines (UTF-8, CR LF); empty when it does not exist.
QStringList readLog(const QString &path);

} // namespace LanguageFixtures
