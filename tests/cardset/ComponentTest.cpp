// The component layer: registration by verrano-regsvr, creation by class
// identifier and its failures, reference counting and unloading, and the
// library's exports.

#include "CardsetSupport.h"

#include "platform/RuntimeError.h"

#include <QDir>
#include <QLibrary>
#include <QLibraryInfo>
#include <QProcess>
#include <QSettings>
#include <set>

namespace {

// The staged library does not serve this class. Registering a path under it lets a test choose
// which file CreateObject is sent to.
const ComGuid kOtherClass{0x0BADCAFE, 0x1234, 0x5678, {0x9A, 0xBC, 0xDE, 0xF0, 0x12, 0x34, 0x56, 0x78}};

ServerRegistration OtherServer(const QString& path)
{
    // Only the class, the names and the path are its own; the type library and interface
    // identifiers are those of the card library.
    return {kOtherClass, QStringLiteral("other.clsOther"), path, QStringLiteral("Apartment"), LIBID_trelkin,
            QStringLiteral("1.0"), IID__clsCards, QStringLiteral("_clsOther")};
}

// The number of a run-time error raised by CreateObject, 0 when none.
int CreateObjectError(const ComGuid& clsid, const ComGuid& iid)
{
    // The ComPtr lets go of the object at the end of the try block, so a successful probe leaves
    // no reference behind. Only RuntimeError is turned into a number; another exception would fail
    // the test.
    try {
        ComPtr<IUnknownBase> object(CreateObject(clsid, iid));
    } catch (const RuntimeError& error) {
        return error.Number();
    }
    return 0;
}

// Looks up an export of the staged library by name. Function must be the export's real type, since
// the cast checks nothing, and a missing export gives null, so callers assert on the result first.
template <class Function>
Function Entry(const char* name)
{
    // Destroying a QLibrary does not unload the library, so the returned pointer stays usable
    // after this local is gone.
    QLibrary library(StagedLibrary());
    return reinterpret_cast<Function>(library.resolve(name));
}

} // namespace

using ComponentTest = HomeTest;

TEST_F(ComponentTest, RegistrationWritesTheClassProgramIdTypeLibraryAndInterface)
{
    const ToolRun run = RunRegsvr({StagedLibrary()});
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QLatin1String("succeeded")));

    EXPECT_EQ(ComponentRegistryPath(), home_.ConfigHome() + QStringLiteral("/Brindlow/Components.ini"));
    // The file is read directly, not through the component layer, so the test also fixes the key
    // names and the layout on disk.
    QSettings registry(ComponentRegistryPath(), QSettings::IniFormat);
    const QString cls = QStringLiteral("{7C54EE97-85FE-49D1-AC86-D05FB084C918}/");
    EXPECT_EQ(registry.value(cls + "InprocServer").toString(), StagedLibrary());
    EXPECT_EQ(registry.value(cls + "ThreadingModel").toString(), QStringLiteral("Apartment"));
    EXPECT_EQ(registry.value(cls + "ProgID").toString(), QStringLiteral("trelkin.clsCards"));
    EXPECT_EQ(registry.value(cls + "TypeLib").toString(),
              QStringLiteral("{11459C9A-A4B6-4CCF-9C8B-6A4F983E6514} 1.0"));
    EXPECT_EQ(registry.value(QStringLiteral("trelkin.clsCards/CLSID")).toString(),
              QStringLiteral("{7C54EE97-85FE-49D1-AC86-D05FB084C918}"));
    EXPECT_EQ(registry.value(QStringLiteral("Interface/{245F8667-3CDC-4CE7-BEFE-C22BDEB7C05B}")).toString(),
              QStringLiteral("_clsCards"));
}

TEST_F(ComponentTest, ARelativeLibraryPathIsRegisteredAbsolute)
{
    // The path is relative to the tool's working directory, not to the test's. It has to be stored
    // in absolute form, because CreateObject refuses a relative one, as the failure cases further
    // down show.
    const ToolRun run = RunRegsvr({QStringLiteral("./libtrelkin.so")}, QStringLiteral(VERRANO_STAGE_DIR));
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    QSettings registry(ComponentRegistryPath(), QSettings::IniFormat);
    EXPECT_EQ(registry.value(CLSID_clsCards.ToString() + "/InprocServer").toString(), StagedLibrary());
    EXPECT_EQ(CreateObjectError(CLSID_clsCards, IID__clsCards), 0);
}

TEST_F(ComponentTest, UnregistrationRemovesOnlyTheLibrarysEntries)
{
    ASSERT_EQ(RunRegsvr({StagedLibrary()}).exitCode, 0);
    // A second server in the same registry is the bystander whose entries must survive. Its
    // library need not exist, since only its entries are read back.
    ASSERT_EQ(RegisterServer(OtherServer(QStringLiteral("/opt/other/libother.so"))), hrOk);

    for (int round = 0; round < 2; ++round) {   // a second time finds nothing to remove and still succeeds
        const ToolRun run = RunRegsvr({QStringLiteral("-u"), StagedLibrary()});
        ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    }

    QSettings registry(ComponentRegistryPath(), QSettings::IniFormat);
    EXPECT_FALSE(registry.childGroups().contains(CLSID_clsCards.ToString()));
    EXPECT_FALSE(registry.childGroups().contains(QStringLiteral("trelkin.clsCards")));
    EXPECT_EQ(registry.value(kOtherClass.ToString() + "/InprocServer").toString(),
              QStringLiteral("/opt/other/libother.so"));
    EXPECT_EQ(registry.value(QStringLiteral("other.clsOther/CLSID")).toString(), kOtherClass.ToString());
    EXPECT_EQ(CreateObjectError(CLSID_clsCards, IID__clsCards), errCantCreateObject);
}

TEST_F(ComponentTest, RegsvrReportsFailures)
{
    // A file where the registry's folder should be: the registry cannot be written.
    WriteFile(home_.ConfigHome() + QStringLiteral("/Brindlow"), "not a folder");
    ToolRun run = RunRegsvr({StagedLibrary()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.output.contains(QStringLiteral("failed (0x80040201)"))) << run.output.toStdString();

    // The registry still cannot be written at this point, yet the message is about loading: a
    // library that does not load is reported as such.
    run = RunRegsvr({home_.Root() + QStringLiteral("/missing.so")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.output.contains(QLatin1String("could not be loaded"))) << run.output.toStdString();

    // A wrong command line exits with 2, apart from the 1 of a failed registration: no arguments,
    // an unknown switch, and -u without a library.
    for (const QStringList& args : {QStringList{}, QStringList{QStringLiteral("-x"), StagedLibrary()},
                                    QStringList{QStringLiteral("-u")}}) {
        EXPECT_EQ(RunRegsvr(args).exitCode, 2) << args.join(' ').toStdString();
    }
}

TEST_F(ComponentTest, CreateObjectRaises429WhenTheClassCannotBeCreated)
{
    const QString notALibrary = home_.Root() + QStringLiteral("/notalib.so");
    WriteFile(notALibrary, "hello");
    const QString noEntryPoint = QLibraryInfo::path(QLibraryInfo::LibrariesPath) + QStringLiteral("/libQt6Core.so.6");
    // Without this check, a Qt installed elsewhere would turn the case into a second missing
    // library, which raises the same error and would go unnoticed.
    ASSERT_TRUE(QFile::exists(noEntryPoint));
    const ComGuid unknownInterface{0x01234567, 0x89AB, 0xCDEF, {1, 2, 3, 4, 5, 6, 7, 8}};

    struct Case {
        const char* what;
        QString registeredPath;   // registered for kOtherClass; empty: nothing registered
        ComGuid clsid;
        ComGuid iid;
    };
    const Case cases[] = {
        {"class not registered", QString(), kOtherClass, IID__clsCards},
        {"library missing", home_.Root() + QStringLiteral("/gone/libtrelkin.so"), kOtherClass, IID__clsCards},
        {"relative path", QStringLiteral("libtrelkin.so"), kOtherClass, IID__clsCards},
        {"not a library", notALibrary, kOtherClass, IID__clsCards},
        {"no DllGetClassObject", noEntryPoint, kOtherClass, IID__clsCards},
        {"library does not serve the class", StagedLibrary(), kOtherClass, IID__clsCards},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has its own home, so that the path registered for kOtherClass by one case
        // cannot serve the next.
        ScopedHome fresh;
        if (!c.registeredPath.isEmpty()) {
            ASSERT_EQ(RegisterServer(OtherServer(c.registeredPath)), hrOk);
        }
        EXPECT_EQ(CreateObjectError(c.clsid, c.iid), errCantCreateObject);
    }

    // Here the class can be created but the interface is wrong: first an unknown one, then the
    // factory's, which the cards object does not have. The last call succeeds and so proves that
    // the two errors did not come from a bad registration.
    ASSERT_EQ(RunRegsvr({StagedLibrary()}).exitCode, 0);
    EXPECT_EQ(CreateObjectError(CLSID_clsCards, unknownInterface), errCantCreateObject);
    EXPECT_EQ(CreateObjectError(CLSID_clsCards, IID_IClassFactoryBase), errCantCreateObject);
    EXPECT_EQ(CreateObjectError(CLSID_clsCards, IID__clsCards), 0);
}

TEST_F(ComponentTest, ObjectsAndLocksKeepTheLibraryInUse)
{
    ASSERT_EQ(RunRegsvr({StagedLibrary()}).exitCode, 0);
    ComPtr<_clsCards> cards(CreateObject(CLSID_clsCards, IID__clsCards));
    // Loading the same path again gives the copy already in the process, so these entry points see
    // the counts of the object that CreateObject made.
    const auto canUnloadNow = Entry<DllCanUnloadNowFn>("DllCanUnloadNow");
    const auto getClassObject = Entry<DllGetClassObjectFn>("DllGetClassObject");
    ASSERT_TRUE(canUnloadNow && getClassObject);

    // References of one object: every interface counts.
    EXPECT_EQ(canUnloadNow(), hrFalse);
    // The interfaces share one count. Creation gives 1, AddRef 2 and QueryInterface 3; the two
    // releases below, each through a different interface, bring it to 2 and then 1, the reference
    // that cards still holds.
    EXPECT_EQ(cards->AddRef(), 2u);
    void* raw = nullptr;
    ASSERT_EQ(cards->QueryInterface(IID_IErrorSource, &raw), hrOk);
    auto* source = static_cast<IErrorSource*>(raw);
    EXPECT_EQ(cards->Release(), 2u);
    EXPECT_EQ(source->Release(), 1u);
    EXPECT_EQ(canUnloadNow(), hrFalse);
    // Assigning an empty pointer gives up the last reference, and with it the library's last
    // reason to stay loaded.
    cards = ComPtr<_clsCards>();
    EXPECT_EQ(canUnloadNow(), hrOk);

    // The factory: its references and its locks.
    void* factoryRaw = nullptr;
    // No cards object is left here, so from now on a busy answer can only come from the factory.
    ASSERT_EQ(getClassObject(&CLSID_clsCards, &IID_IClassFactoryBase, &factoryRaw), hrOk);
    auto* factory = static_cast<IClassFactoryBase*>(factoryRaw);
    EXPECT_EQ(canUnloadNow(), hrFalse);
    EXPECT_EQ(factory->LockServer(1), hrOk);
    EXPECT_EQ(factory->LockServer(1), hrOk);
    factory->Release();
    EXPECT_EQ(canUnloadNow(), hrFalse);
    factory->LockServer(0);
    // Locks are counted, not switched: two were taken, so one is still held after the first is
    // given back.
    EXPECT_EQ(canUnloadNow(), hrFalse);
    factory->LockServer(0);
    EXPECT_EQ(canUnloadNow(), hrOk);
}

TEST_F(ComponentTest, TheFactoryRefusesWhatItCannotMake)
{
    const auto getClassObject = Entry<DllGetClassObjectFn>("DllGetClassObject");
    const auto canUnloadNow = Entry<DllCanUnloadNowFn>("DllCanUnloadNow");
    ASSERT_TRUE(getClassObject && canUnloadNow);

    // Starting from a pointer that is not null shows that a refusal clears the output instead of
    // leaving it alone.
    void* out = &out;
    EXPECT_EQ(getClassObject(&kOtherClass, &IID_IClassFactoryBase, &out), hrClassNotAvailable);
    EXPECT_EQ(out, nullptr);
    // The class object is the factory, so it does not answer for the interface of the objects it
    // makes.
    EXPECT_EQ(getClassObject(&CLSID_clsCards, &IID__clsCards, &out), hrNoInterface);

    void* factoryRaw = nullptr;
    ASSERT_EQ(getClassObject(&CLSID_clsCards, &IID_IUnknownBase, &factoryRaw), hrOk);
    void* asFactory = nullptr;
    ASSERT_EQ(static_cast<IUnknownBase*>(factoryRaw)->QueryInterface(IID_IClassFactoryBase, &asFactory), hrOk);
    // The reference from QueryInterface keeps the factory alive once this first one is dropped.
    static_cast<IUnknownBase*>(factoryRaw)->Release();
    // ComPtr takes over the reference it is given without adding one, so no Release follows here
    // or for the pointers built the same way below.
    const ComPtr<IClassFactoryBase> factory(asFactory);

    out = &out;
    // A non-null outer object asks for aggregation, which the factory does not support; the
    // factory itself merely serves as such a pointer.
    EXPECT_EQ(factory->CreateInstance(factory.get(), IID__clsCards, &out), hrNoAggregation);
    EXPECT_EQ(out, nullptr);
    const ComGuid unknownInterface{0x01234567, 0x89AB, 0xCDEF, {1, 2, 3, 4, 5, 6, 7, 8}};
    EXPECT_EQ(factory->CreateInstance(nullptr, unknownInterface, &out), hrNoInterface);
    EXPECT_EQ(out, nullptr);

    // The object can be made directly as its dispatch interface, and the calls below use it by
    // name without ever asking for _clsCards.
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IDispatchBase, &out), hrOk);
    const ComPtr<IDispatchBase> dispatch(out);
    int32_t id = 0;
    const QString name = QStringLiteral("GetNumberOfDecks");
    ASSERT_EQ(dispatch->GetIDsOfNames(&name, 1, &id), hrOk);
    Variant result;
    EXPECT_EQ(dispatch->Invoke(id, nullptr, 0, &result, nullptr), hrOk);
    // Variant equality compares the type as well as the value, so a 32-bit 3 would fail.
    EXPECT_TRUE(result == Variant(int16_t(3)));
}

TEST_F(ComponentTest, TheLibraryExportsOnlyItsEntryPointsAndVersionBlock)
{
    const auto info = Entry<TrelkinInfoFn>("trelkin_info");
    ASSERT_TRUE(info);
    const QString text = QString::fromLatin1(info());
    for (const char* fact : {"trelkin 2.0.0.0", "Verrano card set", "Verrano by Brindlow data"})
        EXPECT_TRUE(text.contains(QLatin1String(fact))) << fact;

    QProcess nm;
    nm.start(QStringLiteral("nm"), {QStringLiteral("-D"), QStringLiteral("--defined-only"), StagedLibrary()});
    // The version facts above are checked even where nm is missing; only the export list is
    // skipped.
    if (!nm.waitForFinished(30000) || nm.exitCode() != 0)
        GTEST_SKIP() << "nm is not available";
    std::set<QString> exported;
    // The name is the last field of each nm line, after the address and the type letter:
    // "0000000000001139 T trelkin_info" gives trelkin_info.
    for (const QString& line : QString::fromLocal8Bit(nm.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts))
        exported.insert(line.section(' ', -1));
    const std::set<QString> expected = {QStringLiteral("DllCanUnloadNow"), QStringLiteral("DllGetClassObject"),
                                        QStringLiteral("DllRegisterServer"), QStringLiteral("DllUnregisterServer"),
                                        QStringLiteral("trelkin_info")};
    // Comparing whole sets fails both on a missing entry point and on an internal symbol that
    // leaks out.
    EXPECT_EQ(exported, expected);
}
