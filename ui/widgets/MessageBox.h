#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

// The program's message boxes. A test sets the answer of the next box in advance;
// that box is then not shown and answers at once, so no test races a modal loop.
namespace MessageBox {

QMessageBox::StandardButton question(QWidget *parent, const QString &title, const QString &text,
                                     QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
QMessageBox::StandardButton information(QWidget *parent, const QString &title, const QString &text,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok);
QMessageBox::StandardButton warning(QWidget *parent, const QString &title, const QString &text,
                                    QMessageBox::StandardButtons buttons = QMessageBox::Ok);
QMessageBox::StandardButton critical(QWidget *parent, const QString &title, const QString &text,
                                     QMessageBox::StandardButtons buttons = QMessageBox::Ok);

// The next box answers this without being shown.
void setNextAnswer(QMessageBox::StandardButton answer);
// The text of the last box asked for (shown or answered in advance), for tests.
QString lastText();
// How many boxes were asked for so far, for tests that count them.
int askedCount();

} // namespace MessageBox
