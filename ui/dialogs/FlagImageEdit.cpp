/*
 * Shows a flag held as ICO bytes and replaces it from an image file. The file is chosen through a
 * context-menu action or a double click. The action, the file dialog's title and its file filter
 * all take their texts from localize.
 */
#include "ui/dialogs/FlagImageEdit.h"

#include "ui/dialogs/FlagIcon.h"
#include "platform/IconFile.h"
#include "ui/widgets/MessageBox.h"
#include "platform/TessaranError.h"

#include <QAction>
#include <QFileDialog>

FlagImageEdit::FlagImageEdit(QWidget *parent)
    : QLabel(parent)
    , m_load(new QAction(tr("Load..."), this))
    , m_dialogTitle(tr("Flag"))
    , m_fileTypes(tr("Flags (*.ico *.png *.svg);;All files (*)"))
{
    setFrameShape(QFrame::StyledPanel);
    setAlignment(Qt::AlignCenter);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    m_load->setObjectName(QStringLiteral("actLoadFlag"));
    connect(m_load, &QAction::triggered, this, &FlagImageEdit::chooseFile);
    addAction(m_load);
}

void FlagImageEdit::localize(const QString &loadText, const QString &dialogTitle, const QString &fileTypes)
{
    m_load->setText(loadText);
    m_dialogTitle = dialogTitle;
    m_fileTypes = fileTypes;
}

void FlagImageEdit::setFlag(const QByteArray &ico)
{
    m_flag = ico;
    // The pixmap is at most 32x32 and no larger than the label's contents. While the contents rect
    // is still empty, for instance before layout, it falls back to 32x32.
    const QSize side = contentsRect().size().boundedTo(QSize(32, 32));
    setPixmap(IconFile::icon(ico).pixmap(side.isEmpty() ? QSize(32, 32) : side));
}

void FlagImageEdit::loadFile(const QString &fileName)
{
    // FlagIcon throws before setFlag is reached, so on failure both the stored bytes and the shown
    // pixmap stay as they were.
    setFlag(FlagIcon::fromImageFile(fileName));
}

void FlagImageEdit::mouseDoubleClickEvent(QMouseEvent *)
{
    chooseFile();
}

void FlagImageEdit::chooseFile()
{
    const QString fileName = QFileDialog::getOpenFileName(this, m_dialogTitle, QString(), m_fileTypes);
    // An empty name means the user cancelled the file dialog.
    if (fileName.isEmpty())
        return;
    try {
        loadFile(fileName);
    } catch (const TessaranError &error) {
        // A file that cannot be read is reported under the window's title, and the current flag is
        // kept.
        MessageBox::critical(this, window()->windowTitle(), error.message());
    }
}
