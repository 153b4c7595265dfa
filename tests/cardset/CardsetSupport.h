#pragma once
// Shared by the card-set suites: the staged library, the registration tool
// run as a process, and a fixture that registers the library into a fresh
// home and creates a clsCards object through the component registry.

#include "cardset/trelkin.h"
#include "platform/Component.h"
#include "tests/TestSupport.h"

#include <QStringList>
#include <memory>

QString StagedLibrary();   // <stage>/libtrelkin.so

struct ToolRun {
    int exitCode = -1;
    QString output;
};
// Runs verrano-regsvr with arguments, in workingDirectory when given.
ToolRun RunRegsvr(const QStringList& arguments, const QString& workingDirectory = QString());

// A picture handed out by the library, owned by the test.
using Picture = std::unique_ptr<QImage>;

class CardsTest : public HomeTest {
protected:
    void SetUp() override;

    ComPtr<_clsCards> cards_;
};
