// The window's commands: edit (add, edit, delete per kind), update, engineering and
// help. The edit, engineering and help commands come with their dialogs; until then
// their handlers do nothing.
#include "MainWindow.h"

// Update: exchange rates from the central bank.
void TMainFrm::dxBarButton1Click() {}

// Exchange rates.
void TMainFrm::dxBarButton6Click() {}
void TMainFrm::dxBarButton7Click() {}
void TMainFrm::dxBarButton8Click() {}

// Minimum wage.
void TMainFrm::dxBarButton9Click() {}
void TMainFrm::dxBarButton10Click() {}
void TMainFrm::dxBarButton11Click() {}

// Refinancing rate.
void TMainFrm::dxBarButton12Click() {}
void TMainFrm::dxBarButton13Click() {}
void TMainFrm::dxBarButton14Click() {}

// Countries.
void TMainFrm::dxBarButton16Click() {}
void TMainFrm::dxBarButton17Click() {}
void TMainFrm::dxBarButton18Click() {}

// Inflation index.
void TMainFrm::dxBarButton22Click() {}
void TMainFrm::dxBarButton23Click() {}
void TMainFrm::dxBarButton24Click() {}

// VAT.
void TMainFrm::dxBarButton25Click() {}
void TMainFrm::dxBarButton26Click() {}
void TMainFrm::dxBarButton27Click() {}

// Engineering.
void TMainFrm::dxBarButton2Click() {}

void TMainFrm::dxBarButton3Click()
{
    ReloadCountryImageCombo();
}

void TMainFrm::dxBarButton19Click() {}
void TMainFrm::dxBarButton21Click() {}
void TMainFrm::dxBarButton28Click() {}
void TMainFrm::dxBarButton31Click() {}
void TMainFrm::dxBarButton32Click() {}

// Help.
void TMainFrm::dxBarButton5Click() {}
void TMainFrm::dxBarButton15Click() {}
void TMainFrm::dxBarButton29Click() {}
void TMainFrm::dxBarButton30Click() {}
