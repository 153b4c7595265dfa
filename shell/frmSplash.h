#pragma once
#include "platform/Form.h"

// Not built yet: an empty window of this name.
class FrmSplash : public Form {
    Q_OBJECT
public:
    FrmSplash() : Form(QStringLiteral("frmSplash")) {}
};

inline FormRef<FrmSplash> frmSplash;
