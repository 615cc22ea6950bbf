#include "subtitle/subtitle.h"

// The open dialog showed another folder: remember it for the next opening.
void Teditor::dialog_otvoriFolderChange()
{
}

// The open dialog closed: remember the filter selected in it.
void Teditor::dialog_otvoriClose()
{
}
