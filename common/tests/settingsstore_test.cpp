/*
 * Checks a store of named settings kept in an XML file: defaults, value forms, sealed secrets,
 * session properties, and files that are damaged, unreadable or cannot be written. Several tests
 * save with one store and load with a second one on the same path, so what comes back must have
 * gone through the file. Both load and save return messages about problems they could work around,
 * and an empty list means there were none; a write that fails throws FileError. The key string is
 * set before either call, since secrets are sealed and opened with it.
 */
#include "errors.h"
#include "fullfilesystem.h"
#include "settingsstore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

using namespace suite;

namespace {

// Key string of the fixture's stores unless a test names another. Secrets saved under one key
// string read as empty under a different one.
const QString kKeyString = QStringLiteral("Test-Key-4711");

// Settings that differ in how the store treats them. Step has a range with both ends, 1 to 10, and
// Line only a lower end of 0. User and Password are marked as secret by the third field and are
// sealed in the file. Peak has no form, so any text is accepted for it. Several tests rely on
// these defaults and limits, so a change here changes their expected values.
QList<SettingDef> definitions()
{
    return {
        {QStringLiteral("Root"), QString()},
        {QStringLiteral("Peak"), QStringLiteral("4231")},
        {QStringLiteral("Step"), QStringLiteral("2"), false, ValueForm::Integer, 1, 10},
        {QStringLiteral("Line"), QStringLiteral("0"), false, ValueForm::Integer, 0},
        {QStringLiteral("Active"), QStringLiteral("0"), false, ValueForm::Boolean},
        {QStringLiteral("Weights"), QStringLiteral("2;6;9;"), false, ValueForm::List},
        {QStringLiteral("User"), QString(), true},
        {QStringLiteral("Password"), QString(), true},
        {QStringLiteral("Currency"), QStringLiteral("\u20ac")},
    };
}

// Gives an empty array when the file cannot be opened, so a missing file and an empty one look
// alike to the caller.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces the whole content of the file. ASSERT_TRUE needs a function returning void, and when it
// fails it leaves this helper only; the calling test runs on.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Googletest builds a new fixture for each test, so each has its own folder and starts without a
// settings file. The folder must stay declared before the path, because members are initialised in
// that order and the path is made from the folder.
struct StoreFixture : ::testing::Test {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral(".Lumora"));

    // Each call gives a fresh store on the same path with nothing loaded yet. The file name is set
    // explicitly, which keeps these tests away from the default file in the home folder.
    SettingsStore store(const QString &key = kKeyString)
    {
        SettingsStore s(definitions());
        s.setFileName(path);
        s.setKeyString(key);
        return s;
    }
};

} // namespace

TEST_F(StoreFixture, MissingFileGivesDefaultsQuietly)
{
    SettingsStore s = store();
    // A missing file gives no message, whereas a file that exists but is empty counts as damaged.
    EXPECT_TRUE(s.load().isEmpty());
    EXPECT_EQ(s.value(QStringLiteral("Peak")), QStringLiteral("4231"));
    EXPECT_EQ(s.value(QStringLiteral("Currency")), QStringLiteral("\u20ac"));
    EXPECT_FALSE(s.hasSessionProperty(QStringLiteral("Width")));
    // A key outside the definitions throws, so a misspelt name cannot pass for an empty value.
    EXPECT_THROW(s.value(QStringLiteral("NoSuchKey")), Error);
}

TEST_F(StoreFixture, EveryValueAndSessionPropertySurvivesSaveAndLoad)
{
    SettingsStore s = store();
    // The values hold what writing and parsing XML could change: markup characters, spaces at both
    // ends, a tab, a CR LF pair and characters beyond ASCII.
    s.setValue(QStringLiteral("Root"), QStringLiteral("/home/pv/Daten & <Archiv>"));
    s.setValue(QStringLiteral("Peak"), QStringLiteral("  5100 "));
    s.setIntValue(QStringLiteral("Step"), 7);
    s.setIntValue(QStringLiteral("Line"), 12);
    s.setBoolValue(QStringLiteral("Active"), true);
    s.setValue(QStringLiteral("Weights"), QStringLiteral("1;2;3;4;5;6;7;8;9;10;11;12;"));
    s.setValue(QStringLiteral("User"), QStringLiteral("plant"));
    s.setValue(QStringLiteral("Password"), QStringLiteral("S3cr\u00e9t;pw"));
    s.setValue(QStringLiteral("Currency"), QStringLiteral("Fr.\tCHF\r\nx"));
    s.setSessionProperty(QStringLiteral("WindowState"), QStringLiteral("0"));
    s.setSessionProperty(QStringLiteral("Height"), QStringLiteral("780"));
    s.setSessionProperty(QStringLiteral("Width"), QStringLiteral("937"));
    EXPECT_TRUE(s.save().isEmpty());

    // Qt keeps one hex digit each for owner, current user, group and others, so the mask 0x7777
    // covers them all. The comparison is exact: a single right for the group or others makes it
    // fail.
    EXPECT_EQ(QFileInfo(path).permissions() & 0x7777,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
    const QByteArray file = readAll(path);
    EXPECT_TRUE(file.startsWith("<?xml"));
    // Both texts occur in secret values only, so finding either in the file would mean that a
    // secret was written in the clear.
    EXPECT_FALSE(file.contains("S3cr")) << file.constData();
    EXPECT_FALSE(file.contains("plant")) << file.constData();

    SettingsStore back = store();
    EXPECT_TRUE(back.load().isEmpty());
    // Compares with what the first store returns instead of repeating the literals, so a setting
    // added to the definitions is covered here without further work.
    for (const SettingDef &d : definitions())
        EXPECT_EQ(back.value(d.key), s.value(d.key)) << d.key.toStdString();
    EXPECT_TRUE(back.boolValue(QStringLiteral("Active")));
    EXPECT_EQ(back.intValue(QStringLiteral("Step")), 7);
    EXPECT_EQ(back.sessionProperty(QStringLiteral("Height")), QStringLiteral("780"));
    EXPECT_EQ(back.sessionProperty(QStringLiteral("Width")), QStringLiteral("937"));
    EXPECT_EQ(back.sessionProperty(QStringLiteral("WindowState")), QStringLiteral("0"));

    // A saved file keeps mode 0600 when it is written again.
    ::chmod(path.toLocal8Bit().constData(), 0644);
    back.save();
    // The mode was widened to 0644 just before, so the save has to take the right to read away
    // from others again.
    EXPECT_FALSE(QFileInfo(path).permissions() & QFileDevice::ReadOther);
}

TEST_F(StoreFixture, KeysMissingFromTheFileKeepTheirDefaults)
{
    writeAll(path, R"(<?xml version="1.0" encoding="UTF-8"?>
<settings format="1">
  <values>
    <value key="Root">/data/pv</value>
    <value key="Later">kept as it was</value>
  </values>
</settings>
)");
    SettingsStore s = store();
    // The file holds a key that is not defined, yet this gives no message.
    EXPECT_TRUE(s.load().isEmpty());
    EXPECT_EQ(s.value(QStringLiteral("Root")), QStringLiteral("/data/pv"));
    EXPECT_EQ(s.value(QStringLiteral("Peak")), QStringLiteral("4231"));
    EXPECT_EQ(s.value(QStringLiteral("Weights")), QStringLiteral("2;6;9;"));

    // A value of a later version is written back, not lost.
    s.save();
    EXPECT_TRUE(readAll(path).contains(R"(<value key="Later">kept as it was</value>)"));
}

TEST_F(StoreFixture, ValuesThatDoNotConvertTakeTheirDefault)
{
    struct Case {
        const char *key;
        const char *stored;
        const char *expected;
        bool message;
    };
    // The last field says whether load reports the value. Step accepts its upper end 10 but
    // neither 0 nor 11, and Line has no upper end, so 250 passes. An accepted text is kept exactly
    // as stored, so " 4" keeps its space. A Boolean takes -1 but neither 1 nor true; both fall
    // back to the default 0 with a message. Peak and Weights keep text that is no number.
    const Case cases[] = {
        {"Step", "abc", "2", true},    {"Step", "11", "2", true},     {"Step", "0", "2", true},
        {"Step", "10", "10", false},   {"Step", " 4", " 4", false},   {"Line", "-1", "0", true},
        {"Line", "250", "250", false}, {"Active", "-1", "-1", false}, {"Active", "true", "0", true},
        {"Active", "1", "0", true},    {"Peak", "abc", "abc", false}, {"Weights", "x;y", "x;y", false},
    };
    for (const Case &c : cases) {
        // The two-argument form of arg fills both places in one pass, so a percent sign in a
        // stored value would not be taken for another place.
        writeAll(path, QStringLiteral(R"(<?xml version="1.0"?><settings><values><value key="%1">%2</value>)"
                                      R"(</values></settings>)")
                           .arg(QLatin1String(c.key), QLatin1String(c.stored))
                           .toUtf8());
        SettingsStore s = store();
        const QStringList messages = s.load();
        EXPECT_EQ(s.value(QLatin1String(c.key)), QLatin1String(c.expected)) << c.key << " " << c.stored;
        EXPECT_EQ(messages.size(), c.message ? 1 : 0) << c.key << " " << c.stored;
        if (c.message && !messages.isEmpty()) {
            EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Setting %1:").arg(QLatin1String(c.key))))
                << messages[0].toStdString();
        }
    }
}

TEST_F(StoreFixture, SecretsUnderAnotherKeyStringReadAsEmptyAndAreNotLost)
{
    {
        SettingsStore s = store(QStringLiteral("Old-Key-00001"));
        s.setValue(QStringLiteral("User"), QStringLiteral("plant"));
        s.setValue(QStringLiteral("Password"), QStringLiteral("hunter2"));
        s.setValue(QStringLiteral("Root"), QStringLiteral("/data"));
        s.save();
    }
    SettingsStore s = store(kKeyString);
    const QStringList messages = s.load();
    EXPECT_EQ(s.value(QStringLiteral("User")), QString());
    EXPECT_EQ(s.value(QStringLiteral("Password")), QString());
    EXPECT_EQ(s.value(QStringLiteral("Root")), QStringLiteral("/data"));
    // One message for each secret that could not be opened; Root is not sealed and loads without
    // one.
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(
        messages[1],
        QStringLiteral("Setting Password could not be decrypted with this installation's key; it reads as empty."));

    // The window stores the empty edits again; the sealed values stay, so the
    // old key file brings them back. A new value replaces its sealed one.
    s.setValue(QStringLiteral("Password"), QString());
    s.setValue(QStringLiteral("User"), QStringLiteral("newuser"));
    s.save();
    SettingsStore old = store(QStringLiteral("Old-Key-00001"));
    old.load();
    EXPECT_EQ(old.value(QStringLiteral("Password")), QStringLiteral("hunter2"));
    // User was sealed again under the current key string, so now the old one fails on it. Password
    // was left empty and still carries its old seal.
    EXPECT_EQ(old.value(QStringLiteral("User")), QString());
    SettingsStore current = store(kKeyString);
    current.load();
    EXPECT_EQ(current.value(QStringLiteral("User")), QStringLiteral("newuser"));
}

TEST_F(StoreFixture, WithoutKeySecretsAreNotSavedAtAll)
{
    SettingsStore s = store(QString());
    s.setValue(QStringLiteral("Password"), QStringLiteral("hunter2"));
    s.setValue(QStringLiteral("Root"), QStringLiteral("/data"));
    const QStringList messages = s.save();
    // Only Password is named: User is secret too, but it was never given a value, so nothing of it
    // is lost.
    EXPECT_EQ(messages, QStringList{QStringLiteral("No settings key is available: Password were not saved.")});
    EXPECT_FALSE(readAll(path).contains("hunter2"));
    // The key itself must be absent as well, so that a later load finds no entry for it and takes
    // the default without a message.
    EXPECT_FALSE(readAll(path).contains("\"Password\""));

    SettingsStore back = store();
    EXPECT_TRUE(back.load().isEmpty());
    EXPECT_EQ(back.value(QStringLiteral("Password")), QString());
    EXPECT_EQ(back.value(QStringLiteral("Root")), QStringLiteral("/data"));
}

namespace {

// Each value of a settings file as a parser reads it: key -> its attributes
// and its text.
QMap<QString, QString> valuesAsRead(const QByteArray &bytes)
{
    // The loop goes down into settings and values simply by not skipping them. It ends at the
    // closing tag of the first values element, because readNextStartElement returns false on an
    // end tag, so elements after that are not read.
    QMap<QString, QString> out;
    QXmlStreamReader xml(bytes);
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("value")) {
            const QXmlStreamAttributes a = xml.attributes();
            // The attributes were copied first because readElementText moves the reader on to the
            // end tag. The parts are joined with a bar, so the LaterEncoded entry becomes
            // "|zip|x", a CR and "y", with nothing before the first bar as it has no encryption
            // attribute.
            out.insert(a.value(QLatin1String("key")).toString(), a.value(QLatin1String("encryption")).toString() + u'|'
                                                                     + a.value(QLatin1String("encoding")).toString()
                                                                     + u'|' + xml.readElementText());
        } else if (xml.name() != QLatin1String("settings") && xml.name() != QLatin1String("values")) {
            xml.skipCurrentElement();
        }
    }
    return out;
}

} // namespace

// Values the store keeps without understanding them: those of a later
// version's keys and sealed values this key string cannot open. A CR in them
// (a parser turns a bare CR into LF) must come back as it was, however often
// the file is loaded and saved.
TEST_F(StoreFixture, ValuesKeptUnreadSurviveLoadAndSaveUnchanged)
{
    // The CRs are written as character references because a parser keeps those, while it turns a
    // bare CR into LF. They sit in each kind of kept value: sealed under a known key, sealed under
    // an unknown key, with an unknown encoding, and plain.
    const QByteArray file = R"(<?xml version="1.0" encoding="UTF-8"?>
<settings format="1">
  <values>
    <value key="User" encryption="secretbox">c2VhbGVk&#13;dGV4dA==</value>
    <value key="LaterSealed" encryption="secretbox">b3RoZXI=&#13;</value>
    <value key="LaterEncoded" encoding="zip">x&#13;y</value>
    <value key="Later">line one&#13;
line two&#13;end&#9;tab</value>
  </values>
</settings>
)";
    writeAll(path, file);
    // The second round reads what the first one wrote, so a change made by writing shows up even
    // if the original file was read correctly.
    for (int round = 0; round < 2; ++round) {
        SettingsStore s = store();
        s.load();
        s.save();
    }
    const QMap<QString, QString> before = valuesAsRead(file);
    const QMap<QString, QString> after = valuesAsRead(readAll(path));
    // These must keep their attributes as well as their text, because both are needed to read the
    // value later. The plain value is checked below through a store that defines its key.
    for (const char *key : {"User", "LaterSealed", "LaterEncoded"})
        EXPECT_EQ(after.value(QLatin1String(key)), before.value(QLatin1String(key))) << key;

    // A later version's plain value reaches that version as it was written.
    QList<SettingDef> later = definitions();
    // With the key defined, the value is read like any other setting. The reference followed by
    // the line break in the file gives CR LF, and the second reference gives a CR on its own.
    later.append({QStringLiteral("Later"), QString()});
    SettingsStore newer(later);
    newer.setFileName(path);
    newer.load();
    EXPECT_EQ(newer.value(QStringLiteral("Later")), QStringLiteral("line one\r\nline two\rend\ttab"));
}

TEST_F(StoreFixture, DamagedFileIsMovedAsideNotOverwritten)
{
    // In turn: an empty file, text that is not XML, a document cut off before its end tags, a
    // wrong root element, and a bare markup character inside a value. The third and fourth hold a
    // readable Root value, which must not be taken over from a file that is refused.
    const QByteArray damaged[] = {
        "",
        "Root=/data\n",
        R"(<?xml version="1.0"?><settings><values><value key="Root">/data</value>)",
        R"(<?xml version="1.0"?><config><value key="Root">/data</value></config>)",
        R"(<?xml version="1.0"?><settings><values><value key="Root">a < b</value></values></settings>)",
    };
    for (const QByteArray &bytes : damaged) {
        // The folder is emptied for each case, since the check below expects exactly one file that
        // was moved aside.
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        writeAll(path, bytes);
        SettingsStore s = store();
        const QStringList messages = s.load();
        ASSERT_EQ(messages.size(), 1) << bytes.constData();
        EXPECT_TRUE(messages[0].contains(QStringLiteral("could not be read"))) << messages[0].toStdString();
        EXPECT_EQ(s.value(QStringLiteral("Root")), QString());
        // The file is moved and not copied, so the path is free and the next save cannot overwrite
        // the damaged content.
        EXPECT_FALSE(QFileInfo::exists(path));

        const QStringList aside =
            QDir(dir.path()).entryList({QStringLiteral(".Lumora.damaged-*")}, QDir::Files | QDir::Hidden);
        ASSERT_EQ(aside.size(), 1) << bytes.constData();
        EXPECT_TRUE(messages[0].contains(aside[0]));
        EXPECT_EQ(readAll(dir.filePath(aside[0])), bytes);

        // Saving after the damage writes a new file at the old path and must leave the one moved
        // aside as it was.
        s.setValue(QStringLiteral("Root"), QStringLiteral("/new"));
        s.save();
        EXPECT_EQ(readAll(dir.filePath(aside[0])), bytes);
        SettingsStore back = store();
        EXPECT_TRUE(back.load().isEmpty());
        EXPECT_EQ(back.value(QStringLiteral("Root")), QStringLiteral("/new"));
    }
}

TEST_F(StoreFixture, ElementsNestedDeeperThanAnySettingsFileAreRefused)
{
    // Unknown elements at every place the reader skips them, nested to a
    // total depth of `levels` (the root counting 1).
    const auto file = [](int levels, const char *where) {
        QByteArray nested;
        QByteArray closing;
        // The root is level 1, so unknown elements directly in it start at level 2, and those
        // inside values or session at level 3. For 4 levels that makes three nested elements in
        // the root but two in the others, and the total depth is the same.
        const int from = QByteArray(where) == "root" ? 2 : 3;
        for (int level = from; level <= levels; ++level) {
            nested += "<later>";
            closing.prepend("</later>");
        }
        QByteArray xml = R"(<?xml version="1.0"?><settings><values><value key="Root">/data</value>)";
        if (QByteArray(where) == "values")
            xml += nested + closing;
        xml += "</values><session>";
        if (QByteArray(where) == "session")
            xml += nested + closing;
        xml += "</session>";
        if (QByteArray(where) == "root")
            xml += nested + closing;
        return xml + "</settings>";
    };
    // A depth of 32 is the last one accepted and 33 the first one refused, at each of the three
    // places.
    const struct {
        int levels;
        bool read;
    } cases[] = {{4, true}, {32, true}, {33, false}, {1000, false}};
    for (const char *where : {"root", "values", "session"}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(where) + ", " + std::to_string(c.levels) + " levels");
            QDir(dir.path()).removeRecursively();
            QDir().mkpath(dir.path());
            writeAll(path, file(c.levels, where));
            SettingsStore s = store();
            const QStringList messages = s.load();
            if (c.read) {
                EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
                EXPECT_EQ(s.value(QStringLiteral("Root")), QStringLiteral("/data"));
            } else {
                ASSERT_EQ(messages.size(), 1);
                EXPECT_TRUE(messages[0].contains(QStringLiteral("nested deeper than 32 levels")))
                    << messages[0].toStdString();
                // The value stands before the nested elements or beside them and is well formed,
                // but a refused file contributes nothing, so the default is back.
                EXPECT_EQ(s.value(QStringLiteral("Root")), QString());
                EXPECT_FALSE(QFileInfo::exists(path));
            }
        }
    }
}

TEST_F(StoreFixture, TenMegabytesOfNestedElementsAreRefusedAndKept)
{
    QByteArray bytes = R"(<?xml version="1.0"?><settings>)";
    // 3500000 elements of 3 bytes each make 10.5 million bytes. None is closed, so the document is
    // incomplete too, but the message must name the depth: the reader has to stop at its limit and
    // not work through to the end.
    bytes += QByteArray("<a>").repeated(3500000);
    writeAll(path, bytes);
    SettingsStore s = store();
    const QStringList messages = s.load();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("nested deeper"))) << messages[0].toStdString();
    const QStringList aside =
        QDir(dir.path()).entryList({QStringLiteral(".Lumora.damaged-*")}, QDir::Files | QDir::Hidden);
    ASSERT_EQ(aside.size(), 1);
    // The size is enough to show that the whole file was kept and not just the part that was read.
    EXPECT_EQ(QFileInfo(dir.filePath(aside[0])).size(), bytes.size());
}

TEST_F(StoreFixture, FileThatCanNeitherBeReadNorMovedIsNotOverwritten)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    // Mode 0 on the file prevents reading it, and mode 0500 on the folder prevents renaming
    // anything in it, so neither loading nor moving aside can work.
    writeAll(path, "<settings/>");
    ::chmod(path.toLocal8Bit().constData(), 0);
    ::chmod(dir.path().toLocal8Bit().constData(), 0500);
    SettingsStore s = store();
    const QStringList messages = s.load();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("nor moved aside")));
    // The store remembers that its file could not be loaded: this save gives a message instead of
    // throwing, and the file keeps its content.
    EXPECT_EQ(s.save().size(), 1);
    ::chmod(dir.path().toLocal8Bit().constData(), 0700);
    ::chmod(path.toLocal8Bit().constData(), 0600);
    // The modes were restored first, as the file could not be read back otherwise, and the
    // temporary folder could not be removed at the end.
    EXPECT_EQ(readAll(path), QByteArray("<settings/>"));
}

TEST_F(StoreFixture, FailedWriteIsAnError)
{
    SettingsStore s = store();
    // The folders on this path do not exist, and save is expected to throw instead of returning a
    // message.
    s.setFileName(dir.filePath(QStringLiteral("no/such/folder/.Lumora")));
    EXPECT_THROW(s.save(), FileError);
}

// On a full disk a save is an error, and the file of the last save, with the
// stored passwords, stays as it was and loads as before.
TEST(SettingsStoreOnAFullDisk, SaveFailsAndTheFileKeepsThePasswords)
{
    test::FullFileSystem disk;
    if (!disk.available())
        GTEST_SKIP() << disk.whyUnavailable().toStdString();
    const QString file = disk.filePath(QStringLiteral(".Lumora"));
    SettingsStore s(definitions());
    s.setFileName(file);
    s.setKeyString(kKeyString);
    s.setValue(QStringLiteral("User"), QStringLiteral("plant"));
    s.setValue(QStringLiteral("Password"), QStringLiteral("S3cr\u00e9t;pw"));
    // The first save needs free space, so the disk is filled only after it; the content read next
    // is what must survive.
    s.save();
    const QByteArray saved = readAll(file);

    disk.fill();
    s.setValue(QStringLiteral("Peak"), QStringLiteral("5100"));
    EXPECT_THROW(s.save(), FileError);
    EXPECT_EQ(readAll(file), saved);
    EXPECT_EQ(QFileInfo(file).permissions() & 0x7777,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
    // Nothing but the settings file may remain, so the failed save must also clear away whatever
    // it had begun to write.
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList{".Lumora"});

    SettingsStore back(definitions());
    back.setFileName(file);
    back.setKeyString(kKeyString);
    EXPECT_TRUE(back.load().isEmpty());
    EXPECT_EQ(back.value(QStringLiteral("User")), QStringLiteral("plant"));
    EXPECT_EQ(back.value(QStringLiteral("Password")), QStringLiteral("S3cr\u00e9t;pw"));
    // The new value 5100 never reached the disk, so the file still gives the 4231 of the first
    // save.
    EXPECT_EQ(back.value(QStringLiteral("Peak")), QStringLiteral("4231"));
}

TEST(SettingsStoreFile, DefaultFileIsHiddenInHomeUnderTheProgramName)
{
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    // The home folder and the program name belong to the whole process, so both are set back at
    // the end for tests that run later.
    qputenv("HOME", home.path().toLocal8Bit());
    QCoreApplication::setApplicationName(QStringLiteral("Stashlog"));
    EXPECT_EQ(SettingsStore::defaultFileName(), home.path() + QStringLiteral("/.Stashlog"));
    SettingsStore s(definitions());
    // A store that is given no file name takes the default one when it is constructed, so the
    // program name has to be set before that.
    EXPECT_EQ(s.fileName(), home.path() + QStringLiteral("/.Stashlog"));
    QCoreApplication::setApplicationName(QString());
    qputenv("HOME", oldHome);
}
