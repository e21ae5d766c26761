// The settings file: whatever a file holds, the values a program took from it
// survive a save and a second load unchanged, and the second save writes the
// same file as the first (values this program does not know and sealed
// values it cannot open among them).

#include "fuzzsupport.h"
#include "settingskeys.h"
#include "settingsstore.h"

#include <QRegularExpression>

namespace {

const QString kKeyString = QStringLiteral("Fuzz-Key-4711");

suite::SettingsStore store(const QString &path)
{
    suite::SettingsStore s(lumora::settingDefinitions());
    s.setKeyString(kKeyString);
    s.setFileName(path);
    return s;
}

// A secret value that was opened is sealed afresh, with a new nonce, at
// every save; its sealed text is left out of the comparison of two files.
QByteArray withoutResealedTexts(QByteArray file, const suite::SettingsStore &s)
{
    for (const suite::SettingDef &def : s.definitions()) {
        if (!def.secret || s.value(def.key).isEmpty())
            continue;
        const QRegularExpression sealed(QStringLiteral("(<value key=\"%1\" encryption=\"secretbox\">)[^<]*(</value>)")
                                            .arg(QRegularExpression::escape(def.key)));
        file = QString::fromUtf8(file).replace(sealed, QStringLiteral("\\1\\2")).toUtf8();
    }
    return file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString folder = fuzz::freshFolder();
    const QString given = folder + QStringLiteral("/given.xml");
    const QString first = folder + QStringLiteral("/first.xml");
    const QString second = folder + QStringLiteral("/second.xml");
    fuzz::writeFile(given, QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));

    suite::SettingsStore a = store(given);
    a.load();
    a.setFileName(first);
    a.save();

    suite::SettingsStore b = store(first);
    b.load();
    for (const suite::SettingDef &def : a.definitions())
        fuzz::require(a.value(def.key) == b.value(def.key), "a setting changed on its way through the file",
                      def.key + QStringLiteral(": \"") + a.value(def.key) + QStringLiteral("\" became \"")
                          + b.value(def.key) + u'"');
    b.setFileName(second);
    b.save();
    const QByteArray firstBytes = withoutResealedTexts(fuzz::readFile(first), a);
    const QByteArray secondBytes = withoutResealedTexts(fuzz::readFile(second), b);
    fuzz::require(firstBytes == secondBytes, "a saved settings file does not read back as it was",
                  QString::fromUtf8(firstBytes) + QStringLiteral("\n--- became ---\n")
                      + QString::fromUtf8(secondBytes));
    return 0;
}
