#pragma once
#include "platform/Form.h"

// The tutorial is not built yet: its window closes as soon as it opens and
// the tutorial mode stays off.
class FrmTip : public Form {
    Q_OBJECT
public:
    FrmTip() : Form(QStringLiteral("frmTip")) {}

protected:
    void Form_Load() override { Unload(); }
};

inline FormRef<FrmTip> frmTip;
