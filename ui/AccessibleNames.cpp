#include "ui/AccessibleNames.h"

#include <QAccessible>
#include <QAbstractButton>
#include <QBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QWidget>

namespace AccessibleNames {

namespace {

QLabel *labelOf(QLayoutItem *item)
{
    return item && item->widget() ? qobject_cast<QLabel *>(item->widget()) : nullptr;
}

bool isControl(const QWidget *widget)
{
    return widget && widget->focusPolicy() != Qt::NoFocus && !qobject_cast<const QLabel *>(widget);
}

// The label becomes the control's buddy, which labels it for a screen reader. A control
// whose name Qt takes from elsewhere is named by the label's text as well; a combo box
// keeps its current item as its name and the label as its label.
void pair(QLabel *label, QWidget *control)
{
    if (!label || !isControl(control) || label->text().isEmpty() || (label->buddy() && label->buddy() != control))
        return;
    // A name the window gave the control itself stays; one given here follows the label.
    static const char givenHere[] = "tessaranNamedByItsLabel";
    if (!control->accessibleName().isEmpty() && !control->property(givenHere).toBool())
        return;
    label->setBuddy(control);
    const QString text = QString(label->text()).remove(u'&').trimmed();
    if (readName(control) != text && !qobject_cast<QComboBox *>(control)) {
        control->setAccessibleName(text);
        control->setProperty(givenHere, true);
    }
}

void nameInLayout(QLayout *layout)
{
    if (auto *form = qobject_cast<QFormLayout *>(layout)) {
        for (int row = 0; row < form->rowCount(); ++row) {
            QLayoutItem *field = form->itemAt(row, QFormLayout::FieldRole);
            pair(labelOf(form->itemAt(row, QFormLayout::LabelRole)), field ? field->widget() : nullptr);
        }
    } else if (auto *grid = qobject_cast<QGridLayout *>(layout)) {
        for (int index = 0; index < grid->count(); ++index) {
            int row = 0, column = 0, rows = 0, columns = 0;
            grid->getItemPosition(index, &row, &column, &rows, &columns);
            if (column > 0)
                pair(labelOf(grid->itemAtPosition(row, column - 1)), grid->itemAt(index)->widget());
        }
    } else if (qobject_cast<QBoxLayout *>(layout)) {
        for (int index = 1; index < layout->count(); ++index)
            pair(labelOf(layout->itemAt(index - 1)), layout->itemAt(index)->widget());
    }
    for (int index = 0; layout && index < layout->count(); ++index) {
        if (QLayout *inner = layout->itemAt(index)->layout())
            nameInLayout(inner);
    }
}

} // namespace

void nameByLabels(QWidget *root)
{
    nameInLayout(root->layout());
    for (QWidget *child : root->findChildren<QWidget *>()) {
        if (child->layout())
            nameInLayout(child->layout());
    }
}

void nameTheRest(QWidget *root, const QString &name)
{
    // Names given here are given again at the next pass, in the next language.
    static const char givenHere[] = "tessaranNamedAfterItsPlace";
    for (QWidget *child : root->findChildren<QWidget *>()) {
        if (isControl(child) && (child->property(givenHere).toBool() || readName(child).isEmpty())) {
            child->setAccessibleName(name);
            child->setProperty(givenHere, true);
        }
    }
}

QString readName(QWidget *widget)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    const QString name = accessible ? accessible->text(QAccessible::Name) : widget->accessibleName();
    return name.isEmpty() ? labelText(widget) : name;
}

QString labelText(QWidget *widget)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    if (!accessible)
        return QString();
    for (const auto &[label, relation] : accessible->relations(QAccessible::Label)) {
        if (label)
            return label->text(QAccessible::Name);
    }
    return QString();
}

} // namespace AccessibleNames
