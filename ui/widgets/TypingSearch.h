#pragma once

class QComboBox;

// Typing in the box filters its list: every item whose shown text holds what was typed,
// in any case, offered in a pop-up to choose from. Typing that chose no item gives way to
// the chosen item's text when the box is left. The completer is named after the box
// ("<box>Search"). Called where the box is made, so that its editor takes the box's place
// in the focus chain.
void searchByTyping(QComboBox *box);
