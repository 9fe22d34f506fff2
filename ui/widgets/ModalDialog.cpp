/*
 * Runs a dialog's own modal loop, or, once only, a test's handler whose answer is also stored as
 * the dialog's result.
 */
#include "ui/widgets/ModalDialog.h"

#include <utility>

namespace ModalDialog {

namespace {

std::function<int(QDialog &)> nextHandler;

} // namespace

int exec(QDialog &dialog)
{
    if (nextHandler) {
        // The handler is cleared before it is called, so a dialog that it opens runs normally.
        const std::function<int(QDialog &)> handler = std::exchange(nextHandler, nullptr);
        const int result = handler(dialog);
        dialog.setResult(result);
        return result;
    }
    return dialog.exec();
}

void setNextHandler(std::function<int(QDialog &)> handler)
{
    nextHandler = std::move(handler);
}

} // namespace ModalDialog
