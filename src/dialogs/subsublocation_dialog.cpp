// The nested-view window: the base dialog's closing, then no view.
#include "dialogs/subsublocation_dialog.h"

void CSubSubLocationDialog::Close(bool ok) {
    CXDialog::Close(ok);
    viewNumber = -1;
}
