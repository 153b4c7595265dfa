#pragma once
// The About box: the program's name, version and maker, a card picture that
// clicks, and a hidden note of thanks that a right click on the card shows.

#include "platform/Form.h"
#include "platform/PictureBox.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

// "Version " and the version as major, minor and revision, each number with
// the blank that goes before a number that is not negative, then a line break
// ("Version  1. 0. 0").
QString AboutVersionText();

class FrmAbout : public Form {
    Q_OBJECT
public:
    FrmAbout();

    QLabel* lblTitle = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblDescription = nullptr;
    PictureBox* picIcon = nullptr;
    QLabel* credit = nullptr;
    QLabel* LblSite = nullptr;
    QLabel* Label2 = nullptr;
    QFrame* Line2 = nullptr;
    QFrame* Line1 = nullptr;
    QPushButton* cmdOK = nullptr;
    QLabel* lblDis = nullptr;

    void cmdOK_Click();
    void picIcon_Click();
    void picIcon_MouseDown(int button);

protected:
    void Form_Load() override;
};

inline FormRef<FrmAbout> frmAbout;
