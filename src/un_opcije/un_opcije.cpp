#include "un_opcije/un_opcije.h"

Topcije* opcije = nullptr;

Topcije::Topcije(QWidget* parent) : forma(parent)
{
    setWindowTitle(QStringLiteral("Opcije"));
    // Only the editor window's close ends the program.
    setAttribute(Qt::WA_QuitOnClose, false);
}

Topcije::~Topcije()
{
    if (opcije == this)
        opcije = nullptr;
}
