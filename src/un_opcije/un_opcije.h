// The options dialog: created hidden at start, shown modeless from the
// menu "Podesavanje Opcija".
#pragma once

#include "platforma/vidzeti/forma.h"

class Topcije : public forma {
public:
    explicit Topcije(QWidget* parent = nullptr);
    ~Topcije() override;
};

extern Topcije* opcije;
