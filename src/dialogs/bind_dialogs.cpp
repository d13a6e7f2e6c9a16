#include "dialogs/bind.h"

// Controls and dialogs bind their slots here.
void BindDialogParts(Keltra& k) {
}
