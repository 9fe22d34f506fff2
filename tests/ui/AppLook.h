#pragma once

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QPalette>
#include <QStyle>
#include <QWidget>

// The look of the whole program at one moment: style, style sheet and palette.
struct AppLook
{
    QString style;
    QString styleSheet;
    QPalette palette;

    static AppLook now()
    {
        return {QApplication::style()->name(), qApp->styleSheet(), QApplication::palette()};
    }
    bool operator==(const AppLook &other) const
    {
        return style == other.style && styleSheet == other.styleSheet && palette == other.palette
               && palette.resolveMask() == other.palette.resolveMask();
    }
};

// The colour drawn at the middle of a widget's left edge. Widgets take a new application
// palette from an event posted to them, as the event loop would deliver it.
inline QColor drawnBackground(QWidget &widget)
{
    QCoreApplication::sendPostedEvents();
    return widget.grab().toImage().pixelColor(0, widget.height() / 2);
}
