#pragma once

#include <QDialog>

#include <functional>

// Runs a modal dialog. A test sets a handler for the next dialog in advance: it is
// called with the dialog instead of the dialog's own modal loop, fills the fields
// and answers QDialog::Accepted or QDialog::Rejected.
namespace ModalDialog {

int exec(QDialog &dialog);

void setNextHandler(std::function<int(QDialog &)> handler);

} // namespace ModalDialog
