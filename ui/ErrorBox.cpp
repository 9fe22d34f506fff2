/*
 * Shows an error in a critical message box, with the error's text passed through the localizer and
 * the title copied from `parent`, which must therefore be a real widget.
 */
#include "ui/ErrorBox.h"

#include "localization/LocalizedMessage.h"
#include "platform/TessaranError.h"
#include "ui/widgets/MessageBox.h"

#include <QWidget>

void ShowErrorBox(QWidget *parent, TQZDLocalizer &localizer, const TessaranError &error)
{
    MessageBox::critical(parent, parent->windowTitle(), LocalizedMessage(localizer, error.text()));
}
