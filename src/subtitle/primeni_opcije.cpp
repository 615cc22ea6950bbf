#include "subtitle/subtitle.h"

// Applies the settings record to the window: the open dialog's folder and
// filter, the "Preskoci" boxes, the line screen and the time groups.
void Teditor::primeni_opcije()
{
}
