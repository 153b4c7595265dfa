#pragma once
// The connection dialog: the player chooses to host (and is shown this
// machine's addresses) or to connect to a host's address, and the port.
// It leaves behind gNetGame (99 accepted, 0 cancelled), gNetRole (1 host,
// 0 remote), gNetPort and, for the remote, gHostAddress.

#include "platform/Form.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

// The port in the port box: its leading number, rounded; 0 without one.
int PortFromText(const QString& text);
// The remote's address checks on the trimmed address: 0 passed, 1 empty or
// longer than 15 characters, 2 fewer than three points after its first character.
int HostAddressProblem(const QString& address);

class FrmConnect : public Form {
    Q_OBJECT
public:
    FrmConnect();

    QLabel* Label4 = nullptr;
    QLabel* lblPlayerName = nullptr;
    QLabel* lblSetup = nullptr;
    QRadioButton* Option1 = nullptr;   // host
    QRadioButton* Option2 = nullptr;   // remote
    QLabel* Label5 = nullptr;
    QLineEdit* Text2 = nullptr;        // the host's address
    QPushButton* cmdConnect = nullptr;
    QLabel* Label6 = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdHelp = nullptr;
    QLineEdit* Text3 = nullptr;        // the port

    void SocketsInitialize();
    void SocketsCleanup();
    void GetIPAddress();

    void Option1_Click();
    void Option2_Click();
    void cmdConnect_Click();
    void cmdCancel_Click();
    void cmdHelp_Click();

protected:
    void Form_Load() override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void RetypeIn(QLineEdit* box);

    int mSocketsStarted = 0;
};

inline FormRef<FrmConnect> frmConnect;
