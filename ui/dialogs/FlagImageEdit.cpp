#include "ui/dialogs/FlagImageEdit.h"

#include "ui/dialogs/FlagIcon.h"
#include "platform/IconFile.h"
#include "ui/widgets/MessageBox.h"
#include "platform/TessaranError.h"

#include <QAction>
#include <QFileDialog>

FlagImageEdit::FlagImageEdit(QWidget *parent)
    : QLabel(parent)
{
    setFrameShape(QFrame::StyledPanel);
    setAlignment(Qt::AlignCenter);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *load = new QAction(tr("Load..."), this);
    load->setObjectName(QStringLiteral("actLoadFlag"));
    connect(load, &QAction::triggered, this, &FlagImageEdit::chooseFile);
    addAction(load);
}

void FlagImageEdit::setFlag(const QByteArray &ico)
{
    m_flag = ico;
    const QSize side = contentsRect().size().boundedTo(QSize(32, 32));
    setPixmap(IconFile::icon(ico).pixmap(side.isEmpty() ? QSize(32, 32) : side));
}

void FlagImageEdit::loadFile(const QString &fileName)
{
    setFlag(FlagIcon::fromImageFile(fileName));
}

void FlagImageEdit::mouseDoubleClickEvent(QMouseEvent *)
{
    chooseFile();
}

void FlagImageEdit::chooseFile()
{
    const QString fileName = QFileDialog::getOpenFileName(this, tr("Flag"), QString(),
                                                          tr("Flags (*.ico *.png *.svg);;All files (*)"));
    if (fileName.isEmpty())
        return;
    try {
        loadFile(fileName);
    } catch (const TessaranError &error) {
        MessageBox::critical(this, window()->windowTitle(), error.message());
    }
}
