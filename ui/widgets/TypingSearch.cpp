#include "ui/widgets/TypingSearch.h"

#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>

void searchByTyping(QComboBox *box)
{
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    auto *completer = new QCompleter(box->model(), box);
    completer->setObjectName(box->objectName() + QStringLiteral("Search"));
    completer->setFilterMode(Qt::MatchContains);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    completer->setCompletionColumn(box->modelColumn());
    // The box hands a list it gets later, and the column it shows, to its completer.
    box->setCompleter(completer);
    QObject::connect(box->lineEdit(), &QLineEdit::editingFinished, box, [box] {
        const int item = box->currentIndex();
        box->lineEdit()->setText(item >= 0 ? box->itemText(item) : QString());
    });
}
