#pragma once

#include <QString>

class QWidget;

// Names that assistive technologies (a screen reader on the accessibility bus) read for
// controls that carry no text of their own. A name set here follows the language only when
// it is set again after a language change: the window does it in its caption pass.
namespace AccessibleNames {

// Every control below `root` that sits beside a label in its layout (the label's cell to
// its left in a grid, the label before it in a row or column, the label of its form row)
// becomes that label's buddy, so that it is read by the label's text in any language.
void nameByLabels(QWidget *root);

// Every control below `root` that takes the keyboard focus and still has no name is
// named `name` (the title of its window); so is one this named before.
void nameTheRest(QWidget *root, const QString &name);

// The name a screen reader reads for `widget`: the name Qt's accessibility gives it (its
// accessible name or its text; on Linux a combo box's current item), else the text of
// the label that labels it.
QString readName(QWidget *widget);

// The text of the label that labels `widget` (its buddy label), or an empty text.
QString labelText(QWidget *widget);

} // namespace AccessibleNames
