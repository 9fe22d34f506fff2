/*
 * Answers the plug-in through the update options dialog. AskDays prefills both date edits, runs
 * the dialog and reads the edits back unless it was rejected. Tell goes to the given callback, or
 * else to an information box.
 */
#include "plugins/dialog/DialogUpdateFront.h"

#include "plugins/dialog/TUpdateOptFrm.h"
#include "platform/TessaranError.h"

#include <QDateEdit>
#include <QMessageBox>

DialogUpdateFront::DialogUpdateFront(TUpdateOptFrm *dialog, std::function<void(const LocalizedText &)> tell)
    : m_dialog(dialog), m_tell(std::move(tell))
{
}

std::optional<DayRange> DialogUpdateFront::AskDays(const DayRange &offered)
{
    // The QPointer turns null once the dialog is destroyed, so that case throws here.
    if (!m_dialog)
        throw TessaranError(QStringLiteral("The update options dialog is gone"));
    m_dialog->cxDateEdit1->setDate(offered.first);
    m_dialog->cxDateEdit2->setDate(offered.last);
    if (m_dialog->runModal() != QDialog::Accepted)
        return std::nullopt;
    return DayRange{m_dialog->cxDateEdit1->date(), m_dialog->cxDateEdit2->date()};
}

void DialogUpdateFront::Tell(const LocalizedText &text)
{
    if (m_tell) {
        m_tell(text);
        return;
    }
    QMessageBox::information(m_dialog ? m_dialog->parentWidget() : nullptr, QString(), text.text(), QMessageBox::Ok);
}
