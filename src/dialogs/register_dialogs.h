// Registration of the dialog classes into the GUI's class table and of the dialogs' services to the games.
#pragma once

// Called by the shell at start-up: the dialog classes by their layout class names, and the prompt and
// achievement presentation the games use.
void RegisterDialogClasses();
