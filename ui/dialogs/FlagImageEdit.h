#pragma once

#include <QByteArray>
#include <QLabel>

class QAction;

// Shows a country's flag (its ICO bytes) and lets the user load another from an
// .ico, .png or .svg file: through its context menu or a double click.
class FlagImageEdit : public QLabel
{
    Q_OBJECT

public:
    explicit FlagImageEdit(QWidget *parent = nullptr);

    QByteArray flag() const { return m_flag; }
    void setFlag(const QByteArray &ico);
    // Replaces the flag by one made of the image file; throws TessaranError, keeping
    // the flag, when the file cannot be read as an image.
    void loadFile(const QString &fileName);
    // The texts of the current language: the load command, the file dialog's title and
    // its file types ("Flags (*.ico *.png *.svg);;All files (*)").
    void localize(const QString &loadText, const QString &dialogTitle, const QString &fileTypes);

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void chooseFile();

    QByteArray m_flag;
    QAction *m_load;
    QString m_dialogTitle;
    QString m_fileTypes;
};
