#pragma once
// The start-up splash: the small logo, the card back and the version, shown
// while the program loads. A key or a click on it closes it early.

#include "platform/Form.h"
#include "platform/PictureBox.h"

#include <QGroupBox>
#include <QLabel>

// "Version " and the version as major.minor.revision ("Version 1.0.0").
QString SplashVersionText();

class FrmSplash : public Form {
    Q_OBJECT
public:
    FrmSplash();

    QGroupBox* Frame1 = nullptr;
    ImageBox* imgLogo = nullptr;
    PictureBox* FilePic = nullptr;
    QLabel* lblVersion = nullptr;

protected:
    void Form_Load() override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

inline FormRef<FrmSplash> frmSplash;
