#pragma once
#include "platform/Form.h"

// Player selection is not built yet: the dialog closes as soon as it opens,
// as if dismissed, so no player is chosen.
class FrmName : public Form {
    Q_OBJECT
public:
    FrmName() : Form(QStringLiteral("frmName")) {}

protected:
    void Form_Load() override { Unload(); }
};

inline FormRef<FrmName> frmName;
