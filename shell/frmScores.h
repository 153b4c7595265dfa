#pragma once
#include "platform/Form.h"

// The scores window is not built yet: it closes as soon as it opens.
class FrmScores : public Form {
    Q_OBJECT
public:
    FrmScores() : Form(QStringLiteral("frmScores")) {}

protected:
    void Form_Load() override { Unload(); }
};

inline FormRef<FrmScores> frmScores;
