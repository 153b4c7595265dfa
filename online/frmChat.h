#pragma once
#include "platform/Form.h"

// The chat window is not built yet: an empty window of this name.
class FrmChat : public Form {
    Q_OBJECT
public:
    FrmChat() : Form(QStringLiteral("frmChat")) {}
};

inline FormRef<FrmChat> frmChat;
