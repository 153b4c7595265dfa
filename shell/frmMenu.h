#pragma once
#include "platform/Form.h"

// Not built yet: an empty window of this name.
class FrmMenu : public Form {
    Q_OBJECT
public:
    FrmMenu() : Form(QStringLiteral("frmMenu")) {}
};

inline FormRef<FrmMenu> frmMenu;
