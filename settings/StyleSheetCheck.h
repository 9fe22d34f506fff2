#pragma once

#include <QString>

// A check of a Qt style sheet's structure, made before the sheet is applied. Qt drops a
// whole application sheet it cannot parse (with a warning only), which would leave a
// skin half applied: its palette without its sheet. This accepts what Qt's parser reads
// as rules: selectors, each followed by a block of "property: value" declarations
// separated by ";", with comments, quoted strings and parentheses closed where they open.
namespace StyleSheetCheck {

// The first fault found ("line 12: ..."), or an empty text for a sound sheet.
QString problem(const QString &sheet);

} // namespace StyleSheetCheck
